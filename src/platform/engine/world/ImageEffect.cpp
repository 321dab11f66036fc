/*
 * Collects the enabled image effects of a camera and runs a drawn frame through them. The frame is
 * copied into a temporary, each effect reads the current temporary and writes the next, and the
 * last one is drawn into the output.
 */
#include "platform/engine/world/ImageEffect.h"

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/world/Camera.h"

namespace Engine {

std::vector<ImageEffect*> ImageEffectsOf(const Camera& camera) {
    std::vector<ImageEffect*> effects;
    const GameObject* object = camera.gameObject();
    if (object == nullptr || !camera.isActiveAndEnabled()) {
        return effects;
    }
    for (Behaviour* behaviour : object->GetComponents<Behaviour>()) {
        if (!behaviour->isActiveAndEnabled()) {
            continue;
        }
        // ImageEffect is not a Behaviour, so only a dynamic cast can cross from one base of the
        // object to the other.
        if (auto* effect = dynamic_cast<ImageEffect*>(behaviour)) {
            effects.push_back(effect);
        }
    }
    return effects;
}

bool HasImageEffects(const Camera& camera) {
    return !ImageEffectsOf(camera).empty();
}

void RenderImageEffects(const Camera& camera, const Texture& frame, RenderTexture& output) {
    // Kept because an effect may make another texture active while it runs.
    RenderTexture* previousActive = RenderTexture::active();
    const int width = frame.width();
    const int height = frame.height();
    std::shared_ptr<RenderTexture> current = RenderTexture::GetTemporary(width, height);
    Graphics::Blit(frame, *current);
    for (ImageEffect* effect : ImageEffectsOf(camera)) {
        std::shared_ptr<RenderTexture> next = RenderTexture::GetTemporary(width, height);
        Graphics::Blit(*current, *next);  // an effect that draws nothing passes its input on
        effect->OnRenderImage(*current, *next);
        // Released on every turn, so at most two temporaries are held here however many effects
        // there are.
        RenderTexture::ReleaseTemporary(current);
        current = std::move(next);
    }
    Graphics::Blit(*current, output);
    RenderTexture::ReleaseTemporary(current);
    RenderTexture::SetActive(previousActive);
}

}  // namespace Engine
