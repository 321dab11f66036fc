#pragma once
// A full-screen blur on a camera, streaking the picture away from a point on the screen. Its
// strength eases toward Progress with critically damped smoothing, scaled by the screen's
// density so that it looks the same on every screen. Animations move Progress; a device that
// cannot run the shader switches the component off.
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/world/ImageEffect.h"

namespace FX {

class DirectionalBlur final : public Engine::Behaviour, public Engine::ImageEffect {
  public:
    static constexpr float DefaultDpi = 458.0f;

    float smoothTime = 0.1f;
    // The target strength, 0..1.
    float Progress = 0.0f;
    float blurStrength = 0.01f;
    // The blur's centre in viewport units.
    glm::vec2 ScreenSpaceCenter{0.5f, 0.5f};
    Engine::ShaderRef shader = Engine::Shader::Find("Effects/DirectionalBlur");
    float actualProgress = 0.0f;
    float progressVelocity = 0.0f;
    std::unique_ptr<Engine::Material> material;

    // The screen's dots per inch when known (above 0), else DefaultDpi.
    [[nodiscard]] static float Dpi();

    void Awake() override;
    void OnRenderImage(const Engine::RenderTexture& source,
                       Engine::RenderTexture& destination) override;
};

}  // namespace FX
