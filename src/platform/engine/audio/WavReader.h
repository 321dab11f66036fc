#pragma once
// The WAV reader: 16-bit PCM RIFF files into interleaved samples, every size checked against the
// bytes actually there. A file that is truncated, is not 16-bit PCM or whose chunk sizes point
// past its end is refused with a WavError naming the file. Stands alone (no engine types), so
// that the fuzz build compiles it by itself.
//
//   PcmData pcm = ReadWav(bytes, "Resources/Audio/Drum.wav");   // throws WavError
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

// Decoded audio: interleaved 16-bit samples, `channels` per frame.
struct PcmData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    [[nodiscard]] std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    [[nodiscard]] double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

class WavError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws WavError ("<file>: <problem>") for anything but a sound 16-bit PCM file.
[[nodiscard]] PcmData ReadWav(std::span<const std::uint8_t> bytes, const std::string& file);

// A 16-bit PCM WAV file of the samples (the generator of the shipped clips writes with it).
[[nodiscard]] std::vector<std::uint8_t> WriteWav(const PcmData& pcm);

}  // namespace Engine
