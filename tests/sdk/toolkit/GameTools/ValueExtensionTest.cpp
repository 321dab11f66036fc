/*
 * Checks counting over frames and the helpers for powers of two, rectangles, vectors, hex text and
 * images. A counting test starts a count, which reports nothing by itself, then runs frames with
 * Step and compares the values its callbacks collected. The fixture sets the frame length, so the
 * sampled progress is known exactly. The helper tests run no frames and call the static functions
 * directly; the random one also seeds the shared generator and resets it at the end.
 */
#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/graphics/Texture.h"
#include "sdk/toolkit/GameTools/ValueExtension.h"
#include "sdk/toolkit/Runtime/ExecutorTest.h"

namespace {

using Vorlin::Services::GameTools::Easings;
using Vorlin::Tools::Extensions::ValueExtension;

// Frames of a quarter second keep real time exact.
class ValueExtensionTest : public ToolkitTests::ExecutorTest {
  protected:
    // Four steps of 0.25 add up to exactly 1.0, so a one second count is sampled at 0, 0.25, 0.5,
    // 0.75 and 1 with no rounding error in the expected lists.
    void SetUp() override {
        ExecutorTest::SetUp();
        UseFrameStep(0.25);
    }
    std::vector<int> counts;
    // Is not reset within a test, so later expectations are running totals over several counts.
    int finished = 0;
};

TEST_F(ValueExtensionTest, AnIntegerCountReportsTheStartThenTruncatedStepsThenTheTarget) {
    ValueExtension::IncrementTo(
        0, 10, 1.0f, [this](int value) { counts.push_back(value); }, [this] { ++finished; });
    EXPECT_TRUE(counts.empty());  // nothing before the next frame pass
    // Five frames would do; the extra ones show that nothing is reported after the target and that
    // completion runs once.
    Step(8);
    EXPECT_EQ(counts, (std::vector<int>{0, 2, 5, 7, 10}));  // 7.5 truncated toward zero
    EXPECT_EQ(finished, 1);

    // Downwards along a curve: the product is truncated toward zero, not floored.
    counts.clear();
    // A null completion callback is accepted. At a quarter of the time the offset is -0.625, which
    // truncates to 0 before it is added and leaves 10; truncating the sum 9.375 instead would give
    // 9.
    ValueExtension::IncrementTo(
        10, 0, 1.0f, [this](int value) { counts.push_back(value); }, nullptr,
        Easings::EasingFunctions::QuadraticEaseIn);
    Step(8);
    // 10 - 10 x (0, 1/16, 1/4, 9/16) truncated: 10, 10 - 0 (0.625), 10 - 2, 10 - 5, then 0.
    EXPECT_EQ(counts, (std::vector<int>{10, 10, 8, 5, 0}));
}

TEST_F(ValueExtensionTest, CountsRunOnRealTimeAndAnEmptyDurationReportsOnlyTheTarget) {
    // With scaled time stopped, the count can advance only on unscaled time.
    Engine::Time::SetTimeScale(0.0f);
    std::vector<float> values;
    ValueExtension::IncrementTo(
        1.0f, 2.0f, 0.5f, [&values](float value) { values.push_back(value); },
        [this] { ++finished; });
    Step(5);
    EXPECT_EQ(values, (std::vector<float>{1.0f, 1.5f, 2.0f}));
    EXPECT_EQ(finished, 1);

    // Zero and negative durations skip the start value 3, yet completion still runs, which takes
    // the total from 1 to 3.
    for (const float duration : {0.0f, -2.0f}) {
        counts.clear();
        ValueExtension::IncrementTo(
            3, 9, duration, [this](int value) { counts.push_back(value); }, [this] { ++finished; });
        Step(3);
        EXPECT_EQ(counts, (std::vector<int>{9}));
    }
    EXPECT_EQ(finished, 3);
}

TEST_F(ValueExtensionTest, VectorsCountAlongAFloatFromZeroToOne) {
    std::vector<glm::vec2> flat;
    std::vector<glm::vec3> space;
    // Both counts run over the same frames. Halfway, (0, 4) to (2, 0) gives (1, 2), so components
    // move independently.
    ValueExtension::IncrementTo(glm::vec2(0.0f, 4.0f), glm::vec2(2.0f, 0.0f), 0.5f,
                                [&flat](glm::vec2 value) { flat.push_back(value); });
    ValueExtension::IncrementTo(glm::vec3(1.0f), glm::vec3(3.0f), 0.5f,
                                [&space](glm::vec3 value) { space.push_back(value); });
    Step(5);
    EXPECT_EQ(flat, (std::vector<glm::vec2>{{0.0f, 4.0f}, {1.0f, 2.0f}, {2.0f, 0.0f}}));
    EXPECT_EQ(space, (std::vector<glm::vec3>{glm::vec3(1.0f), glm::vec3(2.0f), glm::vec3(3.0f)}));
}

// The result is rounded up, not to the nearest power: 5 gives 8 although 4 is closer. Inputs below
// 1 give 1.
TEST(ValueExtensionHelpersTest, PowersOfTwoWithoutOverflow) {
    const struct {
        int i;
        int power;
    } cases[] = {{INT_MIN, 1},
                 {-3, 1},
                 {0, 1},
                 {1, 1},
                 {2, 2},
                 {5, 8},
                 {8, 8},
                 {1000, 1024},
                 {(1 << 30) - 1, 1 << 30},
                 {1 << 30, 1 << 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(ValueExtension::GetClosestPowerOf2(c.i), c.power);
    }
    // 1 << 30 is the largest power of two an int can hold, so a larger input has no valid result
    // and throws.
    EXPECT_THROW((void)ValueExtension::GetClosestPowerOf2((1 << 30) + 1), std::out_of_range);
    EXPECT_THROW((void)ValueExtension::GetClosestPowerOf2(INT_MAX), std::out_of_range);
}

TEST(ValueExtensionHelpersTest, RectanglesAndVectors) {
    EXPECT_EQ(ValueExtension::Rescaled(Engine::Rect(10, 20, 40, 80), 0.5f),
              Engine::Rect(20, 40, 20, 40));  // the centre (30, 60) stays
    // The padding applies to each side: the origin moves back by 5 and both sizes grow by 10.
    EXPECT_EQ(ValueExtension::WithPadding(Engine::Rect(10, 20, 40, 80), 5),
              Engine::Rect(5, 15, 50, 90));

    // Angles are in degrees and a positive one turns the x axis towards the y axis. The tolerance
    // absorbs the float error of sine and cosine.
    const glm::vec2 turned = ValueExtension::Rotate({1.0f, 0.0f}, 90.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    const glm::vec2 up = ValueExtension::DegreeToVector2(90.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    EXPECT_TRUE(ValueExtension::AlmostEqual(1.0f, 1.05f, 0.1f));
    EXPECT_FALSE(ValueExtension::AlmostEqual(1.0f, 1.5f, 0.5f));  // strictly below

    Engine::Random::InitState(3);
    for (int i = 0; i < 200; ++i) {
        // The results stay within 2 and 0.5 although the first argument is 100, so its components
        // are not added in. A negative bound works by its magnitude.
        const glm::vec2 v = ValueExtension::Random({100.0f, 100.0f}, -2.0f, 0.5f);
        EXPECT_LE(std::fabs(v.x), 2.0f);
        EXPECT_LE(std::fabs(v.y), 0.5f);
    }
    Engine::Random::Reset();
}

TEST(ValueExtensionHelpersTest, BytesFromDashedHex) {
    EXPECT_EQ(ValueExtension::ToByteArray("0A-FF"), (std::vector<std::uint8_t>{10, 255}));
    EXPECT_EQ(ValueExtension::ToByteArray("7"), (std::vector<std::uint8_t>{7}));
    EXPECT_TRUE(ValueExtension::ToByteArray("").empty());
    // A group must have one or two hex digits. Doubled, leading or trailing dashes leave an empty
    // group, and "1FF" has three digits.
    for (const char* bad : {"0A--FF", "0A-", "1FF", "zz", "0x1", "-0A"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)ValueExtension::ToByteArray(bad), std::invalid_argument);
    }
}

TEST(ValueExtensionHelpersTest, TexturesAndSpritesFromEncodedImages) {
    Engine::Texture2D image(4, 2);
    // The marked pixel sits in a corner, so an image flipped on decoding would fail the comparison
    // below.
    image.SetPixel(3, 1, Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    const auto png = image.EncodeToPNG();
    ASSERT_TRUE(png.has_value());

    const auto texture = ValueExtension::ToTexture2D(*png, 16, 16);
    EXPECT_EQ(texture->width(), 4);  // the image's own size wins
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->GetPixel(3, 1), Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));

    const auto sprite = ValueExtension::ToSprite(*png, 4, 2);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, 4, 2));
    EXPECT_EQ(sprite->normalizedPivot(), ValueExtension::centeredPivot);

    // Undecodable bytes neither throw nor give null: a texture of the requested width comes back.
    const auto blank = ValueExtension::ToTexture2D({1, 2, 3}, 8, 8);  // not an image
    EXPECT_EQ(blank->width(), 8);
}

}  // namespace
