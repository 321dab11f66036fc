/*
 * Each rendered frame first derives the mask offset from the camera's position, then copies all
 * the settings into the material built by Awake and draws the picture through it.
 */
#include "game/View/Effects/Dissolve.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/world/Camera.h"

void Dissolve::Awake() {
    material = std::make_unique<Engine::Material>(shader);
}

void Dissolve::OnRenderImage(const Engine::RenderTexture& source,
                             Engine::RenderTexture& destination) {
    // Without a camera on this object, Offset keeps the value it was given.
    if (const Engine::Camera* camera = gameObject()->GetComponent<Engine::Camera>()) {
        const glm::vec3 position = camera->transform()->position();
        // A camera at x 10, y 4 with a factor of 0.5 gives the offset (5, 2); z plays no part.
        Offset = glm::vec2(position.x, position.y) * PerspectiveFactor;
    }
    material->SetFloat("_Gradient", Gradient);
    material->SetFloat("_Progress", Progress);
    material->SetVector("_Offset", {Offset.x, Offset.y, 0.0f, 0.0f});
    material->SetVector("_Scale", {Scale.x, Scale.y, 0.0f, 0.0f});
    material->SetTexture("_Mask", DissolveMask.get());
    material->SetColor("_DissolveColor", DissolveColor);
    Engine::Graphics::Blit(source, destination, *material);
}
