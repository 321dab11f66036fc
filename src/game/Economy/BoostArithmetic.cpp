/*
 * Turns offer minutes into seconds and button text, and remaining seconds into timer text. Both
 * timer formats split the total from RoundedBoostSeconds, so they agree on rounding and limits.
 */
#include "game/Economy/BoostArithmetic.h"

#include <cmath>
#include <cstdio>

namespace Dunmere {

namespace {

// About 31 years: well past any boost, small enough for every part to print.
constexpr long long kMaxSeconds = 1'000'000'000LL;

}  // namespace

float BoostOfferSeconds(int minutes) {
    return static_cast<float>(minutes) * 60.0f - 1.0f;
}

std::string BoostOfferText(int minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "+%dmin", minutes);
    return text;
}

long long RoundedBoostSeconds(float remaining) {
    // Written as a negation because every comparison with NaN is false: NaN lands here together
    // with zero and negative values.
    if (!(remaining > 0.0f)) {
        return 0;
    }
    // Capped before rounding, since llround has no defined result for infinity or values beyond
    // long long.
    if (remaining >= static_cast<float>(kMaxSeconds)) {
        return kMaxSeconds;
    }
    return std::llround(remaining);
}

std::string MinutesSecondsText(float remaining) {
    const long long total = RoundedBoostSeconds(remaining);
    char text[48];
    // Hours stay in the minutes part: 3725 s gives "62:05".
    std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60, total % 60);
    return text;
}

std::string HoursMinutesSecondsText(float remaining) {
    const long long total = RoundedBoostSeconds(remaining);
    char text[64];
    // At the cap of 1,000,000,000 s this prints "277777:46:40", well within the buffer.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total % 3600 / 60,
                  total % 60);
    return text;
}

}  // namespace Dunmere
