/*
 * Cleans the length and event times given to a clip and keeps its events sorted for playback.
 */
#include "platform/engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop) : loop_(loop) {
    SetName(std::move(name));
    SetLength(length);
}

void AnimationClip::SetLength(float length) {
    length_ = std::isfinite(length) && length > 0.0f ? length : 0.0f;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    if (!std::isfinite(event.time)) {
        event.time = 0.0f;
    }
    // The search lands behind equal times: B at 1.0, added to A at 1.0 and C at 2.0, gives A, B,
    // C.
    const auto position = std::upper_bound(
        events_.begin(), events_.end(), event.time,
        [](float time, const AnimationEvent& existing) { return time < existing.time; });
    events_.insert(position, std::move(event));
}

}  // namespace Engine
