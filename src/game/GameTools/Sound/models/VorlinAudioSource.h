#pragma once
// One played sound: a component on its own scene object that drives an engine audio source,
// watches for the clip's end every 0.33 s of game time and, at its end (the clip's, a stop, a
// flush or its object's destruction), leaves the manager's register, runs its end action once
// and destroys its object. The manager (SoundManager) makes, starts and registers it.
#include <functional>
#include <memory>
#include <string>

#include "game/GameTools/Sound/models/SoundRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/audio/AudioSource.h"

namespace Vorlin::Services::DevTools {
class Sequence;
}

namespace Vorlin::Services::GameTools::Sound::models {

class VorlinAudioSource : public Engine::Behaviour {
  public:
    using EndAction = std::function<void(VorlinAudioSource&)>;

    // Seconds of game time between two looks at the clip's end.
    static constexpr float END_WATCH_RATE = 0.33f;

    ~VorlinAudioSource() override;

    // Without an audio source a new one is added to this object. The ID is
    // "VorlinAudioSource_" + the group's name (when given; the source then outputs to it) + the
    // clip's ID.
    VorlinAudioSource& Init(const IdentifiedAudioClip& audioClip,
                            Engine::AudioMixerGroup* audioMixer, Engine::AudioSource* audioSource,
                            EndAction onEnd);
    // Takes the audio source as it is: the clip record is "Clip_" + the clip's name with this
    // type; `id` is not used.
    VorlinAudioSource& Init(Engine::AudioSource* audioSource, SoundType type,
                            const std::string& id);

    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Mute();
    void UnMute();
    void Replace(const IdentifiedAudioClip& newAudio);

    [[nodiscard]] virtual std::string ToString() const;

    [[nodiscard]] bool IsPaused() const { return isPaused_; }
    [[nodiscard]] bool IsStopped() const { return isStopped_; }
    [[nodiscard]] bool IsMuted() const { return isMuted_; }
    // Whether the end watch runs.
    [[nodiscard]] bool IsWatching() const;

    std::string ID;
    Engine::Ref<Engine::AudioSource> AudioSource;
    IdentifiedAudioClip Clip;
    std::shared_ptr<DevTools::Sequence> _stopSequence;
    EndAction OnEnd;

  protected:
    void OnDestroy() override;

  private:
    // The end watch's step: the clip has ended when its source stands at 0, not playing. A
    // paused source is not looked at (one paused at 0 has not ended).
    void CheckEnd();

    bool isPaused_ = false;
    bool isStopped_ = false;
    bool isMuted_ = false;
    bool destroying_ = false;
};

}  // namespace Vorlin::Services::GameTools::Sound::models
