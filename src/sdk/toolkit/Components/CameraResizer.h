#pragma once
// CameraResizer: at creation, widens an orthographic camera's view on a screen narrower than the
// design ratio, so that the design's width stays in view; wider screens keep the camera as set.
//   {"type": "CameraResizer", "fields": {"Ratio": [9, 16], "Coefficient": 1, "cam": {"ref": 2}}}
#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/world/Camera.h"

namespace Vorlin::Tools::Runtime {

class CameraResizer : public Engine::Behaviour {
  public:
    // The design width and height.
    glm::vec2 Ratio{9.0f, 16.0f};
    float Coefficient = 1.0f;
    Engine::Ref<Engine::Camera> cam;

    // Coefficient x design aspect / screen aspect; 0 when a ratio or the screen has no size.
    [[nodiscard]] static float Factor(glm::vec2 ratio, float coefficient, int screenWidth,
                                      int screenHeight);

    void Awake() override;
};

}  // namespace Vorlin::Tools::Runtime
