#pragma once
// Small scalar helpers the game's code uses everywhere: clamped interpolation and clamping.
#include <algorithm>
#include <cmath>

namespace Engine::Mathf {

[[nodiscard]] constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
[[nodiscard]] constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
[[nodiscard]] constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
// From a toward b by t, with t clamped to 0..1.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where value lies between a and b, clamped to 0..1; 0 when a equals b.
[[nodiscard]] constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}
// From current toward target by at most maxDelta, never past it.
[[nodiscard]] inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace Engine::Mathf
