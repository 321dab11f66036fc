#pragma once
// The window's sound: an SDL2 audio device that mixes, on SDL's audio thread and at the
// device's own rate, the voices of the last frame the runtime's audio system handed it. The
// audio thread never touches engine objects: each frame's voices arrive as an immutable
// snapshot, swapped in under a mutex.
//
// AttachAudioDevice opens the device and sets it as the runtime's output; with no usable device
// (no driver, SDL's dummy driver, a device that will not open) it logs one line and the runtime
// keeps its null device. It never fails.
#include <memory>
#include <string>

#include "platform/engine/audio/AudioOutput.h"

namespace Engine {

class Runtime;

class SdlAudioDevice final : public AudioOutput {
  public:
    // Throws std::runtime_error when SDL's audio or the device cannot be had.
    SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    ~SdlAudioDevice() override;

    void Submit(std::shared_ptr<const AudioFrame> frame) override;
    [[nodiscard]] std::string name() const override;
    [[nodiscard]] int rate() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The device as the runtime's output, or null (logged once) when there is none to be had. The
// runtime's output goes back to the null device when the returned device goes.
class AudioAttachment {
  public:
    explicit AudioAttachment(Runtime& runtime);
    AudioAttachment(const AudioAttachment&) = delete;
    AudioAttachment& operator=(const AudioAttachment&) = delete;
    ~AudioAttachment();
    [[nodiscard]] const SdlAudioDevice* device() const { return device_.get(); }

  private:
    Runtime& runtime_;
    std::shared_ptr<SdlAudioDevice> device_;
};

}  // namespace Engine
