#include "game/Economy/BoostArithmetic.h"

#include <cmath>
#include <cstdio>

namespace Dunmere {

namespace {

// About 31 years: well past any boost, small enough for every part to print.
constexpr long long kMaxSeconds = 1'000'000'000LL;

std::string TwoDigits(long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

}  // namespace

float BoostOfferSeconds(int minutes) {
    return static_cast<float>(minutes) * 60.0f - 1.0f;
}

std::string BoostOfferText(int minutes) {
    return "+" + std::to_string(minutes) + "min";
}

long long RoundedBoostSeconds(float remaining) {
    if (!(remaining > 0.0f)) {
        return 0;
    }
    if (remaining >= static_cast<float>(kMaxSeconds)) {
        return kMaxSeconds;
    }
    return std::llround(remaining);
}

std::string MinutesSecondsText(float remaining) {
    const long long total = RoundedBoostSeconds(remaining);
    return TwoDigits(total / 60) + ":" + TwoDigits(total % 60);
}

std::string HoursMinutesSecondsText(float remaining) {
    const long long total = RoundedBoostSeconds(remaining);
    return TwoDigits(total / 3600) + ":" + TwoDigits(total % 3600 / 60) + ":" +
           TwoDigits(total % 60);
}

}  // namespace Dunmere
