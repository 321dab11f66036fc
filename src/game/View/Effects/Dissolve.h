#pragma once
// A full-screen dissolve on a camera: the picture is cut away where a mask is below Progress,
// with a coloured edge. The mask's offset follows the camera on the same object (times
// PerspectiveFactor), so the pattern stays fixed to the world as the camera pans; the authored
// Offset is overwritten each frame.
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/world/ImageEffect.h"

class Dissolve final : public Engine::Behaviour, public Engine::ImageEffect {
  public:
    Engine::ShaderRef shader = Engine::Shader::Find("Effects/Dissolve");
    float Progress = 0.0f;
    float Gradient = 1.0f;
    glm::vec2 Offset{0.0f, 0.0f};
    glm::vec2 Scale{1.0f, 1.0f};
    Engine::Ref<Engine::Texture2D> DissolveMask;
    Engine::Color DissolveColor = Engine::Color::white();
    float PerspectiveFactor = 1.0f;
    std::unique_ptr<Engine::Material> material;

    void Awake() override;
    void OnRenderImage(const Engine::RenderTexture& source,
                       Engine::RenderTexture& destination) override;
};
