#pragma once
// An audio source: plays one clip, as a model of state that code and tests read. Playback time
// advances in the runtime's audio phase by the unscaled frame time while the source is playing
// and enabled (from the frame after Play); at the clip's end a looping source starts over, any
// other stops with time 0. Its gain is volume times its output group's gain (0 when muted).
//
//   source->SetClip(clip);
//   source->Play();                 // from the start
//   source->Pause();  source->UnPause();
//   if (!source->isPlaying() && source->time() == 0.0f) { /* ended or stopped */ }
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/MemberList.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioOutput.h"

namespace Engine {

class AudioSource final : public Behaviour {
  public:
    [[nodiscard]] AudioClip* clip() const { return clip_.get(); }
    // A new clip stops the source.
    void SetClip(AudioClip* clip);
    [[nodiscard]] AudioMixerGroup* outputAudioMixerGroup() const { return output_.get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }

    void Play();
    // Keeps the time; UnPause goes on from it.
    void Pause();
    void UnPause();
    // Time back to 0.
    void Stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] float time() const { return static_cast<float>(time_); }
    // Clamped to the clip's length.
    void SetTime(float seconds);

    // Volume times the group's gain, 0 when muted.
    [[nodiscard]] float effectiveGain() const;
    // This playback's voice for the output, when playing.
    [[nodiscard]] AudioVoice Voice() const;
    // One frame of playback (the audio phase).
    void Advance(double seconds);

    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    friend void RegisterAudioTypes();

    Ref<AudioClip> clip_;
    Ref<AudioMixerGroup> output_;
    double time_ = 0.0;
    bool playing_ = false;
    bool paused_ = false;
    bool fresh_ = false;
    std::uint64_t voiceId_ = 0;
    std::uint32_t plays_ = 0;
    Membership pass_;
};

}  // namespace Engine
