/*
 * Works out payments, walking speeds and tap boosts from plain arguments, with two small classes
 * that carry state from frame to frame. LoadPayment ends in SaturatingCoins, which brings the
 * float product into the coin range. Regrouping the float expressions can change their rounding
 * and with it the coins paid.
 */
#include "game/World/WorkerArithmetic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Dunmere {

std::uint64_t SaturatingCoins(float value) {
    if (!(value > 0.0f)) {
        return 0;  // NaN, zero and negatives
    }
    // 2^64 as a float; every float below it converts exactly.
    constexpr float kLimit = 18446744073709551616.0f;
    // Tested before the cast, because converting a float outside the integer's range is undefined
    // in C++.
    if (value >= kLimit) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(value);
}

// A mine value of 100 and a profit of 50 give 150; a boost of 1.5 makes 225, a multiplier of 2
// makes 450, and a coefficient of 1 leaves 450 coins.
std::uint64_t LoadPayment(std::uint64_t mineValue, std::uint64_t profit, float profitBoost,
                          int profitMultiplier, float coefValue) {
    const std::uint64_t sum = mineValue + profit;
    const auto s = static_cast<float>(static_cast<double>(sum));
    const float boosted = profitBoost * s;
    const float multiplied = boosted * static_cast<float>(profitMultiplier);
    return SaturatingCoins(coefValue * multiplied);
}

WalkSpeed WorkerWalkSpeed(float coefSpeed, float artefactSpeedBoost, float speed,
                          float gameSpeedMultiplier) {
    const float s = coefSpeed * artefactSpeedBoost * speed;
    return {s * gameSpeedMultiplier, s * 4.0f * gameSpeedMultiplier};
}

// The inner max keeps the upper bound at 1 or more, since std::clamp needs its bounds in order.
// From rest, one tap's 0.75 takes 215 frames to fade.
void TapSpeed::Decay(float maxMultiplier) {
    multiplier_ -= kFallPerFrame;
    multiplier_ = std::clamp(multiplier_, 1.0f, std::max(1.0f, maxMultiplier));
}

std::optional<TapBoost> BoostSpeedOnTap(float speed, float tapMultiplier, float maxSpeed,
                                        float taptapBoost) {
    const float a = speed * tapMultiplier;
    // Written as a negation so that NaN is refused too. The limit applies before taptapBoost: 4 ×
    // 1.75 = 7 passes a maximum of 10, and a boost of 1.2 then gives speed 8.4 and ratio 3.36.
    if (!(a < maxSpeed)) {
        return std::nullopt;
    }
    const float boosted = a * taptapBoost;
    return TapBoost{boosted, boosted / maxSpeed * 4.0f};
}

std::optional<glm::vec2> TouchTapDetector::Feed(int touchCount, bool overUserInterface, Phase phase,
                                                glm::vec2 deltaPosition, glm::vec2 position) {
    if (touchCount != 1 || overUserInterface) {
        return std::nullopt;
    }
    switch (phase) {
        case Phase::Began:
            handStationnary_ = true;
            break;
        case Phase::Moved:
            if (glm::length(deltaPosition) > kMoveThreshold) {
                handStationnary_ = false;
            }
            break;
        case Phase::Ended:
            // Only a touch still armed since Began counts, and disarming it here means the next
            // tap needs a Began of its own.
            if (handStationnary_) {
                handStationnary_ = false;
                return position;
            }
            break;
        case Phase::Stationary:
        case Phase::Canceled:
            break;
    }
    return std::nullopt;
}

}  // namespace Dunmere
