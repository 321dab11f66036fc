#pragma once
// A canvas: the root of a user-interface tree drawn over the screen. It covers the screen it is
// told about and scales its tree from a reference resolution, so that a layout authored at that
// resolution keeps its proportions on any screen:
//   scaleFactor = 2 ^ lerp(log2(width / referenceWidth), log2(height / referenceHeight), match)
// with match = matchWidthOrHeight (0 follows the width, 1 the height). A reference resolution
// that is not positive keeps one canvas unit per pixel.
//
// Inside a canvas, RectTransforms are anchored in their parent's rectangle (see RectTransform.h);
// the layout pass (ForceUpdateCanvases) writes the resulting placements into the transforms. A
// root canvas's own placement is the layout's: its pivot at that point of the screen, no
// rotation, the scale factor as its local scale (a scaled parent is not compensated).
// Canvases draw, and the event system hits, in sortingOrder (higher on top), then in hierarchy
// order. A canvas under another canvas is part of its root canvas's tree and sorts with it.
//
//   {"type": "Canvas", "fields": {"sortingOrder": 2, "referenceResolution": [1080, 1920],
//                                 "matchWidthOrHeight": 0.5}}
#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/UIPresence.h"

namespace Engine::UI {

class Canvas final : public Behaviour {
  public:
    [[nodiscard]] int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    [[nodiscard]] glm::vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution) { referenceResolution_ = resolution; }
    // Kept within 0..1 (not a number reads as 0).
    [[nodiscard]] float matchWidthOrHeight() const;
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }

    // The screen the canvas covers, in pixels. Until it is told one (the UI pass tells every root
    // canvas the window's size each frame), the reference resolution, or 800 x 600 without one.
    [[nodiscard]] glm::vec2 screenSize() const;
    // A size that is not positive and finite in both directions (a minimised window) is ignored:
    // the canvas keeps its last size.
    void SetScreenSize(glm::vec2 pixels);

    // Canvas units to screen pixels; always positive and finite.
    [[nodiscard]] float scaleFactor() const;
    // The canvas's own rectangle in canvas units: the screen size divided by the scale factor.
    [[nodiscard]] glm::vec2 canvasSize() const { return screenSize() / scaleFactor(); }

    // No canvas above it.
    [[nodiscard]] bool isRootCanvas() const;
    // The topmost canvas of its tree (itself when it is a root).
    [[nodiscard]] const Canvas* rootCanvas() const;

    // Lays out every active root canvas's tree: the canvas covers its screen, anchored
    // rectangles take their places in their parents.
    static void ForceUpdateCanvases();
    // Tells every root canvas the screen size (ignored when not positive), then lays them out.
    static void UpdateCanvases(glm::vec2 screenPixels);

  private:
    UIPresence::Member<Canvas> presence_{&UIPresence::canvases, this};
    friend void RegisterTypes();
    void Layout();

    int sortingOrder_ = 0;
    glm::vec2 referenceResolution_{800.0f, 600.0f};
    float matchWidthOrHeight_ = 0.0f;
    glm::vec2 screenSize_{0.0f, 0.0f};  // zero: not told yet
};

}  // namespace Engine::UI
