#include "platform/engine/graphics/ImageEffectShaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "platform/engine/graphics/Material.h"

namespace Engine::ImageEffectShaders {
namespace {

std::size_t PixelCount(const ImageView& image) {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

void CopyInput(const ShaderPass& pass) {
    std::memcpy(pass.destination, pass.source.pixels, PixelCount(pass.source) * sizeof(Color32));
}

float Param(const ShaderPass& pass, const char* name) {
    const float value = pass.material->GetFloat(name);
    return std::isfinite(value) ? value : 0.0f;
}

glm::vec2 Param2(const ShaderPass& pass, const char* name) {
    const glm::vec4 value = pass.material->GetVector(name);
    return {std::isfinite(value.x) ? value.x : 0.0f, std::isfinite(value.y) ? value.y : 0.0f};
}

// v clamped to lo..hi; NaN gives lo.
inline float ClampCoordinate(float v, float lo, float hi) {
    return v > lo ? (v < hi ? v : hi) : lo;
}

// The source pixel nearest to (x, y) in pixels, clamped to the edges. (No std::floor: without
// SSE4.1 it is a library call, and the coordinates are clamped to be non-negative first.)
inline const Color32& SourceAt(const ImageView& source, float x, float y) {
    const int px = static_cast<int>(ClampCoordinate(x, 0.0f, static_cast<float>(source.width - 1)));
    const int py =
        static_cast<int>(ClampCoordinate(y, 0.0f, static_cast<float>(source.height - 1)));
    return source.At(px, py);
}

// The fraction of t in 0..1 (repeat); far-off or non-finite values give 0.
inline float Wrap01(float t) {
    if (!(t > -1.0e7f && t < 1.0e7f)) {
        return 0.0f;
    }
    const float f = t - static_cast<float>(static_cast<int>(t));
    return f < 0.0f ? f + 1.0f : f;
}

// The texel row or column of each output column or row: the nearest texel to
// (i + 0.5) / count x scale + offset, repeated outside 0..1.
std::vector<int> RepeatedTexels(int count, int texels, float scale, float offset) {
    std::vector<int> indices(static_cast<std::size_t>(count));
    const float step = 1.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) * step * scale + offset;
        indices[static_cast<std::size_t>(i)] =
            std::min(static_cast<int>(Wrap01(t) * static_cast<float>(texels)), texels - 1);
    }
    return indices;
}

// Sums of pixels by channel, two channels to a 32-bit word (each in 16 bits): up to 257 pixels.
// Works on byte positions, so it does not depend on the machine's byte order.
struct ChannelSums {
    std::uint32_t even = 0;  // bytes 0 and 2
    std::uint32_t odd = 0;   // bytes 1 and 3

    void Add(const Color32& c) {
        std::uint32_t word;
        std::memcpy(&word, &c, sizeof word);
        even += word & 0x00FF00FFu;
        odd += (word >> 8) & 0x00FF00FFu;
    }
    // The mean of eight added pixels.
    [[nodiscard]] Color32 MeanOfEight() const {
        const std::uint32_t word = ((even >> 3) & 0x00FF00FFu) | (((odd >> 3) & 0x00FF00FFu) << 8);
        unsigned char bytes[4];
        std::memcpy(bytes, &word, sizeof bytes);
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
};

// sin(pi t) for t in 0..1, within 0.002 (Bhaskara's rational form).
inline float SinPi01(float t) {
    const float q = t * (1.0f - t);
    return 16.0f * q / (5.0f - 4.0f * q);
}

}  // namespace

std::vector<std::pair<std::string, Shader::Program>> Programs() {
    return {{"Effects/DirectionalBlur", DirectionalBlur},
            {"Effects/Deform", Deform},
            {"Effects/ShockWave", ShockWave},
            {"Effects/Dissolve", Dissolve}};
}

void DirectionalBlur(const ShaderPass& pass) {
    const ImageView& source = pass.source;
    // Beyond a million pixels every streak spans the picture anyway.
    const float length = std::min(Param(pass, "_Progress"), 1.0e6f);
    if (!(length > 0.0f)) {
        CopyInput(pass);
        return;
    }
    const glm::vec2 centre = Param2(pass, "_Center");
    const float cx = ClampCoordinate(centre.x, -1.0e4f, 1.0e4f) * static_cast<float>(source.width);
    const float cy = ClampCoordinate(centre.y, -1.0e4f, 1.0e4f) * static_cast<float>(source.height);
    const float diagonal =
        std::hypot(static_cast<float>(source.width), static_cast<float>(source.height));
    constexpr int kTaps = 8;  // MeanOfEight
    // The streak is length x distance / diagonal pixels long, pointing back toward the centre:
    // tap i samples at p - d x (i x perTap), the same fraction of d for every pixel. Pixels whose
    // streak is under half a pixel are copied.
    const float perTap = length / diagonal / static_cast<float>(kTaps - 1);
    const float still = 0.5f * diagonal / length;
    const float stillSquared = still * still;
    // Along a row the sample positions move linearly with x: walk them in 16.16 fixed point.
    constexpr double kOne = 65536.0;
    const auto fixedOf = [](double v) { return static_cast<std::int64_t>(std::floor(v * kOne)); };
    // A margin for the walk's rounding, well under a pixel.
    const std::int64_t low = static_cast<std::int64_t>(kOne / 64);
    const std::int64_t highX = static_cast<std::int64_t>(source.width) * 65536 - low;
    const std::int64_t highY = static_cast<std::int64_t>(source.height) * 65536 - low;
    const std::int64_t stepPerX = fixedOf(perTap);  // how much a tap's step grows per pixel
    const Color32* pixels = source.pixels;
    const auto stride = static_cast<std::size_t>(source.width);
    Color32* out = pass.destination;
    for (int y = 0; y < source.height; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float dy = py - cy;
        const float dySquared = dy * dy;
        const std::int64_t fy0 = fixedOf(py);
        const std::int64_t sy = fixedOf(static_cast<double>(dy) * perTap);
        const std::int64_t lastY = fy0 - sy * (kTaps - 1);
        const bool rowInside = lastY >= low && lastY < highY;
        float dx = 0.5f - cx;
        std::int64_t fx0 = fixedOf(0.5);
        std::int64_t sx = fixedOf(static_cast<double>(dx) * perTap);
        for (int x = 0; x < source.width; ++x, ++out, dx += 1.0f, fx0 += 65536, sx += stepPerX) {
            if (dx * dx + dySquared < stillSquared) {
                *out = source.At(x, y);
                continue;
            }
            ChannelSums sums;
            const std::int64_t lastX = fx0 - sx * (kTaps - 1);
            if (rowInside && lastX >= low && lastX < highX) {
                // The whole streak is inside (both ends are, and it is straight): no clamping.
                std::int64_t fx = fx0;
                std::int64_t fy = fy0;
                for (int tap = 0; tap < kTaps; ++tap, fx -= sx, fy -= sy) {
                    sums.Add(pixels[static_cast<std::size_t>(fy >> 16) * stride +
                                    static_cast<std::size_t>(fx >> 16)]);
                }
            } else {
                const float px = static_cast<float>(x) + 0.5f;
                const float stepX = dx * perTap;
                const float stepY = dy * perTap;
                for (int tap = 0; tap < kTaps; ++tap) {
                    const float back = static_cast<float>(tap);
                    sums.Add(SourceAt(source, px - stepX * back, py - stepY * back));
                }
            }
            *out = sums.MeanOfEight();
        }
    }
}

void Deform(const ShaderPass& pass) {
    const ImageView& source = pass.source;
    const float progress = Param(pass, "_Progress");
    const ImageView mask = pass.texture("_DeformTexture");
    const float gradient = Param(pass, "_Gradient");
    const float strength = Param(pass, "_Force") * std::pow(std::max(progress, 0.0f), gradient);
    if (!(progress > 0.0f) || mask.empty() || strength == 0.0f || !std::isfinite(strength)) {
        CopyInput(pass);
        return;
    }
    const glm::vec2 offset = Param2(pass, "_Offset");
    const glm::vec2 scale = Param2(pass, "_Scale");
    const std::vector<int> maskX = RepeatedTexels(source.width, mask.width, scale.x, offset.x);
    const std::vector<int> maskY = RepeatedTexels(source.height, mask.height, scale.y, offset.y);
    // A channel's distance from one half, as a displacement in pixels: (c / 255 - 0.5) x 2 x
    // strength of the picture's size.
    const float perStepX = 2.0f * strength / 255.0f * static_cast<float>(source.width);
    const float perStepY = 2.0f * strength / 255.0f * static_cast<float>(source.height);
    Color32* out = pass.destination;
    for (int y = 0; y < source.height; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const int my = maskY[static_cast<std::size_t>(y)];
        for (int x = 0; x < source.width; ++x, ++out) {
            const Color32& m = mask.At(maskX[static_cast<std::size_t>(x)], my);
            const float px = static_cast<float>(x) + 0.5f;
            *out = SourceAt(source, px + (static_cast<float>(m.r) - 127.5f) * perStepX,
                            py + (static_cast<float>(m.g) - 127.5f) * perStepY);
        }
    }
}

void ShockWave(const ShaderPass& pass) {
    const ImageView& source = pass.source;
    const float radius = Param(pass, "_Progress");
    const float width = Param(pass, "_Width");
    const float force = Param(pass, "_Force");
    if (!(radius > 0.0f) || !(width > 0.0f) || force == 0.0f) {
        CopyInput(pass);
        return;
    }
    const glm::vec2 origin = Param2(pass, "_Origin");
    const float w = static_cast<float>(source.width);
    const float h = static_cast<float>(source.height);
    // Distances in screen heights (pixels / h), so that the ring is round.
    const float ox = origin.x * w;
    const float oy = origin.y * h;
    const float invH = 1.0f / h;
    // Only the ring between radius - width and radius moves: test squared distances first.
    const float outerSquared = radius * radius;
    const float inner = std::max(radius - width, 0.0f);
    const float innerSquared = inner * inner;
    const float invWidth = 1.0f / width;
    Color32* out = pass.destination;
    for (int y = 0; y < source.height; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float dy = (py - oy) * invH;
        for (int x = 0; x < source.width; ++x, ++out) {
            const float px = static_cast<float>(x) + 0.5f;
            const float dx = (px - ox) * invH;
            const float squared = dx * dx + dy * dy;
            if (squared > outerSquared || squared < innerSquared || squared <= 0.0f) {
                *out = source.At(x, y);
                continue;
            }
            const float distance = std::sqrt(squared);
            const float inside = (radius - distance) * invWidth;
            // Pushed outward: the pixel shows what lies nearer the origin, by up to force.
            const float push = force * SinPi01(ClampCoordinate(inside, 0.0f, 1.0f)) / distance * h;
            *out = SourceAt(source, px - dx * push, py - dy * push);
        }
    }
}

void Dissolve(const ShaderPass& pass) {
    const ImageView& source = pass.source;
    const float progress = Param(pass, "_Progress");
    const ImageView mask = pass.texture("_Mask");
    if (!(progress > 0.0f) || mask.empty()) {
        CopyInput(pass);
        return;
    }
    const glm::vec2 offset = Param2(pass, "_Offset");
    const glm::vec2 scale = Param2(pass, "_Scale");
    const float edge = 0.08f * std::max(Param(pass, "_Gradient"), 0.0f);
    const Color32 edgeColour = Color32::From(pass.material->GetColor("_DissolveColor"));
    const std::vector<int> maskX = RepeatedTexels(source.width, mask.width, scale.x, offset.x);
    const std::vector<int> maskY = RepeatedTexels(source.height, mask.height, scale.y, offset.y);
    // Thresholds on the mask's red, 0..255: below cut is clear, below edgeEnd the edge colour.
    const float cut = progress * 255.0f;
    const float edgeEnd = (progress + edge) * 255.0f;
    Color32* out = pass.destination;
    const Color32* in = source.pixels;
    for (int y = 0; y < source.height; ++y) {
        const Color32* maskRow = &mask.At(0, maskY[static_cast<std::size_t>(y)]);
        for (int x = 0; x < source.width; ++x, ++out, ++in) {
            const auto m = static_cast<float>(maskRow[maskX[static_cast<std::size_t>(x)]].r);
            *out = m < cut ? Color32() : (m < edgeEnd ? edgeColour : *in);
        }
    }
}

}  // namespace Engine::ImageEffectShaders
