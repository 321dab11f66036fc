/*
 * Turns a WAV file into a named clip whose samples sit in one shared, immutable buffer.
 */
#include "platform/engine/audio/AudioClip.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace Engine {

AudioClip::AudioClip(std::string name, PcmData pcm)
    : pcm_(std::make_shared<const PcmData>(std::move(pcm))) {
    SetName(std::move(name));
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file,
                                           const std::string& display) {
    const std::string shown = display.empty() ? file.string() : display;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw WavError(shown + ": cannot open the file");
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, which is left to ReadWav to judge.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return std::make_unique<AudioClip>(file.stem().string(), ReadWav(bytes, shown));
}

}  // namespace Engine
