#pragma once
// The runtime's audio system: in the audio phase it advances every enabled source by the
// unscaled frame time, then hands the output device an immutable frame of the voices that sound.
// The device is the null device until the window (or a test) sets another; one per runtime, in
// its context.
#include <memory>

#include "platform/engine/ComponentSystem.h"
#include "platform/engine/audio/AudioOutput.h"

namespace Engine {

class AudioSource;

class AudioSystem final : public ComponentSystem<AudioSource> {
  public:
    explicit AudioSystem(Runtime& runtime);

    // Null sets the null device back.
    void SetOutput(std::shared_ptr<AudioOutput> output);
    [[nodiscard]] AudioOutput& output() const { return *output_; }
    // The frame last handed to the device.
    [[nodiscard]] const std::shared_ptr<const AudioFrame>& lastFrame() const { return last_; }

  private:
    void Run() override;

    std::shared_ptr<AudioOutput> output_;
    std::shared_ptr<const AudioFrame> last_;
};

// Registers AudioSource and the mixer's settings asset and records.
void RegisterAudioTypes();

}  // namespace Engine
