/*
 * Each frame, reads how far the animator's layers 0 to 3 have played, reduces each to a place
 * within its loop and writes the matching curve's value to that layer's effect. An unset effect is
 * skipped; without an animator nothing is written.
 */
#include "devtools/GameToolsCheck/EffectsCheckDriver.h"

#include <cmath>
#include <numbers>

namespace Vorlin::DevTools::GameToolsCheck {

float EffectCurves::Phase(float normalizedTime) {
    if (!std::isfinite(normalizedTime)) {
        return 0.0f;
    }
    // Floor keeps the result from 0 up also for negative times: 2.25 gives 0.25, -0.25 gives 0.75.
    return normalizedTime - std::floor(normalizedTime);
}

float EffectCurves::BlurTarget(float phase) {
    return phase < 0.5f ? 1.0f : 0.0f;
}

float EffectCurves::DeformProgress(float phase) {
    return std::sin(std::numbers::pi_v<float> * phase);
}

float EffectCurves::ShockWaveProgress(float phase) {
    return 1.2f * phase;
}

float EffectCurves::DissolveProgress(float phase) {
    // Peaks at 0.25 in mid-loop, so the picture never dissolves further than that.
    return 0.25f * std::sin(std::numbers::pi_v<float> * phase);
}

void EffectsCheckDriver::Update() {
    const Engine::Animator* playing = animator.get();
    if (playing == nullptr) {
        return;
    }
    const auto phaseOf = [playing](int layer) {
        // A missing layer counts as phase 0: blur target 1, the other three 0.
        if (layer >= playing->layerCount()) {
            return 0.0f;
        }
        return EffectCurves::Phase(playing->GetCurrentAnimatorStateInfo(layer).normalizedTime);
    };
    if (FX::DirectionalBlur* b = blur.get()) {
        b->Progress = EffectCurves::BlurTarget(phaseOf(0));
    }
    if (Graphic::Deform* d = deform.get()) {
        d->Progress = EffectCurves::DeformProgress(phaseOf(1));
    }
    if (Graphic::ShockWave* w = shockWave.get()) {
        w->Progress = EffectCurves::ShockWaveProgress(phaseOf(2));
    }
    if (Dissolve* d = dissolve.get()) {
        d->Progress = EffectCurves::DissolveProgress(phaseOf(3));
    }
}

}  // namespace Vorlin::DevTools::GameToolsCheck
