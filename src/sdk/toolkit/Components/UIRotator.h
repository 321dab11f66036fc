#pragma once
// UIRotator: spins its object each frame by rotationSpeed (Euler degrees per second of game time).
//   {"type": "UIRotator", "fields": {"rotationSpeed": [0, 0, 180]}}
#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

namespace Vorlin::Tools::UI {

class UIRotator : public Engine::Behaviour {
  public:
    glm::vec3 rotationSpeed{0.0f, 0.0f, 180.0f};

    void Awake() override;
    void Update() override;

  private:
    Engine::Transform* t = nullptr;
};

}  // namespace Vorlin::Tools::UI
