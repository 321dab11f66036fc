#pragma once
// The developer scene's effect camera: an animator plays one looping clip per effect (one layer
// each), and this component turns each layer's place in its loop into the values of its effect,
// so the four effects move on the picture all the time.
#include "game/View/Effects/Deform.h"
#include "game/View/Effects/DirectionalBlur.h"
#include "game/View/Effects/Dissolve.h"
#include "game/View/Effects/ShockWave.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/animation/Animator.h"

namespace Vorlin::DevTools::GameToolsCheck {

// An effect's values at a place in its loop (0..1).
struct EffectCurves {
    // The blur's target: on for the first half of the loop, off for the second.
    [[nodiscard]] static float BlurTarget(float phase);
    // Rises and falls once over the loop.
    [[nodiscard]] static float DeformProgress(float phase);
    // The ring's radius grows across the screen.
    [[nodiscard]] static float ShockWaveProgress(float phase);
    [[nodiscard]] static float DissolveProgress(float phase);
    // The fraction of a normalised time (past 1 on later loops).
    [[nodiscard]] static float Phase(float normalizedTime);
};

class EffectsCheckDriver final : public Engine::Behaviour {
  public:
    // Layers 0..3: blur, deform, shock wave, dissolve.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<FX::DirectionalBlur> blur;
    Engine::Ref<Graphic::Deform> deform;
    Engine::Ref<Graphic::ShockWave> shockWave;
    Engine::Ref<Dissolve> dissolve;

    void Update() override;
};

}  // namespace Vorlin::DevTools::GameToolsCheck
