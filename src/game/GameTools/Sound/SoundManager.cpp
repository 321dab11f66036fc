/*
 * Starts sounds and tracks them in one list per sound type, kept with the mute flags in the game's
 * state. The Play forms that build a source prepare a VorlinAudioSource and pass it to the last
 * form, which names it, applies its type's mute flag, starts it and then registers it. Operations
 * on many sounds walk a copy of the register, because stopping a sound changes the lists. A
 * source's list is found through its clip's type, so that type and the list holding the source
 * must change together.
 */
#include "game/GameTools/Sound/SoundManager.h"

#include <algorithm>

#include "game/Boot/GameState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::GameTools::Sound {
namespace {

SoundManagerState& State() {
    return Dunmere::Game().sound;
}

}  // namespace

using models::VorlinAudioSource;

// Creates the list on first use, which fixes the type's place in the walking order. That may grow
// the outer container, so do not hold a reference from one call across another call.
SoundManagerState::SourceList& SoundManager::ListOf(SoundType type) {
    auto& lists = State()._activeSounds;
    for (auto& [listType, list] : lists) {
        if (listType == type) {
            return list;
        }
    }
    return lists.emplace_back(type, SoundManagerState::SourceList{}).second;
}

// Leaves out references whose source is gone. The result is raw pointers, so callers that run
// callbacks during the walk test each source again before using it.
std::vector<VorlinAudioSource*> SoundManager::Registered() {
    std::vector<VorlinAudioSource*> all;
    for (const auto& [type, list] : State()._activeSounds) {
        (void)type;
        for (const auto& source : list) {
            if (source) {
                all.push_back(source.get());
            }
        }
    }
    return all;
}

// Searches without ListOf, so asking about a type never played does not add an empty list for it.
std::vector<VorlinAudioSource*> SoundManager::ActiveSounds(SoundType type) {
    std::vector<VorlinAudioSource*> found;
    for (const auto& [listType, list] : State()._activeSounds) {
        if (listType == type) {
            for (const auto& source : list) {
                if (source) {
                    found.push_back(source.get());
                }
            }
        }
    }
    return found;
}

VorlinAudioSource* SoundManager::Play(glm::vec3 position, const IdentifiedAudioClip& audioClip,
                                      Engine::AudioMixerGroup* audioMixer, EndAction onEnd) {
    Engine::GameObject* object = Engine::Runtime::Require().CreateGameObject("New Game Object");
    object->transform()->SetPosition(position);
    auto* source = object->AddComponent<VorlinAudioSource>();
    source->Init(audioClip, audioMixer, nullptr, std::move(onEnd));
    return Play(source);
}

VorlinAudioSource* SoundManager::Play(Engine::GameObject* parent,
                                      const IdentifiedAudioClip& audioClip,
                                      Engine::AudioMixerGroup* audioMixer, EndAction onEnd) {
    Engine::GameObject* object = Engine::Runtime::Require().CreateGameObject("New Game Object");
    // A null parent is accepted: the object then stays where CreateGameObject puts it.
    if (parent != nullptr) {
        object->transform()->SetParent(parent->transform(), false);
    }
    auto* source = object->AddComponent<VorlinAudioSource>();
    source->Init(audioClip, audioMixer, nullptr, std::move(onEnd));
    return Play(source);
}

VorlinAudioSource* SoundManager::Play(Engine::AudioSource* audioSource,
                                      Engine::AudioClip* audioClip, SoundType type,
                                      EndAction onEnd) {
    // A null audio source is passed on, so that the next form logs the warning and returns null.
    if (audioSource != nullptr) {
        audioSource->SetClip(audioClip);
    }
    return Play(audioSource, type, std::move(onEnd));
}

VorlinAudioSource* SoundManager::Play(Engine::AudioSource* audioSource, SoundType type,
                                      EndAction onEnd) {
    if (audioSource == nullptr || audioSource->gameObject() == nullptr) {
        Tools::ShellLog::LogWarning("SoundManager.Play: no audio source to play on");
        return nullptr;
    }
    auto* source = audioSource->gameObject()->AddComponent<VorlinAudioSource>();
    source->Init(audioSource, type, {});
    // Set before Play, so the callback is in place even if the sound ends while starting.
    source->OnEnd = std::move(onEnd);
    return Play(source);
}

void SoundManager::Start(VorlinAudioSource& source) {
    source.gameObject()->SetName(source.ID);
    // Muted before it plays, so a sound of a muted type is not heard even briefly.
    if (State()._mutedType[source.Clip.Type]) {
        source.Mute();
    }
    source.Play();
}

// Returns null only for null input. A source that ended during the start is still returned, though
// it is not in the register.
VorlinAudioSource* SoundManager::Play(VorlinAudioSource* source) {
    if (source == nullptr) {
        return nullptr;
    }
    Start(*source);
    if (!source->IsStopped()) {  // a clip that could not start has ended already
        ListOf(source->Clip.Type).emplace_back(source);
    }
    return source;
}

bool SoundManager::IsSourceRegistered(const VorlinAudioSource* source) {
    if (source == nullptr) {
        return false;
    }
    for (const auto& [type, list] : State()._activeSounds) {
        if (type == source->Clip.Type) {
            // ListOf keeps a single list per type, so the first match decides and no other list
            // needs a look.
            return std::any_of(list.begin(), list.end(),
                               [source](const auto& entry) { return entry.get() == source; });
        }
    }
    return false;
}

// A source that is not registered, null included, gets a warning and is left as it is.
void SoundManager::Stop(VorlinAudioSource* source) {
    if (!IsSourceRegistered(source)) {
        Tools::ShellLog::LogWarning(AUDIO_SOURCE_IS_NOT_REGISTERED);
        return;
    }
    if (!source->IsStopped()) {
        source->Stop();  // comes back here to unregister
    }
    auto& list = ListOf(source->Clip.Type);
    // The nested call made through source->Stop() has usually removed the source by now. This
    // covers one that was already stopped on entry, and it sweeps out empty references as well.
    std::erase_if(list, [source](const auto& entry) { return !entry || entry.get() == source; });
}

void SoundManager::Stop(const Filter& filter) {
    for (VorlinAudioSource* source : Registered()) {
        const Engine::Ref<VorlinAudioSource> alive(source);
        // Ending an earlier sound can run code that destroys or stops this one, so its state is
        // read now and not when the copy was made.
        if (alive && !source->IsStopped() && filter(*source)) {
            Stop(source);
        }
    }
}

void SoundManager::Flush() {
    for (VorlinAudioSource* source : Registered()) {
        const Engine::Ref<VorlinAudioSource> alive(source);
        // Stopping one sound may have unregistered another; without this test Stop would log a
        // warning for it.
        if (alive && IsSourceRegistered(source)) {
            Stop(source);
        }
    }
}

VorlinAudioSource* SoundManager::Pause(VorlinAudioSource* source) {
    if (!IsSourceRegistered(source)) {
        Tools::ShellLog::LogWarning(AUDIO_SOURCE_IS_NOT_REGISTERED);
        return source;
    }
    source->Pause();
    return source;
}

// An unregistered source is returned unchanged, and unlike Pause this logs nothing.
VorlinAudioSource* SoundManager::Resume(VorlinAudioSource* source) {
    if (!IsSourceRegistered(source)) {
        return source;
    }
    if (source->IsPaused()) {
        source->Resume();
    } else {
        // Going through Start also applies the type's mute flag as it stands now.
        Start(*source);  // started again; it stays registered once
    }
    return source;
}

std::vector<VorlinAudioSource*> SoundManager::AffectAllFilteredAudio(const Filter& filter,
                                                                     const Action& action) {
    std::vector<VorlinAudioSource*> affected;
    for (VorlinAudioSource* source : Registered()) {
        const Engine::Ref<VorlinAudioSource> alive(source);
        if (alive && filter(*source)) {
            // Recorded before the action runs, so the result lists the source whatever the action
            // does to it.
            affected.push_back(source);
            action(*source);
        }
    }
    return affected;
}

std::vector<VorlinAudioSource*> SoundManager::Pause(const Filter& filter) {
    return AffectAllFilteredAudio(filter, [](VorlinAudioSource& source) { source.Pause(); });
}

// Calls Resume on each accepted source directly; a source that is not paused is not started again,
// as the single-source form would do.
std::vector<VorlinAudioSource*> SoundManager::Resume(const Filter& filter) {
    return AffectAllFilteredAudio(filter, [](VorlinAudioSource& source) { source.Resume(); });
}

std::vector<VorlinAudioSource*> SoundManager::Mute(const Filter& filter) {
    return AffectAllFilteredAudio(filter, [](VorlinAudioSource& source) { source.Mute(); });
}

std::vector<VorlinAudioSource*> SoundManager::UnMute(const Filter& filter) {
    return AffectAllFilteredAudio(filter, [](VorlinAudioSource& source) { source.UnMute(); });
}

// Changes the sounds registered now and leaves the type's flag alone; SetMuted does both.
void SoundManager::Mute(SoundType type) {
    for (VorlinAudioSource* source : ActiveSounds(type)) {
        source->Mute();
    }
}

void SoundManager::UnMute(SoundType type) {
    for (VorlinAudioSource* source : ActiveSounds(type)) {
        source->UnMute();
    }
}

void SoundManager::SetMuted(SoundType type, bool muted) {
    // The flag covers sounds started later, the calls below those already registered.
    State()._mutedType[type] = muted;
    if (muted) {
        Mute(type);
    } else {
        UnMute(type);
    }
}

void SoundManager::MuteMusic() {
    SetMuted(SoundType::Music, true);
}
void SoundManager::MuteFX() {
    SetMuted(SoundType::FX, true);
}
void SoundManager::MuteAll() {
    MuteFX();
    MuteMusic();
}
void SoundManager::UnMuteMusic() {
    SetMuted(SoundType::Music, false);
}
void SoundManager::UnMuteFX() {
    SetMuted(SoundType::FX, false);
}
void SoundManager::UnMuteAll() {
    UnMuteFX();
    UnMuteMusic();
}
bool SoundManager::IsFXMuted() {
    return State()._mutedType[SoundType::FX];
}
bool SoundManager::IsMusicMuted() {
    return State()._mutedType[SoundType::Music];
}

models::IdentifiedSnapshot SoundManager::ChangeSnapshot(const IdentifiedSnapshot& snapshot,
                                                        int timeDelay) {
    if (snapshot.Snapshot) {
        snapshot.Snapshot->TransitionTo(static_cast<float>(timeDelay));
    } else {
        Tools::ShellLog::LogWarning("SoundManager.ChangeSnapshot: snapshot \"" + snapshot.ID +
                                    "\" has no mixer snapshot");
    }
    // Recorded even when there was no mixer snapshot to move to, so ActiveSnapshot gives the last
    // one asked for.
    State().ActiveSnapshot = snapshot;
    return snapshot;
}

std::optional<models::IdentifiedSnapshot> SoundManager::ActiveSnapshot() {
    return State().ActiveSnapshot;
}

VorlinAudioSource* SoundManager::ChangeAudioOn(VorlinAudioSource* audioSource,
                                               const IdentifiedAudioClip& newAudio) {
    if (audioSource == nullptr) {
        return nullptr;
    }
    // The register moves before Replace, while Clip.Type still names the list that holds the
    // source. Going from Music to FX, the source leaves the Music list and joins the end of the FX
    // list. With an equal type, or an unregistered source, only the clip is replaced.
    if (newAudio.Type != audioSource->Clip.Type && IsSourceRegistered(audioSource)) {
        auto& from = ListOf(audioSource->Clip.Type);
        // Finished with this list before ListOf runs again, since that call may add a list and
        // move the others.
        std::erase_if(from,
                      [audioSource](const auto& entry) { return entry.get() == audioSource; });
        ListOf(newAudio.Type).emplace_back(audioSource);
    }
    audioSource->Replace(newAudio);
    return audioSource;
}

}  // namespace Vorlin::Services::GameTools::Sound
