/*
 * Checks the payment, speed and tap arithmetic on plain values, with no map or game harness
 * started. Payments and walking speeds come from free functions. The tap multiplier and the touch
 * detector keep state between calls, so their tests feed them one frame at a time and start from a
 * fresh object.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "game/World/WorkerArithmetic.h"

namespace {

using Dunmere::LoadPayment;
using Dunmere::TapSpeed;
using Dunmere::TouchTapDetector;
using Phase = TouchTapDetector::Phase;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// The two amounts are added first, then multiplied: (100 + 20) × 1.5 × 2 = 360, and a coefficient
// of 1.2 makes it 432. NaN and negative products pay 0. As a float, kMax rounds up to 2^64,
// already outside the integer's range, so large products must be capped before conversion.
TEST(LoadPaymentTest, PaysInFloatAsGroupedAndSaturates) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::uint64_t value, profit;
        float boost;
        int multiplier;
        float coef;
        std::uint64_t expected;
    } cases[] = {
        {100, 20, 1.5f, 2, 1.0f, 360},
        {100, 20, 1.5f, 2, 1.2f, 432},
        {10, 2, 1.0f, 1, 2.0f, 24},
        // Float has 24 bits of mantissa: the sum is rounded before the products.
        {16777217, 0, 1.0f, 1, 1.0f, 16777216},
        {100, 20, nan, 1, 1.0f, 0},
        {100, 20, 1.0f, 1, -1.0f, 0},
        {100, 20, inf, 1, 1.0f, kMax},
        {kMax, 0, 1.0f, 2, 1.0f, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadPayment(c.value, c.profit, c.boost, c.multiplier, c.coef), c.expected)
            << c.value << " + " << c.profit << " × " << c.boost << " × " << c.multiplier << " × "
            << c.coef;
    }
}

TEST(TapSpeedTest, OneTapFallsBackToOneAfterAbout215Frames) {
    TapSpeed tap;
    tap.Tap();
    EXPECT_FLOAT_EQ(tap.multiplier(), 1.75f);
    int frames = 0;
    while (tap.IsBoosting()) {
        tap.Decay(3.0f);
        ++frames;
    }
    // One tap adds 0.75 and a frame takes off about 0.0035: 214 frames remove 0.749, so the 215th
    // reaches 1. The tolerance of one frame allows for float rounding.
    EXPECT_NEAR(frames, 215, 1);
    EXPECT_EQ(tap.multiplier(), 1.0f);
}

TEST(TapSpeedTest, TapsNeverPushAboveTheMaximumOnceAFrameHasPassed) {
    TapSpeed tap;
    for (int i = 0; i < 10; ++i) {
        tap.Tap();
    }
    // Tap() knows no maximum; Decay() applies the one it is given. The result is exactly 3 because
    // the cap comes after the frame's fall; the other order would leave 2.9965.
    tap.Decay(3.0f);
    EXPECT_EQ(tap.multiplier(), 3.0f);
}

TEST(TapSpeedTest, BoostStopsAtTheTopSpeed) {
    auto boost = Dunmere::BoostSpeedOnTap(5.0f, 1.75f, 11.15f, 1.0f);
    ASSERT_TRUE(boost.has_value());
    EXPECT_FLOAT_EQ(boost->speed, 8.75f);
    EXPECT_FLOAT_EQ(boost->animationRatio, 8.75f / 11.15f * 4.0f);
    // 10 × 1.2 = 12 exceeds 11.15, which gives no value rather than a speed cut to the maximum.
    EXPECT_FALSE(Dunmere::BoostSpeedOnTap(10.0f, 1.2f, 11.15f, 1.0f).has_value());

    // 5 × 1.5 × 1.5 = 11.25, with an acceleration of four times that. No top speed is passed in,
    // so the result may exceed 11.15.
    const auto walk = Dunmere::WorkerWalkSpeed(1.5f, 1.0f, 5.0f, 1.5f);
    EXPECT_FLOAT_EQ(walk.speed, 11.25f);
    EXPECT_FLOAT_EQ(walk.acceleration, 45.0f);
}

TEST(TouchTapDetectorTest, OnlyAStillSingleFingerOffTheInterfaceTaps) {
    struct Frame {
        int touches;
        bool overUi;
        Phase phase;
        glm::vec2 delta;
    };
    // Path length is not summed: two moves of 0.02 still tap, one of 0.03 does not. The cancelled
    // case begins like the still one, so a tap cannot be reported at Began.
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        bool taps;
    } cases[] = {
        {"still", {{1, false, Phase::Began, {}}, {1, false, Phase::Ended, {}}}, true},
        {"small moves",
         {{1, false, Phase::Began, {}},
          {1, false, Phase::Moved, {0.02f, 0.0f}},
          {1, false, Phase::Moved, {0.0f, 0.02f}},
          {1, false, Phase::Ended, {}}},
         true},
        {"one big move",
         {{1, false, Phase::Began, {}},
          {1, false, Phase::Moved, {0.03f, 0.0f}},
          {1, false, Phase::Ended, {}}},
         false},
        {"two fingers", {{2, false, Phase::Began, {}}, {2, false, Phase::Ended, {}}}, false},
        {"over the interface", {{1, true, Phase::Began, {}}, {1, true, Phase::Ended, {}}}, false},
        {"cancelled", {{1, false, Phase::Began, {}}, {1, false, Phase::Canceled, {}}}, false},
    };
    for (const Case& c : cases) {
        TouchTapDetector detector;
        bool tapped = false;
        for (const Frame& frame : c.frames) {
            if (auto at = detector.Feed(frame.touches, frame.overUi, frame.phase, frame.delta,
                                        {40.0f, 80.0f})) {
                tapped = true;
                EXPECT_EQ(*at, glm::vec2(40.0f, 80.0f)) << c.name;
            }
        }
        EXPECT_EQ(tapped, c.taps) << c.name;
    }
}

}  // namespace
