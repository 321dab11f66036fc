/*
 * Opens an SDL output whose callback mixes the latest submitted frame of voices, and ties that
 * output to the runtime's audio system for as long as an attachment lives. Submit and Fill share
 * only the frame pointer, guarded by the mutex; the mixing itself runs outside the lock, so Submit
 * never waits for it. The mixer is built between opening the device and unpausing it, because the
 * callback uses it unchecked.
 */
#include "platform/window/AudioDevice.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <span>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/audio/AudioSystem.h"

namespace Engine {

struct SdlAudioDevice::Impl {
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    std::string driver;
    std::mutex mutex;
    std::shared_ptr<const AudioFrame> frame;
    std::unique_ptr<VoiceMixer> mixer;  // the audio thread's alone

    static void Callback(void* self, Uint8* stream, int length) {
        static_cast<Impl*>(self)->Fill(stream, length);
    }

    void Fill(Uint8* stream, int length) {
        std::shared_ptr<const AudioFrame> current;
        {
            // The copied pointer keeps the frame alive through the mix, even when Submit replaces
            // it meanwhile.
            const std::lock_guard lock(mutex);
            current = frame;
        }
        // SDL gives the length in bytes: 8192 bytes are 2048 floats, or 1024 stereo sample pairs.
        const auto count = static_cast<std::size_t>(length) / sizeof(float);
        std::span<float> out(reinterpret_cast<float*>(stream), count);
        if (!current) {
            std::memset(stream, 0, static_cast<std::size_t>(length));
            return;
        }
        mixer->Mix(*current, out);
    }
};

SdlAudioDevice::SdlAudioDevice() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    impl_->driver = driver != nullptr ? driver : "";
    // These drivers start without an error yet play nothing. The destructor does not run after a
    // throw here, so each failure path quits the subsystem itself.
    if (impl_->driver.empty() || impl_->driver == "dummy" || impl_->driver == "disk") {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("SDL audio: no sound device (driver \"" + impl_->driver + "\")");
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Impl::Callback;
    want.userdata = impl_.get();
    // Only the rate may differ from the request, so Fill can count on stereo floats.
    impl_->device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &impl_->spec, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (impl_->device == 0) {
        // Copied first, since quitting the subsystem could change SDL's error text.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("SDL audio device: " + error);
    }
    impl_->mixer = std::make_unique<VoiceMixer>(impl_->spec.freq);
    // SDL opens devices paused; callbacks start here.
    SDL_PauseAudioDevice(impl_->device, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(impl_->device);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Submit(std::shared_ptr<const AudioFrame> frame) {
    const std::lock_guard lock(impl_->mutex);
    impl_->frame = std::move(frame);
}

std::string SdlAudioDevice::name() const {
    return "SDL " + impl_->driver;
}

int SdlAudioDevice::rate() const {
    return impl_->spec.freq;
}

AudioAttachment::AudioAttachment(Runtime& runtime) : runtime_(runtime) {
    try {
        device_ = std::make_shared<SdlAudioDevice>();
        runtime_.Context<AudioSystem>().SetOutput(device_);
        Debug::Log("Sound: " + device_->name() + " at " + std::to_string(device_->rate()) + " Hz");
    } catch (const std::runtime_error& error) {
        Debug::Log(std::string("No sound: ") + error.what() + "; sound goes to the null device");
    }
}

AudioAttachment::~AudioAttachment() {
    if (device_) {
        if (auto* system = runtime_.FindContext<AudioSystem>()) {
            system->SetOutput(nullptr);
        }
    }
}

}  // namespace Engine
