/*
 * Couples one engine audio source to a repeating check that notices when its clip has ended. Init
 * binds source and clip, Play starts the sound and the check, and the check, an outside call and
 * OnDestroy all end it through Stop, whose work isStopped_ guards against repeats. Init comes
 * before Play: with no audio source Play makes no sound, and the first check then ends it.
 */
#include "game/GameTools/Sound/models/VorlinAudioSource.h"

#include "game/GameTools/Sound/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "sdk/toolkit/Sequence/Sequence.h"

namespace Vorlin::Services::GameTools::Sound::models {

std::string ObjectText(const Engine::Object* object, const char* kind) {
    return object != nullptr ? object->name() + " (" + kind + ")" : std::string();
}

std::string IdentifiedAudioClip::ToString() const {
    return "IdentifiedAudioClip{ \nID : " + ID + "\ntype : " + Sound::ToString(Type) +
           "\nAudioClip" + ObjectText(AudioClip.get(), "AudioClip") + "\n}";
}

// The check repeats on its own, so it is stopped here if it still runs when the source goes.
VorlinAudioSource::~VorlinAudioSource() {
    if (IsWatching()) {
        _stopSequence->StopNow();
    }
}

VorlinAudioSource& VorlinAudioSource::Init(const IdentifiedAudioClip& audioClip,
                                           Engine::AudioMixerGroup* audioMixer,
                                           Engine::AudioSource* audioSource, EndAction onEnd) {
    if (audioSource == nullptr) {
        audioSource = gameObject()->AddComponent<Engine::AudioSource>();
    }
    AudioSource = audioSource;
    Clip = audioClip;
    audioSource->SetClip(audioClip.AudioClip.get());
    // Group "Fx" and clip "Drum" give "VorlinAudioSource_FxDrum"; without a group it is
    // "VorlinAudioSource_Drum".
    ID = "VorlinAudioSource_";
    if (audioMixer != nullptr) {
        ID += audioMixer->name();
        audioSource->SetOutputAudioMixerGroup(audioMixer);
    }
    ID += audioClip.ID;
    OnEnd = std::move(onEnd);
    isPaused_ = false;
    isStopped_ = false;
    return *this;
}

VorlinAudioSource& VorlinAudioSource::Init(Engine::AudioSource* audioSource, SoundType type,
                                           const std::string& id) {
    (void)id;
    AudioSource = audioSource;
    Engine::AudioClip* clip = audioSource != nullptr ? audioSource->clip() : nullptr;
    // With no source, or a source without a clip, the record's ID is just "Clip_".
    Clip =
        IdentifiedAudioClip(clip, "Clip_" + (clip != nullptr ? clip->name() : std::string()), type);
    return *this;
}

bool VorlinAudioSource::IsWatching() const {
    return _stopSequence && _stopSequence->IsRunning();
}

void VorlinAudioSource::Play() {
    if (AudioSource) {
        AudioSource->Play();
    }
    // Made at the first Play only. A later one, from Resume or Replace, restarts the audio and
    // leaves this sequence as it is, so checks do not pile up.
    if (!_stopSequence) {
        _stopSequence = DevTools::Sequence::Create();
        // The step holds a reference that reads null once this source is gone.
        _stopSequence->AddAction([self = Engine::Ref<VorlinAudioSource>(this)] {
            if (self) {
                self->CheckEnd();
            }
        });
        _stopSequence->RunRepeat(-1, 0.0f, END_WATCH_RATE);
    }
}

void VorlinAudioSource::CheckEnd() {
    if (isStopped_ || isPaused_) {
        return;
    }
    // Both conditions are needed: at 0 and playing, the clip has just begun; at 2.5 and not
    // playing, it is merely halted. A lost audio source counts as an end too.
    if (!AudioSource || (AudioSource->time() == 0.0f && !AudioSource->isPlaying())) {
        Stop();
    }
}

void VorlinAudioSource::Stop() {
    if (isStopped_) {
        return;
    }
    // Set before the calls below, since the register, the end action or the object's destruction
    // (through OnDestroy) can lead back into Stop, which then returns at once.
    isStopped_ = true;
    SoundManager::Stop(this);
    if (IsWatching()) {
        _stopSequence->StopNow();
    }
    if (AudioSource) {
        AudioSource->Stop();
    }
    if (OnEnd) {
        // Moved out first: the action runs once even if it stops this source again.
        const EndAction onEnd = std::move(OnEnd);
        OnEnd = nullptr;
        onEnd(*this);
    }
    // Comes last because the end action is handed this source and needs it whole.
    if (!destroying_ && gameObject() != nullptr) {
        Engine::Destroy(gameObject());
    }
}

void VorlinAudioSource::OnDestroy() {
    // Set before Stop, so that Stop does not ask to destroy an object already being destroyed; its
    // other steps still run if it had not stopped yet.
    destroying_ = true;
    Stop();
}

void VorlinAudioSource::Pause() {
    if (!isPaused_) {
        isPaused_ = true;
        if (AudioSource) {
            AudioSource->Pause();
        }
    }
}

// Continues a paused source; one that is not paused is played again only if it is silent, so
// resuming a sounding source changes nothing.
void VorlinAudioSource::Resume() {
    if (isPaused_) {
        isPaused_ = false;
        if (AudioSource) {
            AudioSource->UnPause();
        }
    } else if (!AudioSource || !AudioSource->isPlaying()) {
        Play();
    }
}

void VorlinAudioSource::Mute() {
    if (AudioSource) {
        AudioSource->mute = true;
    }
    isMuted_ = true;
}

void VorlinAudioSource::UnMute() {
    if (AudioSource) {
        AudioSource->mute = false;
    }
    isMuted_ = false;
}

void VorlinAudioSource::Replace(const IdentifiedAudioClip& newAudio) {
    if (AudioSource) {
        // Stops the engine's source directly, not through this class's Stop, which would leave the
        // register, run the end action and destroy the object.
        AudioSource->Stop();
        AudioSource->SetClip(newAudio.AudioClip.get());
    }
    Clip = newAudio;
    Play();
}

std::string VorlinAudioSource::ToString() const {
    const auto flag = [](bool value) { return value ? std::string("True") : std::string("False"); };
    return "VorlinAudioSource{\nID : " + ID + ",\nAudioSource : " +
           ObjectText(AudioSource ? AudioSource->gameObject() : nullptr, "AudioSource") +
           ",\nIdentifiedAudioClip : " + Clip.ToString() + "\nIsPaused : " + flag(isPaused_) +
           "\nIsStopped : " + flag(isStopped_) +
           "\nOnEnd : " + (OnEnd ? std::string("Action") : std::string()) + "}";
}

}  // namespace Vorlin::Services::GameTools::Sound::models
