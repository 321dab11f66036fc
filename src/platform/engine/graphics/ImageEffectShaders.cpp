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

// The source pixel nearest to (x, y) in pixels, clamped to the edges.
const Color32& SourceAt(const ImageView& source, float x, float y) {
    const int px = std::clamp(static_cast<int>(std::floor(x)), 0, source.width - 1);
    const int py = std::clamp(static_cast<int>(std::floor(y)), 0, source.height - 1);
    return source.At(px, py);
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
    const float length = Param(pass, "_Progress");
    if (!(length > 0.0f)) {
        CopyInput(pass);
        return;
    }
    const glm::vec2 centre = Param2(pass, "_Center");
    const float cx = centre.x * static_cast<float>(source.width);
    const float cy = centre.y * static_cast<float>(source.height);
    const float diagonal =
        std::hypot(static_cast<float>(source.width), static_cast<float>(source.height));
    constexpr int kTaps = 8;
    Color32* out = pass.destination;
    for (int y = 0; y < source.height; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = 0; x < source.width; ++x, ++out) {
            const float px = static_cast<float>(x) + 0.5f;
            const float dx = px - cx;
            const float dy = py - cy;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // The streak grows with the distance from the centre, pointing back toward it.
            const float streak = length * distance / diagonal;
            if (streak < 0.5f || distance <= 0.0f) {
                *out = source.At(x, y);
                continue;
            }
            const float step = streak / static_cast<float>(kTaps - 1) / distance;
            unsigned r = 0, g = 0, b = 0, a = 0;
            for (int tap = 0; tap < kTaps; ++tap) {
                const float back = step * static_cast<float>(tap);
                const Color32& c = SourceAt(source, px - dx * back, py - dy * back);
                r += c.r;
                g += c.g;
                b += c.b;
                a += c.a;
            }
            *out =
                Color32(static_cast<std::uint8_t>(r / kTaps), static_cast<std::uint8_t>(g / kTaps),
                        static_cast<std::uint8_t>(b / kTaps), static_cast<std::uint8_t>(a / kTaps));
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
    const float w = static_cast<float>(source.width);
    const float h = static_cast<float>(source.height);
    Color32* out = pass.destination;
    for (int y = 0; y < source.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / h;
        for (int x = 0; x < source.width; ++x, ++out) {
            const float u = (static_cast<float>(x) + 0.5f) / w;
            const Color32 m = mask.SampleRepeat(u * scale.x + offset.x, v * scale.y + offset.y);
            const float du = (static_cast<float>(m.r) / 255.0f - 0.5f) * 2.0f * strength;
            const float dv = (static_cast<float>(m.g) / 255.0f - 0.5f) * 2.0f * strength;
            *out = SourceAt(source, (u + du) * w, (v + dv) * h);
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
    const float aspect = w / h;
    Color32* out = pass.destination;
    for (int y = 0; y < source.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / h;
        const float dy = v - origin.y;
        for (int x = 0; x < source.width; ++x, ++out) {
            const float u = (static_cast<float>(x) + 0.5f) / w;
            // Distances in screen heights, so that the ring is round.
            const float dx = (u - origin.x) * aspect;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float inside = (radius - distance) / width;
            if (inside < 0.0f || inside > 1.0f || distance <= 0.0f) {
                *out = source.At(x, y);
                continue;
            }
            const float push = force * std::sin(std::numbers::pi_v<float> * inside) / distance;
            *out = SourceAt(source, (u - dx * push / aspect) * w, (v - dy * push) * h);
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
    const float w = static_cast<float>(source.width);
    const float h = static_cast<float>(source.height);
    Color32* out = pass.destination;
    for (int y = 0; y < source.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / h;
        for (int x = 0; x < source.width; ++x, ++out) {
            const float u = (static_cast<float>(x) + 0.5f) / w;
            const float m =
                static_cast<float>(
                    mask.SampleRepeat(u * scale.x + offset.x, v * scale.y + offset.y).r) /
                255.0f;
            if (m < progress) {
                *out = Color32();
            } else if (m < progress + edge) {
                *out = edgeColour;
            } else {
                *out = source.At(x, y);
            }
        }
    }
}

}  // namespace Engine::ImageEffectShaders
