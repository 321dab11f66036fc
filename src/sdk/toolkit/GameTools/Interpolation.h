#pragma once
// Interpolation: a table of 18 named curves with a duration parameter. Each curve maps an input
// t (0 to 1 over the duration; only Boing clamps it) to a factor that starts at 0 and ends at 1.
//
//   Interpolation::InterpolationParam param;                     // 0.1 s along Exp
//   const float x = Interpolation::Lerp(elapsed, 0.0f, 100.0f, param);
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace Vorlin::Tools::Extensions {

class Interpolation {
  public:
    enum class Type : std::int32_t {
        Lin = 0,
        Sin = 1,
        Cos = 2,
        Exp = 3,
        Smooth = 4,
        Smoother = 5,
        Boing = 6,
        Circle = 7,
        Swing = 8,
        SwingIn = 9,
        SwingOut = 10,
        BounceOut = 11,
        CircleOut = 12,
        Exp10Out = 13,
        Swing4Out = 14,
        SinOut = 15,
        Swing8Out = 16,
        Swing6Out = 17,
    };
    static constexpr int TypeCount = 18;

    // A curve over a duration (a plain value of settings and components).
    struct InterpolationParam {
        float Duration = 0.1f;
        Interpolation::Type Type = Interpolation::Type::Exp;
    };

    using Curve = float (*)(float);

    static constexpr std::array<float, 4> BouncesWidths{0.34f, 0.34f, 0.2f, 0.15f};
    static constexpr std::array<float, 4> BouncesHeights{1.0f, 0.26f, 0.11f, 0.03f};

    Interpolation() = delete;

    // The table from type to curve, in the enumeration's order.
    [[nodiscard]] static const std::array<Curve, TypeCount>& Interpolations();

    // The type's curve at t; t itself for a value outside the enumeration.
    [[nodiscard]] static float Interpolate(Type interpolationType, float t);
    // The curve at t / Duration; a duration of 0 or less is over at once (the curve at 1).
    [[nodiscard]] static float Interpolate(const InterpolationParam& param, float t);
    // From `from` to `to` by the curve's factor at t / Duration, clamped to [0, 1] (so never
    // outside the segment); `to` for a duration of 0 or less.
    [[nodiscard]] static float Lerp(float t, float from, float to, const InterpolationParam& param);

    [[nodiscard]] static float Lin(float t);
    [[nodiscard]] static float Sin(float t);
    [[nodiscard]] static float SinOut(float t);
    [[nodiscard]] static float Cos(float t);
    [[nodiscard]] static float Exp(float t);
    [[nodiscard]] static float Smooth(float t);
    [[nodiscard]] static float Smoother(float t);
    [[nodiscard]] static float Boing(float t);
    [[nodiscard]] static float Circle(float t);
    // The circular ease-out, sqrt(1 - (t - 1)^2): rises fast, lands flat on 1.
    [[nodiscard]] static float CircleOut(float t);
    [[nodiscard]] static float Swing(float t);
    // The mirror of SwingOut, 1 - SwingOut(1 - t): pulls back below 0, then rises to 1.
    [[nodiscard]] static float SwingIn(float t);
    [[nodiscard]] static float SwingOut(float t);
    // With s = t - 1: s^2 ((rate + 1) s + rate) + 1, overshooting more as the rate grows.
    [[nodiscard]] static float SwingOut(float t, float rate);
    [[nodiscard]] static float Swing4Out(float t);
    [[nodiscard]] static float Swing6Out(float t);
    [[nodiscard]] static float Swing8Out(float t);
    [[nodiscard]] static float BounceOut(float t);
    [[nodiscard]] static float Exp10Out(float t);
};

}  // namespace Vorlin::Tools::Extensions

// By name in scene data, settings and log lines.
template <>
struct Engine::EnumNames<Vorlin::Tools::Extensions::Interpolation::Type> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Vorlin::Tools::Extensions::Interpolation::Type, const char*>>
    Names() {
        return {{Vorlin::Tools::Extensions::Interpolation::Type::Lin, "Lin"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Sin, "Sin"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Cos, "Cos"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Exp, "Exp"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Smooth, "Smooth"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Smoother, "Smoother"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Boing, "Boing"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Circle, "Circle"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Swing, "Swing"},
                {Vorlin::Tools::Extensions::Interpolation::Type::SwingIn, "SwingIn"},
                {Vorlin::Tools::Extensions::Interpolation::Type::SwingOut, "SwingOut"},
                {Vorlin::Tools::Extensions::Interpolation::Type::BounceOut, "BounceOut"},
                {Vorlin::Tools::Extensions::Interpolation::Type::CircleOut, "CircleOut"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Exp10Out, "Exp10Out"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Swing4Out, "Swing4Out"},
                {Vorlin::Tools::Extensions::Interpolation::Type::SinOut, "SinOut"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Swing8Out, "Swing8Out"},
                {Vorlin::Tools::Extensions::Interpolation::Type::Swing6Out, "Swing6Out"}};
    }
};
