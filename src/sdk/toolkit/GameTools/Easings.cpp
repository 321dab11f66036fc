/*
 * Maps a progress value p, meant to run from 0 to 1, to an eased value that starts at 0 and ends
 * at 1, up to float rounding. Interpolate picks a curve by its enumeration number from a constant
 * table; the curves can also be called directly. They hold no state and do not clamp p, so the
 * caller keeps it in range. Where an in-out curve is split at 0.5, both halves must give 0.5 there
 * or the motion jumps.
 */
#include "sdk/toolkit/GameTools/Easings.h"

#include <array>
#include <cmath>

namespace Vorlin::Services::GameTools {

namespace {

using Curve = float (*)(float);

// In the enumeration's order.
constexpr std::array<Curve, Easings::FunctionCount> kCurves{
    &Easings::Linear,
    &Easings::QuadraticEaseIn,
    &Easings::QuadraticEaseOut,
    &Easings::QuadraticEaseInOut,
    &Easings::CubicEaseIn,
    &Easings::CubicEaseOut,
    &Easings::CubicEaseInOut,
    &Easings::QuarticEaseIn,
    &Easings::QuarticEaseOut,
    &Easings::QuarticEaseInOut,
    &Easings::QuinticEaseIn,
    &Easings::QuinticEaseOut,
    &Easings::QuinticEaseInOut,
    &Easings::SineEaseIn,
    &Easings::SineEaseOut,
    &Easings::SineEaseInOut,
    &Easings::CircularEaseIn,
    &Easings::CircularEaseOut,
    &Easings::CircularEaseInOut,
    &Easings::ExponentialEaseIn,
    &Easings::ExponentialEaseOut,
    &Easings::ExponentialEaseInOut,
    &Easings::ElasticEaseIn,
    &Easings::ElasticEaseOut,
    &Easings::ElasticEaseInOut,
    &Easings::BackEaseIn,
    &Easings::BackEaseOut,
    &Easings::BackEaseInOut,
    &Easings::BounceEaseIn,
    &Easings::BounceEaseOut,
    &Easings::BounceEaseInOut,
};

constexpr float kPI = Easings::PI;
constexpr float kHALFPI = Easings::HALFPI;

}  // namespace

// The enumerator's number is the table index, so a new function needs its table entry at the same
// position. A number outside the table returns p unchanged, as Linear does.
float Easings::Interpolate(float p, EasingFunctions function) {
    const auto index = static_cast<std::int32_t>(function);
    if (index < 0 || index >= FunctionCount) {
        return p;
    }
    return kCurves[static_cast<std::size_t>(index)](p);
}

float Easings::Linear(float p) {
    return p;
}

float Easings::QuadraticEaseIn(float p) {
    return p * p;
}

float Easings::QuadraticEaseOut(float p) {
    return -(p * (p - 2.0f));
}

float Easings::QuadraticEaseInOut(float p) {
    if (p < 0.5f) {
        return 2.0f * p * p;
    }
    // Mirrors the first half: p = 0.25 gives 0.125 above, and p = 0.75 gives 0.875 here.
    return (-2.0f * p * p) + (4.0f * p) - 1.0f;
}

float Easings::CubicEaseIn(float p) {
    return p * p * p;
}

float Easings::CubicEaseOut(float p) {
    const float f = p - 1.0f;
    return f * f * f + 1.0f;
}

float Easings::CubicEaseInOut(float p) {
    if (p < 0.5f) {
        return 4.0f * p * p * p;
    }
    // f runs from -1 at p = 0.5 to 0 at p = 1, so the result climbs from 0.5 to 1.
    const float f = (2.0f * p) - 2.0f;
    return 0.5f * f * f * f + 1.0f;
}

float Easings::QuarticEaseIn(float p) {
    return p * p * p * p;
}

float Easings::QuarticEaseOut(float p) {
    const float f = p - 1.0f;
    // The last factor is 1 - p rather than f because a fourth power would lose the minus sign; p =
    // 0.5 gives -0.125 * 0.5 + 1 = 0.9375.
    return f * f * f * (1.0f - p) + 1.0f;
}

float Easings::QuarticEaseInOut(float p) {
    if (p < 0.5f) {
        return 8.0f * p * p * p * p;
    }
    const float f = p - 1.0f;
    return -8.0f * f * f * f * f + 1.0f;
}

float Easings::QuinticEaseIn(float p) {
    return p * p * p * p * p;
}

float Easings::QuinticEaseOut(float p) {
    const float f = p - 1.0f;
    return f * f * f * f * f + 1.0f;
}

float Easings::QuinticEaseInOut(float p) {
    if (p < 0.5f) {
        return 16.0f * p * p * p * p * p;
    }
    const float f = (2.0f * p) - 2.0f;
    return 0.5f * f * f * f * f * f + 1.0f;
}

float Easings::SineEaseIn(float p) {
    return std::sin((p - 1.0f) * kHALFPI) + 1.0f;
}

float Easings::SineEaseOut(float p) {
    return std::sin(p * kHALFPI);
}

float Easings::SineEaseInOut(float p) {
    return 0.5f * (1.0f - std::cos(p * kPI));
}

// Needs p within -1 to 1; beyond that the root is of a negative number and the result is NaN.
float Easings::CircularEaseIn(float p) {
    return 1.0f - std::sqrt(1.0f - (p * p));
}

float Easings::CircularEaseOut(float p) {
    return std::sqrt((2.0f - p) * p);
}

float Easings::CircularEaseInOut(float p) {
    if (p < 0.5f) {
        return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * (p * p)));
    }
    return 0.5f * (std::sqrt(-((2.0f * p) - 3.0f) * ((2.0f * p) - 1.0f)) + 1.0f);
}

float Easings::ExponentialEaseIn(float p) {
    // The power alone would give 2^-10, about 0.001, at p = 0, so the start is returned exactly.
    return p == 0.0f ? p : std::pow(2.0f, 10.0f * (p - 1.0f));
}

float Easings::ExponentialEaseOut(float p) {
    return p == 1.0f ? p : 1.0f - std::pow(2.0f, -10.0f * p);
}

float Easings::ExponentialEaseInOut(float p) {
    // Both ends are special cases because the powers only come close to 0 and 1.
    if (p == 0.0f || p == 1.0f) {
        return p;
    }
    if (p < 0.5f) {
        return 0.5f * std::pow(2.0f, (20.0f * p) - 10.0f);
    }
    return -0.5f * std::pow(2.0f, (-20.0f * p) + 10.0f) + 1.0f;
}

// The sine swings through 3.25 periods while the power grows from 2^-10 to 1, so the result passes
// below 0 on the way. It ends on 1 because sin(6.5 * pi) is 1.
float Easings::ElasticEaseIn(float p) {
    return std::sin(13.0f * kHALFPI * p) * std::pow(2.0f, 10.0f * (p - 1.0f));
}

float Easings::ElasticEaseOut(float p) {
    return std::sin(-13.0f * kHALFPI * (p + 1.0f)) * std::pow(2.0f, -10.0f * p) + 1.0f;
}

float Easings::ElasticEaseInOut(float p) {
    if (p < 0.5f) {
        return 0.5f * std::sin(13.0f * kHALFPI * (2.0f * p)) *
               std::pow(2.0f, 10.0f * ((2.0f * p) - 1.0f));
    }
    // At p = 0.5 the sine is -1 and the power 1, giving 0.5 * (-1 + 2) = 0.5, which joins the
    // first half.
    return 0.5f * (std::sin(-13.0f * kHALFPI * ((2.0f * p - 1.0f) + 1.0f)) *
                       std::pow(2.0f, -10.0f * (2.0f * p - 1.0f)) +
                   2.0f);
}

// Dips below 0 before rising: p = 0.5 gives 0.125 - 0.5 = -0.375. Callers must accept values
// outside 0 to 1; BackEaseOut overshoots to 1.375 at the same point.
float Easings::BackEaseIn(float p) {
    return p * p * p - p * std::sin(p * kPI);
}

float Easings::BackEaseOut(float p) {
    const float f = 1.0f - p;
    return 1.0f - (f * f * f - f * std::sin(f * kPI));
}

float Easings::BackEaseInOut(float p) {
    if (p < 0.5f) {
        const float f = 2.0f * p;
        return 0.5f * (f * f * f - f * std::sin(f * kPI));
    }
    const float f = 1.0f - (2.0f * p - 1.0f);
    return 0.5f * (1.0f - (f * f * f - f * std::sin(f * kPI))) + 0.5f;
}

float Easings::BounceEaseIn(float p) {
    return 1.0f - BounceEaseOut(1.0f - p);
}

// Four parabolas that meet at height 1, at p = 4/11, 8/11 and 9/10. Limits and coefficients belong
// together: changing one alone breaks the join. The second arc falls to 0.7 at p = 6/11 before
// rising again.
float Easings::BounceEaseOut(float p) {
    if (p < 4.0f / 11.0f) {
        return (121.0f * p * p) / 16.0f;
    }
    if (p < 8.0f / 11.0f) {
        return (363.0f / 40.0f * p * p) - (99.0f / 10.0f * p) + 17.0f / 5.0f;
    }
    if (p < 9.0f / 10.0f) {
        return (4356.0f / 361.0f * p * p) - (35442.0f / 1805.0f * p) + 16061.0f / 1805.0f;
    }
    return (54.0f / 5.0f * p * p) - (513.0f / 25.0f * p) + 268.0f / 25.0f;
}

float Easings::BounceEaseInOut(float p) {
    if (p < 0.5f) {
        return 0.5f * BounceEaseIn(p * 2.0f);
    }
    return 0.5f * BounceEaseOut(p * 2.0f - 1.0f) + 0.5f;
}

}  // namespace Vorlin::Services::GameTools
