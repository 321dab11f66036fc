#pragma once
// ColorExtensions: colours derived from other colours and from text. GetUniqueColor gives the same
// colour for the same text on every run and device, and never a hue between 220 and 270 degrees.
#include <cstdint>
#include <string_view>

#include "platform/engine/ui/Color.h"

namespace ColorExtensions {

[[nodiscard]] Engine::Color WithAlpha(const Engine::Color& color, float alpha);
// Text is UTF-8; its hash runs over its UTF-16 units.
[[nodiscard]] Engine::Color GetUniqueColor(std::string_view text, float saturation = 0.6f,
                                           float brightness = 1.0f);
// 0 for empty text; else hash = hash * 31 + unit over the UTF-16 units, wrapping at 32 bits.
// Malformed UTF-8 counts as U+FFFD, one per bad byte.
[[nodiscard]] std::int32_t GetHashCode(std::string_view text);
// Hue, saturation and value in 0..1 to an opaque colour.
[[nodiscard]] Engine::Color HSVToRGB(float hue, float saturation, float value);

}  // namespace ColorExtensions
