#pragma once
// A full-screen shock wave on a camera: a ring spreading from Origin (viewport units) that pushes
// the picture outward as it passes. Animations move Progress, the ring's radius.
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/world/ImageEffect.h"

namespace Graphic {

class ShockWave final : public Engine::Behaviour, public Engine::ImageEffect {
  public:
    Engine::ShaderRef shader = Engine::Shader::Find("Effects/ShockWave");
    float Progress = 0.0f;
    float WaveWidth = 0.1f;
    float Force = 0.1f;
    glm::vec2 Origin{0.5f, 0.5f};
    std::unique_ptr<Engine::Material> material;

    void Awake() override;
    void OnRenderImage(const Engine::RenderTexture& source,
                       Engine::RenderTexture& destination) override;
};

}  // namespace Graphic
