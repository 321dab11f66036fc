#pragma once
// The event system routes the pointer to the user interface. current() is the first enabled
// event system of the loaded scenes; only it turns presses into clicks.
//
// RaycastAll finds the UI graphics (texts and images) under a screen point, topmost first: by
// their root canvas's sortingOrder (higher on top), then by hierarchy order (later objects are
// drawn over earlier ones). A graphic hits only when it is a raycast target, enabled on an active
// object, under no disabled canvas, and no canvas group above it lets raycasts through. A graphic
// outside any canvas counts as drawn on the screen overlay at sortingOrder 0.
//
// A click is a press and a release of the pointer on the same topmost Selectable (the first
// enabled one on the topmost hit object or above it), which must be interactable through its
// canvas groups when the pointer is released. Whatever is topmost takes the press: a button
// covered by a panel or a label that is a raycast target gets no click.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/UIPresence.h"

namespace Engine {

namespace UI {
class Selectable;
}

struct PointerEventData {
    // Screen pixels, origin bottom-left.
    glm::vec2 position{0.0f, 0.0f};
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    // Drawing order: higher is drawn later (on top).
    int depth = 0;
    // The sortingOrder of the graphic's root canvas (0 outside canvases).
    int sortingOrder = 0;
};

// The primary pointer (the left mouse button, or the first finger) in one frame, as the input
// snapshot reports it: where it is, and whether it went down or up in this frame. A press and a
// release in one frame count as a press followed by a release. A canceled touch (the system
// took the finger away) ends the press without a click.
struct PointerFrame {
    glm::vec2 position{0.0f, 0.0f};
    bool pressed = false;
    bool released = false;
    bool canceled = false;
};

class EventSystem final : public Behaviour {
  public:
    // How far, in pixels, a pointer moves before a press counts as a drag.
    int pixelDragThreshold = 10;

    // Null when no enabled event system is on an active object.
    [[nodiscard]] static EventSystem* current();

    // The hit graphics' objects under the point, topmost first (canvases are laid out first).
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // The Selectable that a press at this point would take, or null.
    [[nodiscard]] UI::Selectable* SelectableAt(glm::vec2 position) const;

    // One frame of the pointer: a press remembers the Selectable under it, a release over that
    // same Selectable clicks it. An event system that is not the current one forgets its press
    // and does nothing.
    void Process(const PointerFrame& pointer);
    // The Selectable held down: the press began on it and the pointer is still over it; null
    // otherwise.
    [[nodiscard]] const UI::Selectable* pressing() const;

  protected:
    void OnDisable() override;

  private:
    UI::UIPresence::Member<EventSystem> presence_{&UI::UIPresence::eventSystems, this};
    Ref<UI::Selectable> pressed_;
    bool pointerDown_ = false;
    // Whether the held pointer is over the pressed Selectable, and where it was last looked at.
    bool pressedUnderPointer_ = false;
    glm::vec2 lastPointer_{0.0f, 0.0f};
};

}  // namespace Engine
