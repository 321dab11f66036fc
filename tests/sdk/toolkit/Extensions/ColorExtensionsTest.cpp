/*
 * Checks a text hash, the colours derived from text, and alpha replacement. HueOf converts a
 * colour back to degrees, which lets one test look for a forbidden hue range over thousands of
 * generated texts.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/toolkit/Extensions/ColorExtensions.h"

namespace {

// The hue in degrees of an RGB colour.
float HueOf(const Engine::Color& c) {
    const float high = std::max({c.r, c.g, c.b});
    const float low = std::min({c.r, c.g, c.b});
    const float range = high - low;
    // A grey has no hue, and going on would divide by zero.
    if (range <= 0.0f) {
        return 0.0f;
    }
    float hue = 0.0f;
    if (high == c.r) {
        hue = std::fmod((c.g - c.b) / range, 6.0f);
    } else if (high == c.g) {
        hue = (c.b - c.r) / range + 2.0f;
    } else {
        hue = (c.r - c.g) / range + 4.0f;
    }
    hue *= 60.0f;
    // With red highest and blue above green the angle is negative: (1, 0, 0.5) gives -30, which
    // becomes 330.
    return hue < 0.0f ? hue + 360.0f : hue;
}

TEST(ColorExtensionsTest, HashRunsOverUtf16UnitsAndWraps) {
    struct Case {
        std::string text;
        std::int32_t hash;
    };
    // Each UTF-16 unit is added to 31 times the hash so far, so "ab" gives 3105. The result is
    // kept in 32 bits and can turn negative.
    for (const Case& c : std::vector<Case>{
             {"", 0},
             {"a", 97},
             {"ab", 97 * 31 + 98},
             {"hello", 99162322},
             {"The quick brown fox jumps over the lazy dog", static_cast<std::int32_t>(-609428141)},
             {"\xC3\xA9", 0xE9},                          // é: one unit
             {"\xF0\x9F\x98\x80", 0xD83D * 31 + 0xDE00},  // 😀: a surrogate pair
             {"\xFF", 0xFFFD},                            // malformed byte
             {"\xE2\x82", 0xFFFD * 31 + 0xFFFD}}) {       // cut short
        EXPECT_EQ(ColorExtensions::GetHashCode(c.text), c.hash) << c.text;
    }
}

TEST(ColorExtensionsTest, UniqueColoursAreStableAndSkipTheBlueVioletHues) {
    const Engine::Color empty = ColorExtensions::GetUniqueColor("");  // hue 0, saturation 0.6
    EXPECT_FLOAT_EQ(empty.r, 1.0f);
    EXPECT_NEAR(empty.g, 0.4f, 1e-6f);
    EXPECT_NEAR(empty.b, 0.4f, 1e-6f);
    EXPECT_EQ(ColorExtensions::GetUniqueColor("digger"), ColorExtensions::GetUniqueColor("digger"));
    // Zero saturation removes the hue, so the text no longer matters.
    EXPECT_EQ(ColorExtensions::GetUniqueColor("x", 0.0f, 0.5f), Engine::Color(0.5f, 0.5f, 0.5f));

    int hues = 0;
    std::uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int letter = 0; letter < 12; ++letter) {  // long enough to spread the hashes
            // Unsigned overflow wraps by definition, so the texts repeat on each run. The top bits
            // are used because the low bits of such a generator cycle quickly.
            state = state * 1664525u + 1013904223u;
            text += static_cast<char>('a' + (state >> 24) % 26);
        }
        const float hue = HueOf(ColorExtensions::GetUniqueColor(text, 1.0f));
        // The half-degree margins leave room for rounding on the way to RGB and back.
        EXPECT_FALSE(hue > 220.5f && hue < 269.5f) << i << ": " << hue;
        hues += hue > 270.0f ? 1 : 0;
    }
    EXPECT_GT(hues, 0);  // the hues beyond the gap are still reached
}

TEST(ColorExtensionsTest, WithAlphaKeepsTheColour) {
    EXPECT_EQ(ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.25f),
              Engine::Color(0.1f, 0.2f, 0.3f, 0.25f));
}

}  // namespace
