#pragma once
// Small scalar helpers the game's code uses everywhere: clamped interpolation, clamping and
// smoothing.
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

// Critically damped smoothing of current toward target over about smoothTime seconds, keeping its
// velocity between calls; never overshoots (past the target it stops there, at rest).
[[nodiscard]] inline float SmoothDamp(float current, float target, float& velocity,
                                      float smoothTime, float deltaTime) {
    const float s = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / s;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float output = target + (change + temp) * k;
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace Engine::Mathf
