/*
 * Pins the output of the random source for given seeds, and checks the bounds, edge cases and
 * rough uniformity of its draws. Local sources have fixed seeds, so a failing sequence comes up
 * again on the next run. One test steps the global functions beside a local source with the same
 * seed to show that they agree. The fixture resets the global source around each test, so draws in
 * one cannot shift those in another.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Engine::RandomSource;

class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Random::Reset(); }
    void TearDown() override { Engine::Random::Reset(); }
};

TEST_F(RandomTest, SequencesDependOnlyOnTheSeed) {
    // Pinned outputs: a change of generator or seeding would break saved level layouts.
    RandomSource zero(0);
    RandomSource answer(42);
    EXPECT_EQ(zero.NextUInt32(), 0xdec9045du);
    EXPECT_EQ(zero.NextUInt32(), 0x9a089d75u);
    EXPECT_EQ(answer.NextUInt32(), 0x69e85a2au);
    EXPECT_EQ(answer.NextUInt32(), 0xf843fad0u);

    RandomSource a(7);
    RandomSource b(7);
    RandomSource c(8);
    int differences = 0;
    // All three sources make the same calls in the same order. c draws a Value too, so that it
    // differs from a by its seed and not by its position in the sequence.
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(-1000, 1000);
        ASSERT_EQ(x, b.Range(-1000, 1000));
        differences += x != c.Range(-1000, 1000) ? 1 : 0;
        ASSERT_EQ(a.Value(), b.Value());
        (void)c.Value();
    }
    // The range holds 2000 values, so unrelated draws agree about once in 2000 times; 900 of 1000
    // leaves wide room.
    EXPECT_GT(differences, 900);

    // A copy continues the same sequence.
    RandomSource copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy.NextUInt32(), a.NextUInt32());
}

TEST_F(RandomTest, GlobalSourceFollowsInitStateAndReset) {
    // Taken straight after the fixture's Reset, to be compared with the draws after the later one.
    std::vector<int> fresh;
    for (int i = 0; i < 50; ++i) {
        fresh.push_back(Engine::Random::Range(0, 1000000));
    }
    Engine::Random::InitState(1234);
    RandomSource expected(1234);
    // Mixes the three kinds of draw, because a global function that used up more or less of the
    // sequence than its member counterpart would put the two out of step.
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(Engine::Random::Range(0, 1000000), expected.Range(0, 1000000));
        ASSERT_EQ(Engine::Random::value(), expected.Value());
        ASSERT_EQ(Engine::Random::Range(-2.f, 2.f), expected.Range(-2.f, 2.f));
    }
    Engine::Random::Reset();
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(Engine::Random::Range(0, 1000000), fresh[static_cast<std::size_t>(i)]);
    }
}

TEST_F(RandomTest, IntegerRangesStayInBounds) {
    struct Case {
        int min;
        int max;
    };
    // The widest case spans 2^32 - 1 values, so max - min would overflow an int. Ranges one wide,
    // such as {-1, 0}, can give only their minimum.
    const Case cases[] = {
        {0, 10}, {-5, 5},      {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 1}, {INT_MAX - 1, INT_MAX},
        {-1, 0}, {INT_MIN, 0}, {0, INT_MAX}};
    RandomSource source(99);
    for (const auto& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int x = source.Range(c.min, c.max);
            ASSERT_GE(x, c.min) << c.min << ".." << c.max;
            ASSERT_LT(x, c.max) << c.min << ".." << c.max;
        }
    }
    // An empty or reversed range gives its minimum.
    const Case degenerate[] = {{5, 5}, {7, 3}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}};
    for (const auto& c : degenerate) {
        EXPECT_EQ(source.Range(c.min, c.max), c.min) << c.min << ".." << c.max;
    }
    // Every value of a small range comes up, the top never.
    std::array<int, 4> seen{};
    for (int i = 0; i < 400; ++i) {
        const int x = source.Range(0, 3);
        // Checked before the value is used as an index.
        ASSERT_LT(x, 3);
        ++seen[static_cast<std::size_t>(x)];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    // The full range reaches both halves.
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100; ++i) {
        const int x = source.Range(INT_MIN, INT_MAX);
        negative = negative || x < 0;
        positive = positive || x > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, FloatRangesIncludeBothEnds) {
    struct Case {
        float min;
        float max;
    };
    // The width of -FLT_MAX to FLT_MAX is too large for a float, so a plain max - min would be
    // infinite.
    const Case cases[] = {{0.f, 1.f}, {-1.f, 1.f}, {-FLT_MAX, FLT_MAX}, {1e-30f, 1e30f},
                          {3.f, 1.f}, {2.f, 2.f},  {-0.5f, -0.25f}};
    RandomSource source(5);
    for (const auto& c : cases) {
        // Bounds may come in either order: {3, 1} draws between 1 and 3, whereas a reversed
        // integer range gives its first argument.
        const float low = std::fmin(c.min, c.max);
        const float high = std::fmax(c.min, c.max);
        for (int i = 0; i < 2000; ++i) {
            const float x = source.Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(x)) << c.min << ".." << c.max;
            ASSERT_GE(x, low) << c.min << ".." << c.max;
            ASSERT_LE(x, high) << c.min << ".." << c.max;
        }
    }
    EXPECT_EQ(source.Range(2.f, 2.f), 2.f);
    for (int i = 0; i < 2000; ++i) {
        const float v = source.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
}

TEST_F(RandomTest, DrawsAreRoughlyUniform) {
    RandomSource source(2024);
    constexpr int draws = 60000;

    // A span of 3 * 2^30 is where a plain modulo would favour the first third two to one.
    const int min = INT_MIN;
    const int max = 1 << 30;  // INT_MIN + 3 * 2^30
    std::array<int, 3> thirds{};
    for (int i = 0; i < draws; ++i) {
        // Widened before the subtraction, as the offset can reach 3 * 2^30 - 1, above INT_MAX. The
        // shift divides by 2^30: a draw of 0 has offset 2^31 and falls in third 2.
        const std::int64_t offset = static_cast<std::int64_t>(source.Range(min, max)) - min;
        ++thirds[static_cast<std::size_t>(offset >> 30)];
    }
    for (const int count : thirds) {
        // Expects 20000 in each third, within 2000. A plain modulo of 32 random bits would put
        // about 30000 in the first.
        EXPECT_NEAR(count, draws / 3, draws / 30);
    }

    std::array<int, 6> dice{};
    for (int i = 0; i < draws; ++i) {
        // The top is exclusive, so the draws are 1 to 6 and the indices 0 to 5.
        ++dice[static_cast<std::size_t>(source.Range(1, 7) - 1)];
    }
    for (const int count : dice) {
        EXPECT_NEAR(count, draws / 6, draws / 60);
    }

    std::array<int, 10> tenths{};
    for (int i = 0; i < draws; ++i) {
        const float v = source.Value();
        // Value may return 1 itself, which would give index 10; the limit puts it in the last
        // bucket.
        ++tenths[std::min<std::size_t>(static_cast<std::size_t>(v * 10.f), 9)];
    }
    for (const int count : tenths) {
        EXPECT_NEAR(count, draws / 10, draws / 100);
    }
}

}  // namespace
