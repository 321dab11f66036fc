#pragma once
// AnimatorUtils: play a state and wait for it to end, as a routine.
//
//   co_await AnimatorUtils::PlayAndWaitAnimationEnd(animator, "Open");
#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/animation/Animator.h"

namespace Vorlin::Tools::Extensions::AnimatorUtils {

// Plays the named state on the layer from its start, waits one frame, then waits until the
// layer's current state has a normalised time of 1 or more, or is no longer the named state.
// Ends at once for a null animator, and as soon as the animator is destroyed.
[[nodiscard]] Engine::Routine PlayAndWaitAnimationEnd(Engine::Animator* animator,
                                                      std::string stateName, int layerIndex = 0);

}  // namespace Vorlin::Tools::Extensions::AnimatorUtils
