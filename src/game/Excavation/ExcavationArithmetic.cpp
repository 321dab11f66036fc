/*
 * Computes a dig's times, progress and coins from its arguments alone, with no clock, random draw
 * or component read here.
 */
#include "game/Excavation/ExcavationArithmetic.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace Dunmere {

using Vorlin::Services::CustomUserData::DateTime;

std::string ExcavationTimerText(float remainingSeconds) {
    long long total = 0;
    if (remainingSeconds > 0.0f && std::isfinite(remainingSeconds)) {
        total = std::llround(static_cast<double>(remainingSeconds));
    }
    // The minutes are not capped at two digits: 6000 s reads "100:00".
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60, total % 60);
    return text;
}

float DigBoost(float digTime, float boost) {
    const float most = digTime / 2.0f;
    // Written as a negation so that NaN ends here as well. Past this, a boost of 15 on a 20 s dig
    // is cut to 10.
    if (!(boost > 0.0f)) {
        return 0.0f;
    }
    return boost < most ? boost : most;
}

float ExcavationFill(float remainingSeconds, float digTime, float boost) {
    const float length = digTime - boost;
    if (!(length > 0.0f)) {
        return 1.0f;
    }
    // With digTime 240, boost 60 and 45 s left, the length is 180 and the fill 1 - 0.25 = 0.75.
    const float fill = 1.0f - remainingSeconds / length;
    if (!(fill > 0.0f)) {
        return 0.0f;
    }
    return fill < 1.0f ? fill : 1.0f;
}

double AbsenceSeconds(const DateTime& from, const DateTime& to) {
    const auto between = to.ToWallTime() - from.ToWallTime();
    const double seconds = std::chrono::duration<double>(between).count();
    // A clock set back between the two instants counts as no absence.
    return seconds > 0.0 ? seconds : 0.0;
}

CatchUp CatchUpDig(float savedRemaining, double absenceSeconds) {
    // With 100 s saved, an absence of 30 leaves 70, and one of exactly 100 is found.
    if (absenceSeconds < static_cast<double>(savedRemaining)) {
        return {false, static_cast<float>(static_cast<double>(savedRemaining) - absenceSeconds)};
    }
    return {true, 0.0f};
}

BigInteger ExcavationCoins(const BigInteger& coinsPerSecond, int draw) {
    const mpz_class coins = coinsPerSecond.value() * 12;
    // Multiplied before dividing to keep the precision: 10 per second gives 120 coins and a share
    // of 6, so 126, 114 or 120. At 1 per second the share is 60 / 100 = 0 and the draw changes
    // nothing.
    const mpz_class share = mpz_class(coins * 5) / 100;
    switch (draw) {
        case 0:
            return BigInteger(mpz_class(coins + share));
        case 1:
            return BigInteger(mpz_class(coins - share));
        default:
            return BigInteger(coins);
    }
}

}  // namespace Dunmere
