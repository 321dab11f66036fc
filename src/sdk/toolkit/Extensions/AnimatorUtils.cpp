/*
 * Plays an animator state and polls it once per frame until it has ended or given way to another.
 */
#include "sdk/toolkit/Extensions/AnimatorUtils.h"

namespace Vorlin::Tools::Extensions::AnimatorUtils {

Engine::Routine PlayAndWaitAnimationEnd(Engine::Animator* animator, std::string stateName,
                                        int layerIndex) {
    const Engine::Ref<Engine::Animator> target(animator);
    if (!target) {
        co_return;
    }
    target->Play(stateName, layerIndex, 0.0f);
    // Without this frame the first check could still see the state that played before, and end the
    // routine at once.
    co_await Engine::NextFrame{};
    while (target) {
        const Engine::AnimatorStateInfo state = target->GetCurrentAnimatorStateInfo(layerIndex);
        if (state.normalizedTime >= 1.0f || !state.IsName(stateName)) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace Vorlin::Tools::Extensions::AnimatorUtils
