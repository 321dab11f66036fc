#pragma once
// The base of the widgets a player uses (buttons, toggles): they answer a tap only while they
// are interactable, enabled and on an object active in the hierarchy.
#include "platform/engine/Behaviour.h"

namespace Engine::UI {

class Selectable : public Behaviour {
  public:
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable, enabled and active in the hierarchy: a tap would reach it.
    [[nodiscard]] bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

  protected:
    Selectable() = default;

  private:
    friend void RegisterTypes();
    bool interactable_ = true;
};

}  // namespace Engine::UI
