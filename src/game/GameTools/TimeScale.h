#pragma once
// The game's time scale back to 1 after an advertisement. Its continuations may settle after the
// run has ended, when there is no time left to set.
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"

namespace Dunmere {

inline void RestoreTimeScale() {
    if (Engine::Runtime::Current() != nullptr) {
        Engine::Time::SetTimeScale(1.0f);
    }
}

}  // namespace Dunmere
