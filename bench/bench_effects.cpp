// The full-screen camera effects over a 540 x 960 frame, each as a camera's only effect with its
// values mid-way (so the shader does its whole work), beside the peer: a plain Graphics::Blit of
// the same frame. The budget is 8 ms an effect (release build).
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRuntime.h"
#include "game/View/Effects/Deform.h"
#include "game/View/Effects/DirectionalBlur.h"
#include "game/View/Effects/Dissolve.h"
#include "game/View/Effects/ShockWave.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/world/Camera.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Fills the pixels row by row, x fastest, and uploads them in one call. The casts to 8 bits wrap,
// so a wide picture repeats its ramps: pixel (300, 2) gets red 300 - 256 = 44, green 2 and blue
// (900 + 10) & 255 = 142. Alpha stays 255.
std::shared_ptr<Engine::Texture2D> Picture(int width, int height) {
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    std::vector<Engine::Color32> pixels;
    // Each side is widened before the multiplication, so the product is computed in std::size_t
    // rather than int.
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.emplace_back(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                static_cast<std::uint8_t>((x * 3 + y * 5) & 255), 255);
        }
    }
    texture->SetPixels32(pixels);
    return texture;
}

// A runtime with one camera; set() adds and configures its effect.
template <class Effect, class Setup>
void RunEffect(benchmark::State& state, Setup setup) {
    Engine::RegisterEngineTypes();
    BenchSupport::BenchRuntime bench("effects");
    auto* object = Engine::GameObject::Create("Camera");
    object->AddComponent<Engine::Camera>();
    auto* effect = object->AddComponent<Effect>();
    // setup receives a bare pointer, so this shared_ptr has to stay in scope until the loop ends.
    auto mask = Picture(64, 64);
    setup(*effect, mask.get());
    const auto frame = Picture(kWidth, kHeight);
    Engine::RenderTexture source(kWidth, kHeight);
    // Copied once, ahead of the timed loop, so an iteration pays for the effect's pass and not for
    // filling its source.
    Engine::Graphics::Blit(*frame, source);
    Engine::RenderTexture destination(kWidth, kHeight);
    for (auto _ : state) {
        // Called directly instead of through a frame step, which keeps the rest of the runtime's
        // frame out of the figure.
        effect->OnRenderImage(source, destination);
        benchmark::DoNotOptimize(&destination);
    }
}

// Needs neither a runtime nor a camera. It blits straight from the Texture2D, while the effects
// read a RenderTexture of the same size.
void BM_PlainBlit(benchmark::State& state) {
    const auto frame = Picture(kWidth, kHeight);
    Engine::RenderTexture destination(kWidth, kHeight);
    for (auto _ : state) {
        Engine::Graphics::Blit(*frame, destination);
        benchmark::DoNotOptimize(&destination);
    }
}
BENCHMARK(BM_PlainBlit)->Unit(benchmark::kMillisecond);

void BM_DirectionalBlur(benchmark::State& state) {
    RunEffect<FX::DirectionalBlur>(state, [](FX::DirectionalBlur& blur, Engine::Texture2D*) {
        // Both progress fields are written here because no frame is stepped between setup and the
        // first pass.
        blur.Progress = 1.0f;
        blur.actualProgress = 1.0f;
        blur.blurStrength = 0.1f;
    });
}
BENCHMARK(BM_DirectionalBlur)->Unit(benchmark::kMillisecond);

void BM_Deform(benchmark::State& state) {
    RunEffect<Graphic::Deform>(state, [](Graphic::Deform& deform, Engine::Texture2D* mask) {
        deform.Progress = 0.5f;
        deform.Force = 0.05f;
        // The 64 x 64 mask is far smaller than the frame; its red and green ramps stop at 63,
        // without wrapping.
        deform.Mask = mask;
    });
}
BENCHMARK(BM_Deform)->Unit(benchmark::kMillisecond);

void BM_ShockWave(benchmark::State& state) {
    RunEffect<Graphic::ShockWave>(state, [](Graphic::ShockWave& wave, Engine::Texture2D*) {
        wave.Progress = 0.5f;
        wave.WaveWidth = 0.3f;
    });
}
BENCHMARK(BM_ShockWave)->Unit(benchmark::kMillisecond);

void BM_Dissolve(benchmark::State& state) {
    RunEffect<Dissolve>(state, [](Dissolve& dissolve, Engine::Texture2D* mask) {
        dissolve.Progress = 0.5f;
        dissolve.DissolveMask = mask;
    });
}
BENCHMARK(BM_Dissolve)->Unit(benchmark::kMillisecond);

}  // namespace
