#pragma once
// The rectangle of a UI object: a size around a pivot, placed by the object's transform. It sits
// beside the object's Transform (which places it); anchors are not modelled, so the rectangle is
// sizeDelta wide and high. On the screen overlay one world unit is one pixel.
//
//   {"type": "RectTransform", "fields": {"sizeDelta": [200, 80], "pivot": [0.5, 0.5]}}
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

    // In the object's local space: the pivot is at the origin.
    [[nodiscard]] Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    [[nodiscard]] std::array<glm::vec3, 4> GetWorldCorners() const;
    // Whether a screen point falls inside the rectangle (seen along the z axis).
    [[nodiscard]] bool ContainsScreenPoint(glm::vec2 point) const;

  private:
    friend void RegisterGraphicsTypes();
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 pivot_{0.5f, 0.5f};
};

}  // namespace Engine
