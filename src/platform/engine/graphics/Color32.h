#pragma once
// A colour of four 8-bit channels, the pixel format of textures in memory.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/ui/Color.h"

namespace Engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}

    // Channels clamped to 0..1 and rounded to the nearest step.
    [[nodiscard]] static Color32 From(const Color& color) {
        return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    }
    [[nodiscard]] Color ToColor() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;

  private:
    static std::uint8_t Channel(float value) {
        if (!(value > 0.0f)) {
            return 0;  // also NaN
        }
        return static_cast<std::uint8_t>(std::lround(std::min(value, 1.0f) * 255.0f));
    }
};

}  // namespace Engine

static_assert(sizeof(Engine::Color32) == 4, "textures hand their pixels to the codec as bytes");
