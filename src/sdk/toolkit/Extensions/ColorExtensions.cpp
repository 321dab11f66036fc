#include "sdk/toolkit/Extensions/ColorExtensions.h"

#include <cmath>

namespace ColorExtensions {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[index] and moves index past it.
char32_t NextCodePoint(std::string_view text, std::size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    int length = 0;
    char32_t point = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++index;
        return kReplacement;
    }
    if (index + static_cast<std::size_t>(length) > text.size()) {
        ++index;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[index + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++index;
            return kReplacement;
        }
        point = (point << 6) | (next & 0x3F);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        ++index;
        return kReplacement;
    }
    index += static_cast<std::size_t>(length);
    return point;
}

}  // namespace

Engine::Color WithAlpha(const Engine::Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

std::int32_t GetHashCode(std::string_view text) {
    std::uint32_t hash = 0;
    const auto add = [&hash](std::uint32_t unit) { hash = hash * 31u + unit; };
    for (std::size_t index = 0; index < text.size();) {
        const char32_t point = NextCodePoint(text, index);
        if (point >= 0x10000) {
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
        hue += 0.1388889f;
        if (hue > 1.0f) {
            hue -= 1.0f;
        }
    }
    return HSVToRGB(hue, saturation, brightness);
}

}  // namespace ColorExtensions
