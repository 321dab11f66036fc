/*
 * Drives the sound manager from the scene's buttons and shows its state as text. The controller
 * holds on to one music source, and that reference decides what the music operations do: play
 * starts a source or resumes the held one, pause keeps it and stop lets it go. Effects are started
 * and not held.
 */
#include "devtools/GameToolsCheck/SoundCheckController.h"

#include <cstdio>

#include "game/GameTools/Sound/SoundManager.h"
#include "game/GameTools/Sound/SoundManagerComponent.h"
#include "platform/engine/Log.h"

namespace Vorlin::DevTools {

using Services::GameTools::Sound::SoundCatalogueError;
using Services::GameTools::Sound::SoundManager;
using Services::GameTools::Sound::SoundManagerComponent;
using Services::GameTools::Sound::SoundType;

void SoundCheckController::Start() {
    if (playOnStart) {
        PlayMusic();
    }
}

void SoundCheckController::Update() {
    // The text is optional; the music and effects work without it.
    if (status) {
        status->SetText(Status());
    }
}

void SoundCheckController::PlayMusic() {
    // A held source is resumed, never started twice, so repeated presses don't stack music.
    if (music_) {
        SoundManager::Resume(music_.get());
        return;
    }
    music_ = SoundManagerComponent::Play("Music", std::nullopt, transform(), "Music");
    if (music_ && music_->AudioSource) {
        // Read only when a source starts; changing loopMusic later affects the next start, not the
        // running source.
        music_->AudioSource->loop = loopMusic;
    }
}

void SoundCheckController::PauseMusic() {
    if (music_) {
        SoundManager::Pause(music_.get());
    }
}

void SoundCheckController::StopMusic() {
    if (music_) {
        SoundManager::Stop(music_.get());
        // Without this, the next PlayMusic would try to resume the stopped source instead of
        // starting a new one.
        music_ = nullptr;
    }
}

void SoundCheckController::PlayFx(const std::string& clipId) {
    try {
        (void)SoundManagerComponent::Play("Fx", clipId, transform(), "Fx");
    } catch (const SoundCatalogueError& error) {
        // An ID the catalogue rejects is only logged, so a wrongly bound button doesn't break the
        // scene.
        Engine::Debug::LogWarning("PlayFx(\"" + clipId + "\"): " + error.what());
    }
}

void SoundCheckController::Snapshot(const std::string& id) {
    (void)SoundManagerComponent::ChangeSnapshot(id, transitionSeconds);
}

std::string SoundCheckController::Status() const {
    std::string music = "stopped";
    // A held source without its engine audio source also reads as "stopped", as there is no time
    // to show.
    if (const VorlinAudioSource* source = music_.get(); source != nullptr && source->AudioSource) {
        char time[32];
        std::snprintf(time, sizeof time, "%.1f s",
                      static_cast<double>(source->AudioSource->time()));
        music = std::string(source->IsPaused() ? "paused" : "playing") + " at " + time;
    }
    const auto snapshot = SoundManager::ActiveSnapshot();
    return "Music: " + music + "\nSnapshot: " + (snapshot ? snapshot->ID : std::string("none")) +
           "\nEffects playing: " +
           std::to_string(SoundManager::ActiveSounds(SoundType::FX).size()) + "\nMuted: music " +
           (SoundManager::IsMusicMuted() ? "yes" : "no") + ", effects " +
           (SoundManager::IsFXMuted() ? "yes" : "no");
}

}  // namespace Vorlin::DevTools
