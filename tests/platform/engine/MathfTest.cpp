#include <gtest/gtest.h>

#include "platform/engine/Mathf.h"

namespace {

namespace Mathf = Engine::Mathf;

TEST(MathfTest, InterpolationAndClampingStayInRange) {
    struct Case {
        float got;
        float expected;
    };
    const Case cases[] = {
        {Mathf::Lerp(10, 20, 0.25f), 12.5f},
        {Mathf::Lerp(10, 20, 1.5f), 20},
        {Mathf::Lerp(10, 20, -1), 10},
        {Mathf::LerpUnclamped(10, 20, 1.5f), 25},
        {Mathf::Lerp(20, 10, 0.5f), 15},
        {Mathf::InverseLerp(10, 20, 12.5f), 0.25f},
        {Mathf::InverseLerp(10, 20, 30), 1},
        {Mathf::InverseLerp(20, 10, 12), 0.8f},
        {Mathf::InverseLerp(5, 5, 7), 0},
        {Mathf::Clamp(7.0f, 0.0f, 5.0f), 5},
        {Mathf::Clamp(-7.0f, 0.0f, 5.0f), 0},
        {Mathf::Clamp01(0.4f), 0.4f},
        {Mathf::Clamp01(3), 1},
        {Mathf::MoveTowards(0, 10, 3), 3},
        {Mathf::MoveTowards(9, 10, 3), 10},
        {Mathf::MoveTowards(10, 0, 4), 6},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.got, c.expected);
    }
    EXPECT_EQ(Mathf::Clamp(12, 0, 10), 10);
}

TEST(MathfTest, SmoothDampFollowsTheDampedStepAndNeverOvershoots) {
    // One step by hand: omega 2, x 0.2, k = 1 / 1.22108.
    float velocity = 0.0f;
    const float first = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f);
    EXPECT_NEAR(first, 1.0f - 1.2f / 1.22108f, 1e-6f);
    EXPECT_NEAR(velocity, 0.4f / 1.22108f, 1e-6f);

    // A velocity that would carry it past the target stops there, at rest.
    velocity = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    // A smooth time of 0 counts as 0.0001: all but there in one frame.
    velocity = 0.0f;
    EXPECT_NEAR(Mathf::SmoothDamp(3.0f, -2.0f, velocity, 0.0f, 0.016f), -2.0f, 1e-3f);

    // Downward as upward: monotonic, never past the target.
    float value = 10.0f;
    velocity = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        const float next = Mathf::SmoothDamp(value, 4.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(next, value);
        ASSERT_GE(next, 4.0f);
        value = next;
    }
    EXPECT_NEAR(value, 4.0f, 1e-3f);
}

}  // namespace
