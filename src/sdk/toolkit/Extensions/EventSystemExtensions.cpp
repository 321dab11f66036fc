#include "sdk/toolkit/Extensions/EventSystemExtensions.h"

#include <vector>

#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace Vorlin::Tools::Extensions::EventSystemExtensions {

bool IsTouchOverUIObject(const Engine::EventSystem* /*eventSystem*/) {
    Engine::PointerEventData pointer;
    const glm::vec3 position = Engine::Input::mousePosition();
    pointer.position = {position.x, position.y};
    const Engine::EventSystem* current = Engine::EventSystem::current();
    if (current == nullptr) {
        return true;
    }
    std::vector<Engine::RaycastResult> results;
    current->RaycastAll(pointer, results);
    for (const auto& result : results) {
        const Engine::GameObject* hit = result.gameObject.get();
        if (hit != nullptr && hit->activeInHierarchy() &&
            (hit->GetComponent<Engine::UI::Button>() != nullptr ||
             hit->GetComponent<Engine::UI::Image>() != nullptr)) {
            return true;
        }
    }
    return false;
}

}  // namespace Vorlin::Tools::Extensions::EventSystemExtensions
