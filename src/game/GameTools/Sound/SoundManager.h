#pragma once
// SoundManager: plays sounds and keeps the register of those playing, by sound type. Each
// played sound is a VorlinAudioSource on a scene object of its own; the manager mutes and
// unmutes whole types (a muted type also mutes its later sounds), pauses, resumes and stops one
// sound or all that pass a filter, switches mixer snapshots and swaps a playing sound's clip.
// The register and the mute flags are process-wide (Dunmere::Game().sound) and outlive scenes.
//
//   auto* drum = SoundManager::Play(position, clip, fxGroup, nullptr);
//   SoundManager::Pause([](VorlinAudioSource& s) { return s.Clip.Type == SoundType::Music; });
//   SoundManager::MuteFX();
//   SoundManager::Flush();                               // every sound stops
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/GameTools/Sound/SoundManagerState.h"
#include "game/GameTools/Sound/models/VorlinAudioSource.h"

namespace Engine {
class GameObject;
}

namespace Vorlin::Services::GameTools::Sound {

class SoundManager {
  public:
    using VorlinAudioSource = models::VorlinAudioSource;
    using IdentifiedAudioClip = models::IdentifiedAudioClip;
    using IdentifiedSnapshot = models::IdentifiedSnapshot;
    using Filter = std::function<bool(VorlinAudioSource&)>;
    using Action = std::function<void(VorlinAudioSource&)>;
    using EndAction = VorlinAudioSource::EndAction;

    static constexpr const char* AUDIO_SOURCE_IS_NOT_REGISTERED = "AUDIO SOURCE IS NOT REGISTERED";

    SoundManager() = delete;

    // A new empty scene object at the position.
    static VorlinAudioSource* Play(glm::vec3 position, const IdentifiedAudioClip& audioClip,
                                   Engine::AudioMixerGroup* audioMixer, EndAction onEnd);
    // A new empty scene object under the parent.
    static VorlinAudioSource* Play(Engine::GameObject* parent, const IdentifiedAudioClip& audioClip,
                                   Engine::AudioMixerGroup* audioMixer, EndAction onEnd);
    // Sets the clip on the audio source, then as the next form.
    static VorlinAudioSource* Play(Engine::AudioSource* audioSource, Engine::AudioClip* audioClip,
                                   SoundType type, EndAction onEnd);
    // A VorlinAudioSource on the audio source's own object, its clip record "Clip_" + name.
    static VorlinAudioSource* Play(Engine::AudioSource* audioSource, SoundType type,
                                   EndAction onEnd);
    // Starts and registers a prepared source.
    static VorlinAudioSource* Play(VorlinAudioSource* source);

    static void Stop(VorlinAudioSource* source);
    static void Stop(const Filter& filter);
    static VorlinAudioSource* Pause(VorlinAudioSource* source);
    static std::vector<VorlinAudioSource*> Pause(const Filter& filter);
    static VorlinAudioSource* Resume(VorlinAudioSource* source);
    static std::vector<VorlinAudioSource*> Resume(const Filter& filter);
    static std::vector<VorlinAudioSource*> Mute(const Filter& filter);
    static std::vector<VorlinAudioSource*> UnMute(const Filter& filter);
    static void Mute(SoundType type);
    static void UnMute(SoundType type);

    static void MuteMusic();
    static void MuteFX();
    static void MuteAll();
    static void UnMuteMusic();
    static void UnMuteFX();
    static void UnMuteAll();
    [[nodiscard]] static bool IsFXMuted();
    [[nodiscard]] static bool IsMusicMuted();

    // Stops every registered sound.
    static void Flush();

    // Moves the mixer to the snapshot over timeDelay seconds of real time.
    static IdentifiedSnapshot ChangeSnapshot(const IdentifiedSnapshot& snapshot, int timeDelay);
    [[nodiscard]] static std::optional<IdentifiedSnapshot> ActiveSnapshot();

    static VorlinAudioSource* ChangeAudioOn(VorlinAudioSource* audioSource,
                                            const IdentifiedAudioClip& newAudio);

    // Walks the register in the order the types were first played; each accepted source is
    // returned and gets the action.
    static std::vector<VorlinAudioSource*> AffectAllFilteredAudio(const Filter& filter,
                                                                  const Action& action);
    [[nodiscard]] static bool IsSourceRegistered(const VorlinAudioSource* source);

    // The register's sources of a type, in the order played (none for a type never played).
    [[nodiscard]] static std::vector<VorlinAudioSource*> ActiveSounds(SoundType type);

  private:
    static void SetMuted(SoundType type, bool muted);
    // Steps 1 to 3 of starting: named, muted with its type, played.
    static void Start(VorlinAudioSource& source);
    static SoundManagerState::SourceList& ListOf(SoundType type);
    // Every registered source, copied before any is stopped.
    static std::vector<VorlinAudioSource*> Registered();
};

}  // namespace Vorlin::Services::GameTools::Sound
