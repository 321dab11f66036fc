/*
 * Checks two sets of easing curves, Easings and Interpolation, which turn progress from 0 to 1
 * into an eased value. For both, a loop over the whole set checks the end points and that values
 * stay finite, and a table then pins single curves to known numbers. The last test covers Lerp,
 * which adds a duration and a start and end value to a curve.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "sdk/toolkit/GameTools/Easings.h"
#include "sdk/toolkit/GameTools/Interpolation.h"

namespace {

using Vorlin::Services::GameTools::Easings;
using Vorlin::Tools::Extensions::Interpolation;
using Function = Easings::EasingFunctions;

TEST(EasingsTest, EveryCurveRunsFromZeroToOne) {
    // The loop relies on the functions being numbered from 0 without gaps up to FunctionCount.
    for (int i = 0; i < Easings::FunctionCount; ++i) {
        SCOPED_TRACE(i);
        const auto function = static_cast<Function>(i);
        EXPECT_NEAR(Easings::Interpolate(0.0f, function), 0.0f, 1e-5f);
        EXPECT_NEAR(Easings::Interpolate(1.0f, function), 1.0f, 1e-5f);
        // The step is 1/32, exact in binary, so the loop lands on 1.0 itself and the end point is
        // included.
        for (float p = 0.0f; p <= 1.0f; p += 0.03125f) {
            // Curves built on roots or powers can give NaN from a slightly wrong argument, and
            // this catches it between the end points.
            EXPECT_TRUE(std::isfinite(Easings::Interpolate(p, function))) << p;
        }
    }
}

TEST(EasingsTest, KnownValuesOfTheCurves) {
    // The expected values can be worked out by hand. QuarticEaseInOut at 0.75 is 1 - 8 x 0.25^4 =
    // 0.96875, and BackEaseIn at 0.5 is 0.125 - 0.5 = -0.375. BounceEaseIn mirrors BounceEaseOut,
    // hence 0.28125 = 1 - 0.71875.
    const struct {
        Function function;
        float p;
        float value;
    } cases[] = {
        {Function::Linear, 0.3f, 0.3f},
        {static_cast<Function>(99), 0.3f, 0.3f},  // outside the set: p itself
        {static_cast<Function>(-1), 0.7f, 0.7f},
        {Function::QuadraticEaseIn, 0.5f, 0.25f},
        {Function::QuadraticEaseOut, 0.5f, 0.75f},
        {Function::QuadraticEaseInOut, 0.25f, 0.125f},
        {Function::CubicEaseIn, 0.5f, 0.125f},
        {Function::CubicEaseOut, 0.5f, 0.875f},
        {Function::QuarticEaseInOut, 0.75f, 0.96875f},
        {Function::QuinticEaseIn, 0.5f, 0.03125f},
        {Function::SineEaseInOut, 0.5f, 0.5f},
        {Function::SineEaseOut, 0.5f, 0.70710677f},
        {Function::CircularEaseOut, 0.5f, 0.8660254f},
        {Function::ExponentialEaseIn, 0.5f, 0.03125f},
        {Function::ExponentialEaseInOut, 0.5f, 0.5f},
        {Function::BackEaseIn, 0.5f, -0.375f},  // pulls back below 0 first
        {Function::BounceEaseOut, 4.0f / 11.0f, 1.0f},
        {Function::BounceEaseOut, 0.5f, 0.71875f},
        {Function::BounceEaseIn, 0.5f, 0.28125f},
        {Function::BounceEaseInOut, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.function)) + " at " + std::to_string(c.p));
        EXPECT_NEAR(Easings::Interpolate(c.p, c.function), c.value, 1e-5f);
    }
    // The elastic curves ring: above 1 after the start of their way out.
    EXPECT_GT(Easings::ElasticEaseOut(0.1f), 1.0f);
}

TEST(InterpolationTest, EveryTableCurveRunsFromZeroToOne) {
    for (int i = 0; i < Interpolation::TypeCount; ++i) {
        SCOPED_TRACE(i);
        const auto type = static_cast<Interpolation::Type>(i);
        // The start may miss 0 by up to 0.002 while the end must be much closer to 1, so callers
        // should not count on an exact 0. A number without a curve returns t and meets both
        // bounds.
        EXPECT_NEAR(Interpolation::Interpolate(type, 0.0f), 0.0f, 2e-3f);
        EXPECT_NEAR(Interpolation::Interpolate(type, 1.0f), 1.0f, 1e-5f);
        for (float t = 0.0f; t <= 1.0f; t += 0.03125f) {
            EXPECT_TRUE(std::isfinite(Interpolation::Interpolate(type, t))) << t;
        }
    }
}

TEST(InterpolationTest, KnownValuesOfTheTable) {
    using Type = Interpolation::Type;
    // Sin at 1/3 is the sine of 30 degrees and Cos at 2/3 is 1 minus the cosine of 60 degrees,
    // both 0.5. The swing-out rows differ only in strength: with 6 the sum is 0.25 x (7 x -0.5 +
    // 6) + 1 = 1.625, with 8 it is 1.875.
    const struct {
        Type type;
        float t;
        float value;
    } cases[] = {
        {Type::Lin, 0.4f, 0.4f},
        {static_cast<Type>(18), 0.4f, 0.4f},  // missing from the table: t itself
        {Type::Sin, 1.0f / 3.0f, 0.5f},
        {Type::Cos, 2.0f / 3.0f, 0.5f},
        {Type::Exp, 0.5f, 0.25f},
        {Type::Smoother, 0.5f, 0.5f},
        {Type::Circle, 0.5f, 0.5f},
        {Type::Swing, 0.5f, 0.5f},
        {Type::SwingOut, 0.5f, 1.125f},
        {Type::Swing4Out, 0.5f, 1.375f},  // (-0.5)^2 (5 x -0.5 + 4) + 1
        {Type::Swing6Out, 0.5f, 1.625f},
        {Type::Swing8Out, 0.5f, 1.875f},
        {Type::SwingIn, 0.5f, -0.125f},
        {Type::CircleOut, 0.5f, 0.8660254f},
        {Type::BounceOut, 0.0f, 0.0f},
        {Type::BounceOut, 0.17f, 1.0f},
        {Type::BounceOut, 0.34f, 0.74f},  // the middle of the first bounce dips by 0.26
        {Type::BounceOut, 0.9f, 1.0f},
        {Type::Exp10Out, 1.0f, 1.0f},
        {Type::Boing, 2.0f, 1.0f},  // the only curve that clamps its input
        {Type::Boing, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Interpolation::Interpolate(c.type, c.t), c.value, 1e-5f);
    }
    // The second argument is the strength, so Swing4Out is SwingOut with 4.
    EXPECT_FLOAT_EQ(Interpolation::SwingOut(0.5f, 4.0f), Interpolation::Swing4Out(0.5f));
    // Progress beyond 1 goes straight into the curve, so keeping it in range is up to the caller.
    EXPECT_GT(Interpolation::Interpolate(Type::Exp, 2.0f), 1.0f);  // no clamping
}

TEST(InterpolationTest, LerpStaysOnTheSegmentAndAnEmptyDurationIsOverAtOnce) {
    // A duration of 2 with a curve that overshoots: times from -1 to 3 test both the limits on
    // time and the holding of the result between 10 and 20.
    Interpolation::InterpolationParam swing{2.0f, Interpolation::Type::Swing};
    for (float t = -1.0f; t <= 3.0f; t += 0.125f) {
        const float value = Interpolation::Lerp(t, 10.0f, 20.0f, swing);
        EXPECT_GE(value, 10.0f) << t;
        EXPECT_LE(value, 20.0f) << t;
    }
    // One of two seconds is progress 0.5, where Swing gives 0.5, hence the midpoint.
    EXPECT_FLOAT_EQ(Interpolation::Lerp(1.0f, 10.0f, 20.0f, swing), 15.0f);
    // Pins the default duration and curve together: code that passes an empty parameter would
    // change its timing if either were altered.
    EXPECT_FLOAT_EQ(Interpolation::Interpolate(Interpolation::InterpolationParam{}, 0.05f), 0.25f);

    // A duration that is not positive counts as finished even at time 0, where dividing would give
    // 0 / 0. NaN is listed because it fails every ordered comparison, so a plain test for duration
    // <= 0 would let it through.
    for (const float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        const Interpolation::InterpolationParam none{duration, Interpolation::Type::Exp};
        EXPECT_FLOAT_EQ(Interpolation::Lerp(0.0f, 10.0f, 20.0f, none), 20.0f);
        EXPECT_FLOAT_EQ(Interpolation::Interpolate(none, 0.0f), 1.0f);
    }
}

}  // namespace
