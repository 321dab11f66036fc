#include "platform/engine/ui/Button.h"

namespace Engine::UI {

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    onClick.Invoke();  // may destroy this button: nothing of it is read afterwards
    return true;
}

}  // namespace Engine::UI
