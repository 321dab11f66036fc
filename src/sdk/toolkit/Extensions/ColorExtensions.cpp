/*
 * Builds colours with a new alpha, from hue, saturation and value, and from text. For text, the
 * code points are hashed as UTF-16 units, the hash is scaled to a hue, and HSVToRGB turns that
 * into the colour, so a change to the hash shifts the colours derived from text.
 */
#include "sdk/toolkit/Extensions/ColorExtensions.h"

#include <cmath>

#include "platform/engine/util/Utf8.h"

namespace ColorExtensions {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[index] and moves index past it; a byte that starts no valid
// sequence reads as the replacement character.
char32_t NextCodePoint(std::string_view text, std::size_t& index) {
    const auto [point, length] = Engine::DecodeUtf8(text, index);
    if (length == 0) {
        // Moving on by one byte keeps the loop in GetHashCode from stalling here.
        ++index;
        return kReplacement;
    }
    index += length;
    return point;
}

}  // namespace

Engine::Color WithAlpha(const Engine::Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

std::int32_t GetHashCode(std::string_view text) {
    // Unsigned, because the hash must wrap and signed overflow is undefined.
    std::uint32_t hash = 0;
    const auto add = [&hash](std::uint32_t unit) { hash = hash * 31u + unit; };
    for (std::size_t index = 0; index < text.size();) {
        const char32_t point = NextCodePoint(text, index);
        if (point >= 0x10000) {
            // Above U+FFFF a code point takes two units: U+1F600 gives offset 0xF600, hence 0xD83D
            // and 0xDE00.
            const char32_t offset = point - 0x10000;
            add(0xD800u + static_cast<std::uint32_t>(offset >> 10));
            add(0xDC00u + static_cast<std::uint32_t>(offset & 0x3FF));
        } else {
            add(static_cast<std::uint32_t>(point));
        }
    }
    return static_cast<std::int32_t>(hash);
}

Engine::Color HSVToRGB(float hue, float saturation, float value) {
    if (saturation <= 0.0f) {
        return {value, value, value, 1.0f};
    }
    const float scaled = hue * 6.0f;
    const float sextant = std::floor(scaled);
    const float fraction = scaled - sextant;
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * fraction);
    const float t = value * (1.0f - saturation * (1.0f - fraction));
    // The remainder folds a hue of 1 back to 0: sextant 6 becomes case 0 with fraction 0, the same
    // colour as hue 0.
    switch (static_cast<int>(sextant) % 6) {
        case 0:
            return {value, t, p, 1.0f};
        case 1:
            return {q, value, p, 1.0f};
        case 2:
            return {p, value, t, 1.0f};
        case 3:
            return {p, q, value, 1.0f};
        case 4:
            return {t, p, value, 1.0f};
        default:
            return {value, p, q, 1.0f};
    }
}

Engine::Color GetUniqueColor(std::string_view text, float saturation, float brightness) {
    const auto unsignedHash = static_cast<std::uint32_t>(GetHashCode(text));
    auto hue = static_cast<float>(static_cast<double>(unsignedHash) / 4294967296.0);
    // Hues from 220 to 270 degrees are skipped.
    if (hue >= 0.6111111f) {
        // Adds 50 degrees and wraps: 0.7 becomes about 0.839 (302 degrees), 0.9 about 0.039 (14
        // degrees).
        hue += 0.1388889f;
        if (hue > 1.0f) {
            hue -= 1.0f;
        }
    }
    return HSVToRGB(hue, saturation, brightness);
}

}  // namespace ColorExtensions
