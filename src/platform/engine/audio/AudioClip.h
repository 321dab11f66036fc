#pragma once
// An audio clip: decoded 16-bit PCM shared by every source that plays it. Loaded from
// "Resources/<path>.wav" ({"asset": path} in authored files) through the bounds-checked WAV
// reader; a bad file is refused with its name.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/audio/WavReader.h"

namespace Engine {

class AudioClip final : public Object {
  public:
    AudioClip(std::string name, PcmData pcm);

    // Reads and decodes the file; throws WavError naming `display` (the file when empty).
    [[nodiscard]] static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file,
                                                         const std::string& display = {});

    // Seconds of sound.
    [[nodiscard]] float length() const { return static_cast<float>(pcm_->seconds()); }
    [[nodiscard]] int frequency() const { return pcm_->sampleRate; }
    [[nodiscard]] int channels() const { return pcm_->channels; }
    // Frames (one sample per channel each).
    [[nodiscard]] std::size_t samples() const { return pcm_->frames(); }
    // Shared with the output's voices, which may outlive the clip.
    [[nodiscard]] const std::shared_ptr<const PcmData>& pcm() const { return pcm_; }

  private:
    std::shared_ptr<const PcmData> pcm_;
};

}  // namespace Engine
