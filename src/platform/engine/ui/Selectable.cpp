/*
 * Decides whether a widget can be used right now, working it out afresh on each call, and lets a
 * tap through to OnClick only then.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Engine::UI {

bool Selectable::groupsAllowInteraction() const {
    // A widget without a game object has no groups to forbid it.
    return gameObject() == nullptr || GroupEffectOn(*gameObject()).interactable;
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && groupsAllowInteraction();
}

bool Selectable::IsPressed() const {
    // With no current event system nothing counts as pressed.
    const EventSystem* system = EventSystem::current();
    return system != nullptr && system->pressing() == this;
}

bool Selectable::Click() {
    if (!IsInteractable()) {
        return false;
    }
    OnClick();  // may destroy this widget: nothing of it is read afterwards
    return true;
}

}  // namespace Engine::UI
