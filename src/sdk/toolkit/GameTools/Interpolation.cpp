/*
 * Evaluates the curves and applies them over a duration. A type is range-checked, used as an index
 * into a constant table of function pointers, and the chosen curve is called with t; the overloads
 * taking a parameter struct first divide t by its duration. Several curves are built on others,
 * the swing-out family on one shared cubic. Nothing is stored between calls.
 */
#include "sdk/toolkit/GameTools/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorlin::Tools::Extensions {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// At t = 0, s is -1 and the terms cancel to 0; at t = 1, s is 0 and leaves 1. The curve first
// passes 1 at t = 1 / (rate + 1), so rate 2 crosses at 1/3 and reads 1.125 at t = 0.5.
float SwingCurve(float t, float rate) {
    const float s = t - 1.0f;
    return s * s * ((rate + 1.0f) * s + rate) + 1.0f;
}

}  // namespace

const std::array<Interpolation::Curve, Interpolation::TypeCount>& Interpolation::Interpolations() {
    // The position is the enumerator's value, so reordering either side silently selects other
    // curves.
    static constexpr std::array<Curve, TypeCount> table{
        &Interpolation::Lin,
        &Interpolation::Sin,
        &Interpolation::Cos,
        &Interpolation::Exp,
        &Interpolation::Smooth,
        &Interpolation::Smoother,
        &Interpolation::Boing,
        &Interpolation::Circle,
        &Interpolation::Swing,
        &Interpolation::SwingIn,
        static_cast<Curve>(&Interpolation::SwingOut),
        &Interpolation::BounceOut,
        &Interpolation::CircleOut,
        &Interpolation::Exp10Out,
        &Interpolation::Swing4Out,
        &Interpolation::SinOut,
        &Interpolation::Swing8Out,
        &Interpolation::Swing6Out,
    };
    return table;
}

float Interpolation::Interpolate(Type interpolationType, float t) {
    const auto index = static_cast<std::int32_t>(interpolationType);
    if (index < 0 || index >= TypeCount) {
        return t;
    }
    return Interpolations()[static_cast<std::size_t>(index)](t);
}

float Interpolation::Interpolate(const InterpolationParam& param, float t) {
    // Written as a negation so that a NaN duration also takes this branch and is never divided by.
    if (!(param.Duration > 0.0f)) {
        return Interpolate(param.Type, 1.0f);
    }
    return Interpolate(param.Type, t / param.Duration);
}

float Interpolation::Lerp(float t, float from, float to, const InterpolationParam& param) {
    if (!(param.Duration > 0.0f)) {
        return to;
    }
    // Clamping the factor flattens overshoot: SwingOut gives 1.125 halfway through, and the result
    // is then `to`.
    const float factor = std::clamp(Interpolate(param.Type, t / param.Duration), 0.0f, 1.0f);
    return from + (to - from) * factor;
}

float Interpolation::Lin(float t) {
    return t;
}

float Interpolation::Sin(float t) {
    return std::sin(kPi * t / 2.0f);
}

float Interpolation::SinOut(float t) {
    return Sin(t);
}

float Interpolation::Cos(float t) {
    return 1.0f - std::cos(kPi * t / 2.0f);
}

float Interpolation::Exp(float t) {
    return t * t;
}

float Interpolation::Smooth(float t) {
    return Cos(t);
}

float Interpolation::Smoother(float t) {
    return t * t * t * ((6.0f * t - 15.0f) * t + 10.0f);
}

float Interpolation::Boing(float t) {
    // Above 1 the base 1 - t of the power below would be negative, and a fractional exponent would
    // give NaN.
    t = std::clamp(t, 0.0f, 1.0f);
    return (t + std::sin(kPi * t * (2.5f * t * t * t + 0.2f)) * std::pow(1.0f - t, 2.2f)) *
           (1.0f + 1.2f * (1.0f - t));
}

// Two quarter arcs that meet at 0.5 when t is 0.5.
float Interpolation::Circle(float t) {
    if (t <= 0.5f) {
        const float u = 2.0f * t;
        return (1.0f - std::sqrt(1.0f - u * u)) / 2.0f;
    }
    const float a = 2.0f * (t - 1.0f);
    return (std::sqrt(1.0f - a * a) + 1.0f) / 2.0f;
}

float Interpolation::CircleOut(float t) {
    const float s = t - 1.0f;
    return std::sqrt(1.0f - s * s);
}

// Dips to -0.125 at t = 0.25, passes 0.5 halfway and reaches 1.125 at t = 0.75.
float Interpolation::Swing(float t) {
    if (t <= 0.5f) {
        const float u = 2.0f * t;
        return u * u * (4.0f * u - 3.0f) / 2.0f;
    }
    const float a = 2.0f * (t - 1.0f);
    return a * a * (4.0f * a + 3.0f) / 2.0f + 1.0f;
}

float Interpolation::SwingIn(float t) {
    return 1.0f - SwingOut(1.0f - t);
}

float Interpolation::SwingOut(float t) {
    return SwingCurve(t, 2.0f);
}

float Interpolation::SwingOut(float t, float rate) {
    return SwingCurve(t, rate);
}

float Interpolation::Swing4Out(float t) {
    return SwingCurve(t, 4.0f);
}

float Interpolation::Swing6Out(float t) {
    return SwingCurve(t, 6.0f);
}

float Interpolation::Swing8Out(float t) {
    return SwingCurve(t, 8.0f);
}

float Interpolation::BounceOut(float t) {
    if (t == 1.0f) {
        return 1.0f;
    }
    // Starting half a width in puts t = 0 at the bottom of the first parabola, where the result is
    // 0.
    float a = BouncesWidths[0] / 2.0f + t;
    for (std::size_t i = 0; i < BouncesWidths.size(); ++i) {
        const float w = BouncesWidths[i];
        if (a <= w) {
            const float u = a / w;
            // Each bounce is a parabola that is 1 at both edges and dips by its height in the
            // middle: t = 0.34 falls in the middle of the second and gives 1 - 0.26 = 0.74.
            return 1.0f - 4.0f * BouncesHeights[i] * u * (1.0f - u);
        }
        a -= w;
    }
    return 1.0f;
}

float Interpolation::Exp10Out(float t) {
    // Subtracting 2^-10 and scaling by about 1024/1023 makes the ends meet 0 and 1, which the bare
    // power would miss.
    return 1.0f - (std::pow(2.0f, -10.0f * t) - 1.0f / 1024.0f) * 1.0009775f;
}

}  // namespace Vorlin::Tools::Extensions
