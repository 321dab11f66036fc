#pragma once
// A full-screen deformation on a camera: the picture is displaced by a mask texture, laid over
// the screen with an offset and a scale. Animations move Progress and the other values.
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/world/ImageEffect.h"

namespace Graphic {

class Deform final : public Engine::Behaviour, public Engine::ImageEffect {
  public:
    Engine::ShaderRef shader = Engine::Shader::Find("Effects/Deform");
    float Progress = 0.0f;
    float Force = 0.0f;
    float Gradient = 1.0f;
    glm::vec2 Offset{0.0f, 0.0f};
    glm::vec2 Scale{1.0f, 1.0f};
    Engine::Ref<Engine::Texture2D> Mask;
    std::unique_ptr<Engine::Material> material;

    void Awake() override;
    void OnRenderImage(const Engine::RenderTexture& source,
                       Engine::RenderTexture& destination) override;
};

}  // namespace Graphic
