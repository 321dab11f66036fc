// Mixing 32 voices (mono 22050 Hz clips, half of them looping, at different gains) into one
// 1024-frame stereo buffer at 48 kHz, as the window's audio device does on its thread. Reported
// beside the buffer's own duration: "buffer_us" is how long the buffer plays, "share_pct" how
// much of that the mixing took (the target: under 5 %).
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/audio/AudioOutput.h"

namespace {

constexpr int kVoices = 32;
constexpr int kFrames = 1024;
constexpr int kOutputRate = 48000;

std::shared_ptr<const Engine::PcmData> Clip(int seed) {
    auto pcm = std::make_shared<Engine::PcmData>();
    pcm->sampleRate = 22050;
    pcm->channels = 1;
    pcm->samples.resize(22050 * 3);
    std::uint32_t state = 0x9E3779B9u * static_cast<std::uint32_t>(seed + 1);
    for (auto& sample : pcm->samples) {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<std::int16_t>(state >> 16);
    }
    return pcm;
}

Engine::AudioFrame Voices() {
    Engine::AudioFrame frame;
    for (int i = 0; i < kVoices; ++i) {
        frame.voices.push_back({.id = static_cast<std::uint64_t>(i + 1),
                                .pcm = Clip(i),
                                .position = 0.05 * i,
                                .gain = 0.2f + 0.02f * static_cast<float>(i),
                                .loop = i % 2 == 0});
    }
    return frame;
}

void BM_Mix32VoicesInto1024Frames(benchmark::State& state) {
    const Engine::AudioFrame frame = Voices();
    Engine::VoiceMixer mixer(kOutputRate);
    std::vector<float> out(2 * kFrames);
    double seconds = 0.0;
    std::int64_t buffers = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mixer.Mix(frame, out);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++buffers;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double bufferSeconds = static_cast<double>(kFrames) / kOutputRate;
    state.counters["buffer_us"] = bufferSeconds * 1e6;
    state.counters["share_pct"] = buffers > 0 ? 100.0 * (seconds / buffers) / bufferSeconds : 0.0;
    state.SetItemsProcessed(state.iterations() * kVoices * kFrames);
}
BENCHMARK(BM_Mix32VoicesInto1024Frames);

}  // namespace
