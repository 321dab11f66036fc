#pragma once
// The base of the widgets a player uses (buttons, toggles): they answer a tap only while they
// are interactable, their canvas groups allow interaction, and they are enabled on an object
// active in the hierarchy.
#include "platform/engine/Behaviour.h"

namespace Engine::UI {

class Selectable : public Behaviour {
  public:
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // False when a canvas group on its object or above is not interactable.
    [[nodiscard]] bool groupsAllowInteraction() const;
    // Interactable, allowed by its groups, enabled and active in the hierarchy: a tap would
    // reach it.
    [[nodiscard]] bool IsInteractable() const;
    // Held down: the current event system's press began on it and the pointer is still over it
    // (the window draws it darker).
    [[nodiscard]] bool IsPressed() const;

    // A tap on the widget: acts when it can be used (IsInteractable); true when it did. The
    // action may destroy the widget.
    bool Click();

  protected:
    Selectable() = default;
    // What a tap does.
    virtual void OnClick() {}

  private:
    friend void RegisterTypes();
    bool interactable_ = true;
};

}  // namespace Engine::UI
