/*
 * Treats the sound manager's flags as the truth and IsMute as a copy of them, so a change made
 * elsewhere shows here by the next Update. A click chooses between Mute and UnMute from that copy.
 */
#include "game/GameTools/Sound/MuteButtonComponent.h"

#include "game/GameTools/Sound/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace Vorlin::Services::GameTools::Sound {

void MuteButtonComponent::Update() {
    switch (ActiveMute) {
        case MuteType::Music:
            IsMute = SoundManager::IsMusicMuted();
            break;
        case MuteType::FX:
            IsMute = SoundManager::IsFXMuted();
            break;
        case MuteType::All:
            // Needs both flags: with music muted and effects audible this is false, so the next
            // click mutes both.
            IsMute = SoundManager::IsMusicMuted() && SoundManager::IsFXMuted();
            break;
    }
    RefreshImage();
}

void MuteButtonComponent::RefreshImage() {
    // Without an Image on the object the toggle still works, it just has nothing to show.
    if (auto* image = GetComponent<Engine::UI::Image>()) {
        image->SetSprite(IsMute ? UnMuteSoundImage : MuteSoundImage);
    }
}

void MuteButtonComponent::OnClick() {
    if (IsMute) {
        UnMute();
    } else {
        Mute();
    }
}

void MuteButtonComponent::Mute() {
    switch (ActiveMute) {
        case MuteType::Music:
            SoundManager::MuteMusic();
            break;
        case MuteType::FX:
            SoundManager::MuteFX();
            break;
        case MuteType::All:
            SoundManager::MuteAll();
            break;
    }
    // Set at once, so the picture changes with the click and does not wait for the next Update.
    IsMute = true;
    RefreshImage();
}

void MuteButtonComponent::UnMute() {
    switch (ActiveMute) {
        case MuteType::Music:
            SoundManager::UnMuteMusic();
            break;
        case MuteType::FX:
            SoundManager::UnMuteFX();
            break;
        case MuteType::All:
            SoundManager::UnMuteAll();
            break;
    }
    IsMute = false;
    RefreshImage();
}

}  // namespace Vorlin::Services::GameTools::Sound
