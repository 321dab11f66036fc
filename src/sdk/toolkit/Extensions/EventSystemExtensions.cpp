/*
 * Tests whether a screen point lies over a button or image by raycasting through the current event
 * system. The overload without a point supplies the mouse position and forwards to the other,
 * which does the work.
 */
#include "sdk/toolkit/Extensions/EventSystemExtensions.h"

#include <vector>

#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace Vorlin::Tools::Extensions::EventSystemExtensions {

bool IsTouchOverUIObject(const Engine::EventSystem* eventSystem) {
    const glm::vec3 position = Engine::Input::mousePosition();
    return IsTouchOverUIObject(eventSystem, glm::vec2(position.x, position.y));
}

bool IsTouchOverUIObject(const Engine::EventSystem* /*eventSystem*/, glm::vec2 screenPoint) {
    Engine::PointerEventData pointer;
    pointer.position = screenPoint;
    const Engine::EventSystem* current = Engine::EventSystem::current();
    if (current == nullptr) {
        return true;
    }
    std::vector<Engine::RaycastResult> results;
    current->RaycastAll(pointer, results);
    // Only the hit object itself is looked at, not its parents. A hit that is inactive or carries
    // neither component is passed over, and the remaining hits still count.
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
