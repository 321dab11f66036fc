#include "sdk/toolkit/Components/UIRotator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Time.h"

namespace Vorlin::Tools::UI {

void UIRotator::Awake() {
    t = transform();
}

// Adds a frame's share of the speed to the object's Euler angles.
void UIRotator::Update() {
    if (t == nullptr) {
        return;
    }
    const glm::vec3 euler = glm::eulerAngles(t->rotation());
    // 180 degrees per second over a 0.02 s frame is 3.6 degrees; glm's quaternion functions work
    // in radians.
    const glm::vec3 step = glm::radians(rotationSpeed * Engine::Time::deltaTime());
    t->SetRotation(glm::quat(euler + step));
}

}  // namespace Vorlin::Tools::UI
