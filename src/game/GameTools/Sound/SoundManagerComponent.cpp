/*
 * Looks up sounds, mixers and snapshots by ID in the scene's catalogue and hands what it finds to
 * SoundManager, which does the playing. Awake publishes the component in the game's state, and the
 * lookups reach it through Instance, so they need no object but do need Awake to have run. A
 * missing catalogue or an unknown ID mostly ends in a null or empty result, with warnings from the
 * operations; an unknown clip ID among several clips throws instead.
 */
#include "game/GameTools/Sound/SoundManagerComponent.h"

#include "game/Boot/GameState.h"
#include "game/GameTools/Sound/MuteButtonComponent.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::GameTools::Sound {
namespace {

// The catalogue, or null with the operation's warning when its scene is gone.
SoundManagerComponent* Catalogue(const char* operation) {
    SoundManagerComponent* instance = SoundManagerComponent::Instance();
    if (instance == nullptr) {
        Tools::ShellLog::LogWarning(std::string("SoundManagerComponent.") + operation +
                                    ": there is no sound catalogue in the scene");
    }
    return instance;
}

}  // namespace

SoundManagerComponent* SoundManagerComponent::Instance() {
    // Held as a reference, so this turns null once the component is gone.
    return Dunmere::Game().sound.Instance.get();
}

void SoundManagerComponent::Awake() {
    // The latest component to awake replaces any earlier one.
    Dunmere::Game().sound.Instance = this;
}

// The two fields are a per-frame copy for display; writing to them mutes nothing and is
// overwritten here.
void SoundManagerComponent::Update() {
    MusicIsMuted = SoundManager::IsMusicMuted();
    FXIsMuted = SoundManager::IsFXMuted();
}

// The pointer leads into the catalogue's own list, so use it at once and do not keep it past a
// change to that list or the end of the scene. With duplicate IDs the first entry wins. An unknown
// ID gives null without a warning, which is left to the caller.
const models::IdentifiedMixer* SoundManagerComponent::GetIdentifiedMixer(const std::string& ID) {
    const SoundManagerComponent* catalogue = Catalogue("GetIdentifiedMixer");
    if (catalogue == nullptr) {
        return nullptr;
    }
    for (const auto& mixer : catalogue->Mixers) {
        if (mixer.ID == ID) {
            return &mixer;
        }
    }
    return nullptr;
}

const models::IdentifiedSnapshot* SoundManagerComponent::GetIdentifiedSnapshot(
    const std::string& ID) {
    const SoundManagerComponent* catalogue = Catalogue("GetIdentifiedSnapshot");
    if (catalogue == nullptr) {
        return nullptr;
    }
    for (const auto& snapshot : catalogue->Snapshots) {
        if (snapshot.ID == ID) {
            return &snapshot;
        }
    }
    return nullptr;
}

// Picks a clip from the category named by key. An unknown or empty category gives nothing, a lone
// clip is returned whatever the ID says, no ID means a random pick, and otherwise the ID must
// match. The clip is returned by value, so it does not depend on the catalogue afterwards.
std::optional<models::IdentifiedAudioClip> SoundManagerComponent::GetIdentifiedClip(
    const std::string& key, const std::optional<std::string>& ID) {
    const SoundManagerComponent* catalogue = Catalogue("GetIdentifiedClip");
    if (catalogue == nullptr) {
        return std::nullopt;
    }
    const models::AudioClipsCategory* category = nullptr;
    for (const auto& candidate : catalogue->AudioClips) {
        if (candidate.ID == key) {
            category = &candidate;
            break;
        }
    }
    if (category == nullptr || category->AudioClips.empty()) {
        return std::nullopt;
    }
    const auto& clips = category->AudioClips;
    // Comes before the ID is looked at, so a wrong ID does not throw in a category with one clip.
    if (clips.size() == 1) {
        return clips.front();
    }
    if (!ID) {
        // The size itself is passed as the upper bound, so this relies on Range leaving that bound
        // out: for 3 clips, indices 0 to 2.
        return clips[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(clips.size())))];
    }
    for (const auto& clip : clips) {
        if (clip.ID == *ID) {
            return clip;
        }
    }
    // Reached only with two or more clips and an ID that none of them has. Play and ChangeAudioOn
    // do not catch this, so it reaches their callers.
    throw SoundCatalogueError(INVALID_AUDIO_CLIP_ID_ERROR);
}

models::VorlinAudioSource* SoundManagerComponent::Play(
    const std::string& audioClipCategory, const std::optional<std::string>& audioClipID,
    const Engine::Transform* position, const std::optional<std::string>& audioMixerGroupID) {
    SoundManagerComponent* catalogue = Catalogue("Play");
    // Returning here keeps a missing catalogue from also being reported as a bad mixer or clip ID.
    if (catalogue == nullptr) {
        return nullptr;
    }
    Engine::AudioMixerGroup* mixer = nullptr;
    // No mixer ID means playing without a mixer group. An ID that is given must lead to a real
    // mixer, or nothing plays.
    if (audioMixerGroupID) {
        const models::IdentifiedMixer* entry = GetIdentifiedMixer(*audioMixerGroupID);
        if (entry == nullptr || !entry->Mixer) {
            Tools::ShellLog::LogWarning(INVALID_AUDIO_MIXER_ID_ERROR);
            return nullptr;
        }
        mixer = entry->Mixer.get();
    }
    const std::optional<models::IdentifiedAudioClip> clip =
        GetIdentifiedClip(audioClipCategory, audioClipID);
    if (!clip) {
        Tools::ShellLog::LogWarning(INVALID_AUDIO_CLIP_KEY_ERROR);
        return nullptr;
    }
    // Without a position the sound is placed at the catalogue's own object. The position is read
    // once, so the sound does not follow the transform.
    const glm::vec3 at =
        position != nullptr ? position->position() : catalogue->transform()->position();
    return SoundManager::Play(at, *clip, mixer, nullptr);
}

std::optional<models::IdentifiedSnapshot> SoundManagerComponent::ChangeSnapshot(
    const std::string& ID, int timeDelay) {
    // Checked first, since the lookup below returns null both for a missing catalogue and for an
    // unknown ID.
    if (Catalogue("ChangeSnapshot") == nullptr) {
        return std::nullopt;
    }
    const models::IdentifiedSnapshot* snapshot = GetIdentifiedSnapshot(ID);
    if (snapshot == nullptr) {
        Tools::ShellLog::LogWarning(INVALID_AUDIO_SNAPSHOT_ID_ERROR);
        return std::nullopt;
    }
    return SoundManager::ChangeSnapshot(*snapshot, timeDelay);
}

// On failure the source comes back unchanged and goes on with its old clip, so a non-null result
// does not prove that the clip was swapped.
models::VorlinAudioSource* SoundManagerComponent::ChangeAudioOn(
    VorlinAudioSource* audioSource, const std::string& newAudioCategory,
    const std::optional<std::string>& newAudioId) {
    if (Catalogue("ChangeAudioOn") == nullptr) {
        return audioSource;
    }
    const std::optional<models::IdentifiedAudioClip> clip =
        GetIdentifiedClip(newAudioCategory, newAudioId);
    if (!clip) {
        Tools::ShellLog::LogWarning(INVALID_AUDIO_CLIP_KEY_ERROR);
        return audioSource;
    }
    return SoundManager::ChangeAudioOn(audioSource, *clip);
}

// Describes the records first, then the components whose fields hold them. The strings are the
// names by which data and button handlers refer to these members, such as "OnClick", so renaming
// one breaks whatever uses it.
void RegisterSoundTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.AddRecord<models::IdentifiedAudioClip>("IdentifiedAudioClip")
        .Field("ID", &models::IdentifiedAudioClip::ID)
        .Field("Type", &models::IdentifiedAudioClip::Type)
        .Field("AudioClip", &models::IdentifiedAudioClip::AudioClip);
    registry.AddRecord<models::AudioClipsCategory>("AudioClipsCategory")
        .Field("ID", &models::AudioClipsCategory::ID)
        .Field("AudioClips", &models::AudioClipsCategory::AudioClips);
    registry.AddRecord<models::IdentifiedMixer>("IdentifiedMixer")
        .Field("ID", &models::IdentifiedMixer::ID)
        .Field("Mixer", &models::IdentifiedMixer::Mixer);
    registry.AddRecord<models::IdentifiedSnapshot>("IdentifiedSnapshot")
        .Field("ID", &models::IdentifiedSnapshot::ID)
        .Field("Snapshot", &models::IdentifiedSnapshot::Snapshot);
    registry.Add<SoundManagerComponent, Engine::Behaviour>("SoundManagerComponent")
        .Field("MusicIsMuted", &SoundManagerComponent::MusicIsMuted)
        .Field("FXIsMuted", &SoundManagerComponent::FXIsMuted)
        .Field("Mixers", &SoundManagerComponent::Mixers)
        .Field("Snapshots", &SoundManagerComponent::Snapshots)
        .Field("AudioClips", &SoundManagerComponent::AudioClips);
    // Only ID is listed as a field; the rest of a source is set in code when it is prepared for
    // playing.
    registry.Add<models::VorlinAudioSource, Engine::Behaviour>("VorlinAudioSource")
        .Field("ID", &models::VorlinAudioSource::ID);
    registry.Add<MuteButtonComponent, Engine::Behaviour>("MuteButtonComponent")
        .Field("ActiveMute", &MuteButtonComponent::ActiveMute)
        .Field("IsMute", &MuteButtonComponent::IsMute)
        .Field("MuteSoundImage", &MuteButtonComponent::MuteSoundImage)
        .Field("UnMuteSoundImage", &MuteButtonComponent::UnMuteSoundImage)
        .Method("OnClick", &MuteButtonComponent::OnClick)
        .Method("Mute", &MuteButtonComponent::Mute)
        .Method("UnMute", &MuteButtonComponent::UnMute);
}

}  // namespace Vorlin::Services::GameTools::Sound
