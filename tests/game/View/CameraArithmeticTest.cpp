// The map camera's arithmetic on its own: zooms within their bounds and the ratio the labels
// scale by, a pan step against the drag within the bounds, its fade-out, and the flights' steps.
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "game/View/CameraArithmetic.h"

namespace {

using namespace Dunmere;

constexpr glm::vec2 kZoom{30.0f, 70.0f};

TEST(CameraArithmeticTest, AZoomMovesTheSizeByOffsetTimesSpeedWithinItsBounds) {
    struct Case {
        float size, offset, speed;
        std::optional<float> expected;
    } cases[] = {
        {45.0f, 1.0f, 5.0f, 40.0f},              // positive: in
        {45.0f, -10.0f, 0.5f, 50.0f},            // negative: out
        {45.0f, 100.0f, 0.1f, 35.0f},            // a flight's frame: 10 in
        {35.0f, 100.0f, 0.1f, 30.0f},            // stops at the minimum
        {45.0f, -100.0f, 0.5f, 70.0f},           // and at the maximum
        {45.0f, 0.000009f, 1e6f, std::nullopt},  // below 0.00001: nothing at all
        {45.0f, -0.000009f, 1e6f, std::nullopt},
        {45.0f, 0.00001f, 1e5f, 44.0f},  // from 0.00001 on it counts
        {45.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " by " << c.offset << " x " << c.speed);
        const auto size = ZoomedSize(c.size, c.offset, c.speed, kZoom);
        ASSERT_EQ(size.has_value(), c.expected.has_value());
        if (size) {
            EXPECT_NEAR(*size, *c.expected, 1e-3f);
        }
    }
    // Toward a size by a fraction, clamped: the camp flight's 70 and a size below the bounds.
    EXPECT_FLOAT_EQ(LerpedSize(50.0f, 70.0f, 0.1f, kZoom), 52.0f);
    EXPECT_FLOAT_EQ(LerpedSize(50.0f, 100.0f, 0.5f, kZoom), 70.0f);
    EXPECT_FLOAT_EQ(LerpedSize(50.0f, 0.0f, 0.5f, kZoom), 30.0f);
}

TEST(CameraArithmeticTest, TheZoomRatioIsOneFullyInAndTwoFullyOut) {
    EXPECT_FLOAT_EQ(ZoomRatio(30.0f, kZoom), 1.0f);
    EXPECT_FLOAT_EQ(ZoomRatio(45.0f, kZoom), 1.375f);
    EXPECT_FLOAT_EQ(ZoomRatio(70.0f, kZoom), 2.0f);
    EXPECT_FLOAT_EQ(ZoomRatio(40.0f, {40.0f, 40.0f}), 1.0f) << "empty bounds divide by nothing";
}

TEST(CameraArithmeticTest, APanMovesAgainstTheDragFasterZoomedOutAndStopsAtTheBounds) {
    const PanSettings settings{.panSpeed = 20.0f,
                               .zoomRatio = 1.0f,
                               .timeStep = 0.02f,
                               .boundsX = {-20.0f, 20.0f},
                               .boundsZ = {-110.0f, -30.0f}};
    const glm::vec3 start{0.0f, 113.0f, -75.0f};
    // A tenth of the screen to the right and up: 2 units back along x and z, 60 % of the way.
    const glm::vec3 moved = PanStep(start, {0.1f, 0.1f}, settings);
    EXPECT_NEAR(moved.x, -1.2f, 1e-5f);
    EXPECT_NEAR(moved.z, -76.2f, 1e-4f);
    EXPECT_EQ(moved.y, 113.0f);
    // Zoomed out (ratio 2) the reach doubles and the fraction (1.2) is held at the whole way.
    PanSettings out = settings;
    out.zoomRatio = 2.0f;
    EXPECT_NEAR(PanStep(start, {0.1f, 0.0f}, out).x, -4.0f, 1e-5f);
    // A pan past a bound stops on it; the height stays.
    const glm::vec3 far = PanStep({19.0f, 113.0f, -31.0f}, {-10.0f, -10.0f}, settings);
    EXPECT_EQ(far, glm::vec3(20.0f, 113.0f, -30.0f));
    const glm::vec3 low = PanStep({-19.0f, 50.0f, -109.0f}, {10.0f, 10.0f}, settings);
    EXPECT_EQ(low, glm::vec3(-20.0f, 50.0f, -110.0f));
    // Pixels to fractions of the screen; a screen without size is taken as one pixel.
    EXPECT_EQ(ScreenToViewportDelta({108.0f, -192.0f, 0.0f}, {1080, 1920}), glm::vec2(0.1f, -0.1f));
    EXPECT_EQ(ScreenToViewportDelta({3.0f, 4.0f, 0.0f}, {0, 0}), glm::vec2(3.0f, 4.0f));
}

TEST(CameraArithmeticTest, APanFadesAndAFlightClosesInByAFixedFractionUntilWithinATenth) {
    // The glide: 15 % less each 0.02 s physics step.
    EXPECT_NEAR(FadePanDelta({10.0f, -20.0f, 0.0f}, 0.02f).x, 8.5f, 1e-5f);
    EXPECT_NEAR(FadePanDelta({10.0f, -20.0f, 0.0f}, 0.02f).y, -17.0f, 1e-5f);
    // A new-point flight (factor 7.5) from 10 units away takes 22 frames to come within 0.1.
    glm::vec3 at{0.0f};
    const glm::vec3 target{6.0f, 0.0f, 8.0f};
    int frames = 0;
    while (!FlightArrived(at, target) && frames < 1000) {
        at = FlightStep(at, target, 0.02f, 7.5f);
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<int>(std::ceil(std::log(0.1 / 10.0) / std::log(0.85))));
    EXPECT_FALSE(FlightArrived({0.1f, 0.0f, 0.0f}, glm::vec3(0.0f))) << "0.1 is not below 0.1";
    // The artefact flight and the jump keep only the offset's x and z.
    EXPECT_EQ(ArtefactTarget({5.0f, 3.0f, 7.0f}, {1.0f, 40.0f, -75.0f}),
              glm::vec3(6.0f, 113.0f, -68.0f));
    EXPECT_FLOAT_EQ(PinchOffset({0, 0}, {300, 0}, {50, 0}, {250, 0}), 100.0f);
}

}  // namespace
