/*
 * Keeps playback as plain state: the control methods change flags and a time, and no sound is made
 * here. In the audio phase the system walks the sources that joined it, advances each one, gathers
 * a voice from those still playing and submits the frame to the device. A source joins in OnEnable
 * and leaves in OnDisable, so while disabled it keeps its flags and time but stands still.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/audio/AudioSystem.h"

namespace Engine {
// Setting the clip already held leaves playback running.
void AudioSource::SetClip(AudioClip* clip) {
    if (clip_.get() != clip) {
        Stop();
    }
    clip_ = clip;
}

void AudioSource::Play() {
    time_ = 0.0;
    paused_ = false;
    if (!clip_) {
        playing_ = false;
        Debug::LogWarning("AudioSource on '" +
                          (gameObject() != nullptr ? gameObject()->name() : std::string("?")) +
                          "': no clip to play");
        return;
    }
    playing_ = true;
    // Makes the next Advance skip its step, so the first voice starts at position 0 and not one
    // frame in.
    fresh_ = true;
    // Unique per playback: the object's id above, this source's count of plays below.
    voiceId_ =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(GetInstanceID())) << 32) | ++plays_;
}

void AudioSource::Pause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (paused_) {
        paused_ = false;
        // Without a clip the source ends up neither playing nor paused, with its time kept.
        playing_ = clip_ != nullptr;
    }
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::SetTime(float seconds) {
    // With no clip the range is 0..0, so the time can only be 0.
    const double length = clip_ ? clip_->length() : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

float AudioSource::effectiveGain() const {
    if (mute) {
        return 0.0f;
    }
    const float group = output_ ? output_->gain() : 1.0f;
    return std::max(0.0f, volume) * group;
}

AudioVoice AudioSource::Voice() const {
    AudioVoice voice;
    voice.id = voiceId_;
    voice.pcm = clip_ ? clip_->pcm() : nullptr;
    voice.position = time_;
    voice.gain = effectiveGain();
    voice.loop = loop;
    return voice;
}

void AudioSource::Advance(double seconds) {
    if (!playing_) {
        return;
    }
    if (!clip_) {
        Stop();
        return;
    }
    if (fresh_) {  // started this frame: it sounds from its start
        fresh_ = false;
        return;
    }
    const double length = clip_->length();
    time_ += std::max(0.0, seconds);
    if (time_ < length) {
        return;
    }
    if (loop && length > 0.0) {
        // Keeps the overshoot so that loops don't drift: length 2.0 and time 2.15 go on from 0.15.
        // A clip of length 0 stops even when looping, since fmod by 0 gives NaN.
        time_ = std::fmod(time_, length);
        return;
    }
    Stop();
}

void AudioSource::OnEnable() {
    if (auto* runtime = Runtime::Current()) {
        pass_ = runtime->Context<AudioSystem>().Join(*this);
    }
}

void AudioSource::OnDisable() {
    pass_.Leave();
}

void AudioSource::Start() {
    if (playOnAwake && !playing_) {
        Play();
    }
}

AudioSystem::AudioSystem(Runtime& runtime)
    : ComponentSystem(runtime, FramePhase::Audio), output_(std::make_shared<NullAudioDevice>()) {}

void AudioSystem::SetOutput(std::shared_ptr<AudioOutput> output) {
    // The device is never null, so Run can submit without a test.
    output_ = output ? std::move(output) : std::make_shared<NullAudioDevice>();
}

void AudioSystem::Run() {
    const double delta = runtime().time().unscaledDeltaTime;
    auto frame = std::make_shared<AudioFrame>();
    // Advancing comes before the test, so a source that ends in this step adds no voice.
    ForEachMember([&](AudioSource& source) {
        source.Advance(delta);
        if (source.isPlaying()) {
            frame->voices.push_back(source.Voice());
        }
    });
    // Each run builds a new frame, so a holder of an earlier one never sees it change.
    last_ = frame;
    output_->Submit(last_);
}

void RegisterAudioTypes() {
    auto& registry = TypeRegistry::Global();
    registry.AddRecord<AudioMixerGroupSettings>("AudioMixerGroupSettings")
        .Field("name", &AudioMixerGroupSettings::name)
        .Field("volume", &AudioMixerGroupSettings::volume);
    registry.AddRecord<AudioMixerSnapshotSettings>("AudioMixerSnapshotSettings")
        .Field("name", &AudioMixerSnapshotSettings::name)
        .Field("volumes", &AudioMixerSnapshotSettings::volumes);
    registry.Add<AudioMixer, ScriptableObject>("AudioMixer")
        .Field("groups", &AudioMixer::groups)
        .Field("snapshots", &AudioMixer::snapshots);
    registry.Add<AudioSource, Behaviour>("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("outputAudioMixerGroup", &AudioSource::output_)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace Engine
