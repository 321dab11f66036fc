/*
 * Turns progress into a bar fraction capped at 1; the early return avoids dividing by zero.
 */
#include "sdk/retention/AchievementThreshold.h"

#include <algorithm>

namespace Vorlin::Services::Achievements {

float AchievementThreshold::Ratio() const {
    if (Max() <= 0) {
        return 1.F;
    }
    return std::min(1.F, static_cast<float>(Progress()) / static_cast<float>(Max()));
}

}  // namespace Vorlin::Services::Achievements
