/*
 * Awake builds the material or switches the component off, and each rendered frame then eases
 * actualProgress toward Progress and draws the picture with the result.
 */
#include "game/View/Effects/DirectionalBlur.h"

#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/world/Screen.h"

namespace FX {

float DirectionalBlur::Dpi() {
    const float dpi = Engine::Screen::dpi();
    return dpi > 0.0f ? dpi : DefaultDpi;
}

void DirectionalBlur::Awake() {
    // The null test comes first, since isSupported is called through the same reference.
    if (shader && shader->isSupported()) {
        material = std::make_unique<Engine::Material>(shader);
        material->SetFloat("_ScreenDensity", Dpi());
        return;
    }
    SetEnabled(false);
    Engine::Debug::LogError("Shader not supported");
}

void DirectionalBlur::OnRenderImage(const Engine::RenderTexture& source,
                                    Engine::RenderTexture& destination) {
    if (!material) {
        return;
    }
    // progressVelocity carries the easing speed from one frame to the next, so resetting it
    // mid-way would make the motion jerk.
    actualProgress = Engine::Mathf::SmoothDamp(actualProgress, Progress, progressVelocity,
                                               smoothTime, Engine::Time::deltaTime());
    material->SetVector("_Center", {ScreenSpaceCenter.x, ScreenSpaceCenter.y, 0.0f, 0.0f});
    // At full progress with the defaults and 458 dpi this is 1 × 0.01 × 458 = 4.58.
    material->SetFloat("_Progress", actualProgress * blurStrength * Dpi());
    Engine::Graphics::Blit(source, destination, *material);
}

}  // namespace FX
