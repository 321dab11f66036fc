/*
 * Declares a set of stateless float-to-float curves, a selector that picks one by enumeration
 * value, and the table of enumerator names that the engine reads through Engine::EnumNames. A
 * caller either names a curve directly or passes a value to Interpolate, as the frame-by-frame
 * counts in ValueExtension.cpp do. No objects and no shared state are involved, so calls need no
 * particular order. The enumeration, FunctionCount, the curve declarations and the name list are
 * kept in step by hand, so a new curve has to be entered in each of them.
 */
#pragma once
// Easings: the standard set of 31 easing curves, chosen by an enumeration. p is the progress from
// 0 to 1 (not clamped); every curve starts at 0 and ends at 1. Linear and values outside the
// enumeration give p itself.
//
//   const float eased = Easings::Interpolate(0.5f, Easings::EasingFunctions::QuadraticEaseIn);
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace Vorlin::Services::GameTools {

class Easings {
  public:
    // The values run from 0 to 30 without gaps. After Linear they come in threes, In, Out and
    // InOut, so (value - 1) / 3 gives the family and (value - 1) % 3 the variant: 17 gives family
    // 5, the circular one, and variant 1, Out. The underlying type is fixed, so a cast from any
    // 32-bit integer is well defined even when it matches no enumerator.
    enum class EasingFunctions : std::int32_t {
        Linear = 0,
        QuadraticEaseIn = 1,
        QuadraticEaseOut = 2,
        QuadraticEaseInOut = 3,
        CubicEaseIn = 4,
        CubicEaseOut = 5,
        CubicEaseInOut = 6,
        QuarticEaseIn = 7,
        QuarticEaseOut = 8,
        QuarticEaseInOut = 9,
        QuinticEaseIn = 10,
        QuinticEaseOut = 11,
        QuinticEaseInOut = 12,
        SineEaseIn = 13,
        SineEaseOut = 14,
        SineEaseInOut = 15,
        CircularEaseIn = 16,
        CircularEaseOut = 17,
        CircularEaseInOut = 18,
        ExponentialEaseIn = 19,
        ExponentialEaseOut = 20,
        ExponentialEaseInOut = 21,
        ElasticEaseIn = 22,
        ElasticEaseOut = 23,
        ElasticEaseInOut = 24,
        BackEaseIn = 25,
        BackEaseOut = 26,
        BackEaseInOut = 27,
        BounceEaseIn = 28,
        BounceEaseOut = 29,
        BounceEaseInOut = 30,
    };
    // One more than the last value, 30. This equals the number of curves only while the values
    // stay contiguous from 0, and nothing derives it from the enumeration, so it must be raised
    // with each addition.
    static constexpr int FunctionCount = 31;

    // Held in single precision, so that arithmetic with a float p stays in float.
    static constexpr float PI = 3.1415927f;
    // A quarter turn in radians: the sine climbs from 0 to 1 between 0 and this angle.
    static constexpr float HALFPI = 1.5707964f;

    // Everything here is static, so creating an instance is made a compile error.
    Easings() = delete;

    // The progress comes first and the curve second, the reverse of Interpolation::Interpolate,
    // which takes its type first. The result is a factor to scale a difference with, as in start +
    // factor * (target - start).
    [[nodiscard]] static float Interpolate(float p, EasingFunctions function);

    // This and the curves below share the signature float(float), so any of them can also be
    // passed as a plain function pointer.
    [[nodiscard]] static float Linear(float p);
    [[nodiscard]] static float QuadraticEaseIn(float p);
    [[nodiscard]] static float QuadraticEaseOut(float p);
    [[nodiscard]] static float QuadraticEaseInOut(float p);
    [[nodiscard]] static float CubicEaseIn(float p);
    [[nodiscard]] static float CubicEaseOut(float p);
    [[nodiscard]] static float CubicEaseInOut(float p);
    [[nodiscard]] static float QuarticEaseIn(float p);
    [[nodiscard]] static float QuarticEaseOut(float p);
    [[nodiscard]] static float QuarticEaseInOut(float p);
    [[nodiscard]] static float QuinticEaseIn(float p);
    [[nodiscard]] static float QuinticEaseOut(float p);
    [[nodiscard]] static float QuinticEaseInOut(float p);
    [[nodiscard]] static float SineEaseIn(float p);
    [[nodiscard]] static float SineEaseOut(float p);
    [[nodiscard]] static float SineEaseInOut(float p);
    [[nodiscard]] static float CircularEaseIn(float p);
    [[nodiscard]] static float CircularEaseOut(float p);
    [[nodiscard]] static float CircularEaseInOut(float p);
    [[nodiscard]] static float ExponentialEaseIn(float p);
    [[nodiscard]] static float ExponentialEaseOut(float p);
    [[nodiscard]] static float ExponentialEaseInOut(float p);
    // In the standard set the elastic curves swing outside 0 to 1 between their ends, so a value
    // scaled by them can pass beyond the start or the target for a while.
    [[nodiscard]] static float ElasticEaseIn(float p);
    [[nodiscard]] static float ElasticEaseOut(float p);
    [[nodiscard]] static float ElasticEaseInOut(float p);
    // The standard back curves also leave the range: the ease-in dips below 0 first, and the
    // ease-out rises above 1 before settling. Callers that need a bounded value must clamp the
    // result themselves.
    [[nodiscard]] static float BackEaseIn(float p);
    [[nodiscard]] static float BackEaseOut(float p);
    [[nodiscard]] static float BackEaseInOut(float p);
    [[nodiscard]] static float BounceEaseIn(float p);
    [[nodiscard]] static float BounceEaseOut(float p);
    [[nodiscard]] static float BounceEaseInOut(float p);
};

}  // namespace Vorlin::Services::GameTools

// By name in scene data, settings and log lines.
template <>
struct Engine::EnumNames<Vorlin::Services::GameTools::Easings::EasingFunctions> {
    // An explicit specialisation must be declared before anything would instantiate the general
    // template for this type. Keeping it beside the enumeration gives every includer of the type
    // the names as well.
    static constexpr bool defined = true;
    // Builds a new vector on each call. The names point to string literals, so they stay valid
    // after the vector is gone.
    static std::vector<
        std::pair<Vorlin::Services::GameTools::Easings::EasingFunctions, const char*>>
    Names() {
        // One pair per enumerator, in the order of the values. The compiler does not notice an
        // enumerator missing here, and changing a text changes the name that stored data has to
        // match.
        return {
            {Vorlin::Services::GameTools::Easings::EasingFunctions::Linear, "Linear"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::QuadraticEaseIn,
             "QuadraticEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::QuadraticEaseOut,
             "QuadraticEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::QuadraticEaseInOut,
             "QuadraticEaseInOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::CubicEaseIn, "CubicEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::CubicEaseOut, "CubicEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::CubicEaseInOut,
             "CubicEaseInOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::QuarticEaseIn, "QuarticEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::QuarticEaseOut,
             "QuarticEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::QuarticEaseInOut,
             "QuarticEaseInOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::QuinticEaseIn, "QuinticEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::QuinticEaseOut,
             "QuinticEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::QuinticEaseInOut,
             "QuinticEaseInOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::SineEaseIn, "SineEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::SineEaseOut, "SineEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::SineEaseInOut, "SineEaseInOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::CircularEaseIn,
             "CircularEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::CircularEaseOut,
             "CircularEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::CircularEaseInOut,
             "CircularEaseInOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::ExponentialEaseIn,
             "ExponentialEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::ExponentialEaseOut,
             "ExponentialEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::ExponentialEaseInOut,
             "ExponentialEaseInOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::ElasticEaseIn, "ElasticEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::ElasticEaseOut,
             "ElasticEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::ElasticEaseInOut,
             "ElasticEaseInOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::BackEaseIn, "BackEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::BackEaseOut, "BackEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::BackEaseInOut, "BackEaseInOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::BounceEaseIn, "BounceEaseIn"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::BounceEaseOut, "BounceEaseOut"},
            {Vorlin::Services::GameTools::Easings::EasingFunctions::BounceEaseInOut,
             "BounceEaseInOut"}};
    }
};
