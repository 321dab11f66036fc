/*
 * Awake builds one material from the shader, and each rendered frame copies the current fields
 * into it before drawing source to destination, so an animated value shows in the very next
 * picture.
 */
#include "game/View/Effects/Deform.h"

#include "platform/engine/graphics/RenderTexture.h"

namespace Graphic {

void Deform::Awake() {
    material = std::make_unique<Engine::Material>(shader);
}

void Deform::OnRenderImage(const Engine::RenderTexture& source,
                           Engine::RenderTexture& destination) {
    material->SetFloat("_Gradient", Gradient);
    material->SetFloat("_Force", Force);
    material->SetFloat("_Progress", Progress);
    // The two-component offset fills x and y; z and w stay 0.
    material->SetVector("_Offset", {Offset.x, Offset.y, 0.0f, 0.0f});
    material->SetVector("_Scale", {Scale.x, Scale.y, 0.0f, 0.0f});
    material->SetTexture("_DeformTexture", Mask.get());
    Engine::Graphics::Blit(source, destination, *material);
}

}  // namespace Graphic
