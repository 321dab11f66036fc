/*
 * Holds a colour as four plain floats and converts it to and from JSON through the FieldTraits
 * specialisation. Reading accepts three or four numbers and reports other shapes through the
 * context with the path of the offending value. Writing puts out all four channels, so a colour
 * read from three numbers is written back with its alpha spelled out. Channels are not clamped in
 * either direction.
 */
#pragma once
// A colour: red, green, blue and alpha as floats, 0..1 for ordinary colours (brighter values are
// kept as they are). Authored files write it as [r, g, b, a], or [r, g, b] for an opaque colour.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/FieldTraits.h"

namespace Engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Gives transparent black, whereas the constructor from three channels gives an opaque colour.
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    [[nodiscard]] static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // Compares the channels exactly, with no tolerance, so colours reached by different arithmetic
    // may differ.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

template <>
struct FieldTraits<Color> : PlainCopy<Color> {
    static void Read(const nlohmann::json& node, Color& value, ReadContext& context,
                     const std::string& path) {
        if (!node.is_array() || (node.size() != 3 && node.size() != 4)) {
            context.Fail(path, "expected a colour [r, g, b, a] or [r, g, b], found " +
                                   (node.is_array() ? "an array of " + std::to_string(node.size())
                                                    : JsonKindName(node)));
        }
        // Alpha starts at 1 because a three-number array never writes channels[3]: [1, 0.5, 0]
        // becomes (1, 0.5, 0, 1).
        float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i < node.size(); ++i) {
            // Integers pass this test as well as fractions; the path gains the index, so a bad
            // green is reported at "/1".
            if (!node[i].is_number()) {
                context.Fail(path + "/" + std::to_string(i),
                             "expected a number, found " + JsonKindName(node[i]));
            }
            channels[i] = node[i].get<float>();
        }
        value = Color(channels[0], channels[1], channels[2], channels[3]);
    }
    static nlohmann::json Write(const Color& value, WriteContext&) {
        return nlohmann::json::array({value.r, value.g, value.b, value.a});
    }
};

}  // namespace Engine
