#pragma once
// The rectangle of a UI object: a size around a pivot, placed by the object's transform. It sits
// beside the object's Transform (which places it). On the screen overlay one world unit is one
// pixel.
//
// Outside a canvas the rectangle is sizeDelta wide and high, and the transform is placed by code.
// Inside a canvas (a RectTransform whose parent has one and lies under a Canvas) the rectangle
// is anchored in its parent's: anchorMin and anchorMax are points of the parent's rectangle
// ((0, 0) bottom-left, (1, 1) top-right); the rectangle is the span between them plus
// sizeDelta, and its pivot sits at anchoredPosition from the anchors' reference point. The
// canvas's layout pass (Canvas::ForceUpdateCanvases) writes that placement into the transform's
// local x and y (z, rotation and scale stay the transform's). A root canvas's rectangle covers
// its screen.
//
//   {"type": "RectTransform", "fields": {"sizeDelta": [200, 80], "pivot": [0.5, 0.5],
//     "anchorMin": [0, 1], "anchorMax": [1, 1], "anchoredPosition": [0, -40]}}
#include <array>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/graphics/Rect.h"

namespace Engine {

class RectTransform final : public Component {
  public:
    [[nodiscard]] glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 size) { sizeDelta_ = size; }
    // Relative to the rectangle: (0, 0) bottom-left, (1, 1) top-right.
    [[nodiscard]] glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot) { pivot_ = pivot; }
    // Relative to the parent's rectangle; used inside canvases only.
    [[nodiscard]] glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 anchor) { anchorMin_ = anchor; }
    [[nodiscard]] glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 anchor) { anchorMax_ = anchor; }
    // The pivot's offset from the anchors' reference point; used inside canvases only.
    [[nodiscard]] glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }

    // The parent's rectangle places this one (inside a canvas).
    [[nodiscard]] bool isAnchored() const;
    // In the object's local space: the pivot is at the origin.
    [[nodiscard]] Rect rect() const;
    // Where the anchors put the pivot in the parent's local space (inside a canvas); otherwise
    // the transform's local position.
    [[nodiscard]] glm::vec2 AnchoredLocalPosition() const;
    // The same two, for a rectangle anchored in a parent whose rectangle is known (a layout pass
    // that goes down a tree works out each parent's rectangle once).
    [[nodiscard]] Rect RectIn(const Rect& parentArea) const;
    [[nodiscard]] glm::vec2 AnchoredLocalPositionIn(const Rect& parentArea) const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    [[nodiscard]] std::array<glm::vec3, 4> GetWorldCorners() const;
    // Whether a screen point falls inside the rectangle (seen along the z axis).
    [[nodiscard]] bool ContainsScreenPoint(glm::vec2 point) const;

  private:
    friend void RegisterGraphicsTypes();
    // The rectangle of the parent that anchors this one, or null.
    [[nodiscard]] const RectTransform* AnchoringParent() const;

    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
};

}  // namespace Engine
