/*
 * Turns a world position into a canvas position and registers the component that does so.
 * LateUpdate hands over to Place, which picks a camera, projects the point to the screen, converts
 * pixels to canvas units and writes the rectangle. Nothing is kept between frames.
 */
#include "game/Excavation/WorldAnchoredUI.h"

#include "game/GameTools/Managers.h"
#include "game/View/CameraController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/world/Camera.h"

namespace Dunmere {

void WorldAnchoredUI::LateUpdate() {
    Place();
}

void WorldAnchoredUI::Place() {
    auto* rect = gameObject()->GetComponent<Engine::RectTransform>();
    // With no rectangle or no target the widget stays where it was last placed.
    if (rect == nullptr || !_target) {
        return;
    }
    const Engine::Camera* camera = nullptr;
    if (const auto* controller = TryFind<CameraController>(); controller && controller->cam) {
        camera = controller->cam.get();
    } else {
        camera = Engine::Camera::main();
    }
    if (camera == nullptr) {
        return;
    }
    // The offset is added in world space, before projection, so its size on screen varies with the
    // camera.
    const glm::vec3 screen = camera->WorldToScreenPoint(_target->position() + _worldOffset);
    const auto* canvas = gameObject()->GetComponentInParent<Engine::UI::Canvas>();
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    // Both anchors sit at the parent's lower-left corner, so the anchored position is measured
    // from there.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    // Behind the camera: far off the screen.
    const glm::vec2 at =
        screen.z > 0.0f ? glm::vec2(screen.x, screen.y) / scale : glm::vec2(-100000.0f, -100000.0f);
    rect->SetAnchoredPosition(at);
}

void RegisterWorldAnchoredUITypes() {
    Engine::TypeRegistry::Global()
        .Add<WorldAnchoredUI, Engine::Behaviour>("WorldAnchoredUI")
        .Field("_target", &WorldAnchoredUI::_target)
        .Field("_worldOffset", &WorldAnchoredUI::_worldOffset);
}

}  // namespace Dunmere
