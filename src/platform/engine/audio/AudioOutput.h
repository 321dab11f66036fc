#pragma once
// What the engine hands an audio device once per frame: an immutable list of the voices that
// sound, each with its clip's samples, where playback stands and its gain. A device plays from
// it at its own rate on its own thread; it never touches engine objects. The null device (the
// default: headless runs and tests) keeps the last frame for inspection and plays nothing.
//
// VoiceMixer is the mixing a real device runs: it follows each voice from the frame's position
// with its own cursor, moving it back to the engine's position when the two drift apart.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/audio/WavReader.h"

namespace Engine {

struct AudioVoice {
    // Stable for one playback of one source: a replay or another clip gets a new one.
    std::uint64_t id = 0;
    std::shared_ptr<const PcmData> pcm;
    // Seconds into the clip at this frame.
    double position = 0.0;
    // Source volume times the group's gain; 0 when muted.
    float gain = 1.0f;
    bool loop = false;
};

struct AudioFrame {
    std::vector<AudioVoice> voices;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // The frame's voices; the device keeps them until the next frame.
    virtual void Submit(std::shared_ptr<const AudioFrame> frame) = 0;
    [[nodiscard]] virtual std::string name() const = 0;
};

class NullAudioDevice final : public AudioOutput {
  public:
    void Submit(std::shared_ptr<const AudioFrame> frame) override;
    [[nodiscard]] std::string name() const override { return "null"; }
    [[nodiscard]] std::shared_ptr<const AudioFrame> lastFrame() const;

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const AudioFrame> last_;
};

class VoiceMixer {
  public:
    // Drift beyond which a voice's cursor is moved to the engine's position.
    static constexpr double kResyncSeconds = 0.15;

    explicit VoiceMixer(int outputRate) : outputRate_(outputRate) {}

    // Mixes the frame's voices into interleaved stereo (out.size() / 2 frames), overwriting out;
    // the result is clamped to [-1, 1].
    void Mix(const AudioFrame& frame, std::span<float> out);
    [[nodiscard]] int outputRate() const { return outputRate_; }

  private:
    struct Cursor {
        double frame = 0.0;      // in the clip's frames
        double lastSeen = -1.0;  // the engine position it was last matched with
        bool ended = false;
    };
    int outputRate_;
    std::map<std::uint64_t, Cursor> cursors_;
};

}  // namespace Engine
