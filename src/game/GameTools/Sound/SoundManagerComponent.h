#pragma once
// SoundManagerComponent: the scene's sound catalogue (one per scene) of named mixer groups,
// named snapshots and named categories of named clips, set in scene data; its static
// operations play and switch by those names through the scene's catalogue (`Instance`). Every
// frame it mirrors the manager's mute flags for display.
//
//   SoundManagerComponent::Play("Fx", "Drum", nullptr, "Fx");     // none when unknown (logged)
//   SoundManagerComponent::ChangeSnapshot("MUTE", 2);
//
// A catalogue whose scene is gone reads as none: its static operations then log and give none.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/GameTools/Sound/SoundManager.h"
#include "game/GameTools/Sound/models/SoundRecords.h"
#include "platform/engine/Behaviour.h"

namespace Engine {
class Transform;
}

namespace Vorlin::Services::GameTools::Sound {

// Raised to the caller for a clip ID that no clip of a category of two or more has.
class SoundCatalogueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SoundManagerComponent : public Engine::Behaviour {
  public:
    using VorlinAudioSource = models::VorlinAudioSource;
    using Filter = SoundManager::Filter;

    static constexpr const char* INVALID_AUDIO_MIXER_ID_ERROR = "INVALID AUDIO MIXER ID";
    static constexpr const char* INVALID_AUDIO_SNAPSHOT_ID_ERROR = "INVALID AUDIO SNAPSHOT ID";
    static constexpr const char* INVALID_AUDIO_CLIP_KEY_ERROR = "INVALID AUDIO CLIP KEY";
    static constexpr const char* INVALID_AUDIO_CLIP_ID_ERROR = "INVALID AUDIO CLIP ID";

    // The catalogue of the scene, or null (also once its scene is gone).
    [[nodiscard]] static SoundManagerComponent* Instance();

    // The clip of the category, played through the named group (none: the clip's own output)
    // at the transform's position (none: the catalogue's). None, logged, for an unknown group
    // or category; throws SoundCatalogueError for an unknown clip ID (see GetIdentifiedClip).
    static VorlinAudioSource* Play(const std::string& audioClipCategory,
                                   const std::optional<std::string>& audioClipID,
                                   const Engine::Transform* position,
                                   const std::optional<std::string>& audioMixerGroupID);
    static std::optional<models::IdentifiedSnapshot> ChangeSnapshot(const std::string& ID,
                                                                    int timeDelay);
    static VorlinAudioSource* ChangeAudioOn(VorlinAudioSource* audioSource,
                                            const std::string& newAudioCategory,
                                            const std::optional<std::string>& newAudioId);

    [[nodiscard]] static const models::IdentifiedMixer* GetIdentifiedMixer(const std::string& ID);
    [[nodiscard]] static const models::IdentifiedSnapshot* GetIdentifiedSnapshot(
        const std::string& ID);
    // The first category named key: its one clip whatever the ID; with two or more, a random
    // one for no ID, else the first of that ID (none: SoundCatalogueError). None for an unknown
    // or empty category.
    [[nodiscard]] static std::optional<models::IdentifiedAudioClip> GetIdentifiedClip(
        const std::string& key, const std::optional<std::string>& ID);

    static void Stop(VorlinAudioSource* source) { SoundManager::Stop(source); }
    static void Stop(const Filter& filter) { SoundManager::Stop(filter); }
    static VorlinAudioSource* Pause(VorlinAudioSource* source) {
        return SoundManager::Pause(source);
    }
    static VorlinAudioSource* Resume(VorlinAudioSource* source) {
        return SoundManager::Resume(source);
    }
    static void MuteAll() { SoundManager::MuteAll(); }
    static void MuteMusic() { SoundManager::MuteMusic(); }
    static void MuteFX() { SoundManager::MuteFX(); }
    static void UnMuteAll() { SoundManager::UnMuteAll(); }
    static void UnMuteMusic() { SoundManager::UnMuteMusic(); }
    static void UnMuteFX() { SoundManager::UnMuteFX(); }

    bool MusicIsMuted = false;
    bool FXIsMuted = false;
    std::vector<models::IdentifiedMixer> Mixers;
    std::vector<models::IdentifiedSnapshot> Snapshots;
    std::vector<models::AudioClipsCategory> AudioClips;

    void Awake() override;
    void Update() override;
};

// Registers the catalogue, the records, VorlinAudioSource and the mute button.
void RegisterSoundTypes();

}  // namespace Vorlin::Services::GameTools::Sound
