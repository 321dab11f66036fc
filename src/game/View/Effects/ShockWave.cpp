/*
 * Awake makes the material once, and every rendered frame passes the wave's current values to it
 * before the draw.
 */
#include "game/View/Effects/ShockWave.h"

#include "platform/engine/graphics/RenderTexture.h"

namespace Graphic {

void ShockWave::Awake() {
    material = std::make_unique<Engine::Material>(shader);
}

void ShockWave::OnRenderImage(const Engine::RenderTexture& source,
                              Engine::RenderTexture& destination) {
    material->SetFloat("_Progress", Progress);
    // This is the one property whose name differs from its field, WaveWidth.
    material->SetFloat("_Width", WaveWidth);
    material->SetFloat("_Force", Force);
    material->SetVector("_Origin", {Origin.x, Origin.y, 0.0f, 0.0f});
    Engine::Graphics::Blit(source, destination, *material);
}

}  // namespace Graphic
