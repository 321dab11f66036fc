// The WAV reader over arbitrary bytes: it either refuses them with a WavError or gives samples
// that fit what its format says, and a file written from those samples reads back the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/engine/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::PcmData pcm;
    try {
        pcm = Engine::ReadWav(std::span<const std::uint8_t>(data, size), "fuzz.wav");
    } catch (const Engine::WavError&) {
        return 0;
    }
    if (pcm.channels < 1 || pcm.sampleRate < 1 ||
        pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0 ||
        pcm.samples.size() * 2 > size) {
        __builtin_trap();
    }
    const auto written = Engine::WriteWav(pcm);
    const Engine::PcmData again = Engine::ReadWav(written, "again.wav");
    if (again.samples != pcm.samples || again.channels != pcm.channels ||
        again.sampleRate != pcm.sampleRate) {
        __builtin_trap();
    }
    return 0;
}
