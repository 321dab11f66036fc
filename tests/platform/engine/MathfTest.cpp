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

}  // namespace
