#include "platform/engine/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Engine::UI {

bool Selectable::groupsAllowInteraction() const {
    return gameObject() == nullptr || GroupEffectOn(*gameObject()).interactable;
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && groupsAllowInteraction();
}

bool Selectable::Click() {
    if (!IsInteractable()) {
        return false;
    }
    OnClick();  // may destroy this widget: nothing of it is read afterwards
    return true;
}

}  // namespace Engine::UI
