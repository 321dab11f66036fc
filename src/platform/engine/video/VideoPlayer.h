#pragma once
// VideoPlayer: the engine's video player, as a model of state. It holds a source (an address or
// a local file), whether it loops, where its picture goes (a render texture) and how its sound
// goes out, and moves through prepare -> prepared -> play / pause / stop with a frame position.
// Nothing is decoded: "prepared" means the source was found usable.
//
//   auto* player = object->AddComponent<Engine::VideoPlayer>();
//   player->SetUrl((folder / "clip.mp4").string());
//   player->prepareCompleted.Connect([](Engine::VideoPlayer& p) { p.Pause(); });
//   player->Prepare();  // settles in the player's next frame
//
// A local file (a plain path or a "file://" address) prepares only when it exists and starts
// with an MP4 "ftyp" box; anything else raises errorReceived with the reason. An http or https
// address prepares while the device has internet reachability, and stays preparing otherwise.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "platform/engine/graphics/RenderTexture.h"

namespace Engine {

enum class VideoSource { VideoClip, Url };
enum class VideoRenderMode {
    CameraFarPlane,
    CameraNearPlane,
    RenderTexture,
    MaterialOverride,
    APIOnly
};
enum class VideoAspectRatio {
    NoScaling,
    FitVertically,
    FitHorizontally,
    FitInside,
    FitOutside,
    Stretch
};
enum class VideoAudioOutputMode { None, AudioSource, Direct, APIOnly };

class VideoPlayer final : public Behaviour {
  public:
    [[nodiscard]] VideoSource source() const { return source_; }
    void SetSource(VideoSource source) { source_ = source; }
    [[nodiscard]] const std::string& url() const { return url_; }
    // A new source drops any preparation.
    void SetUrl(std::string url);

    [[nodiscard]] bool isLooping() const { return isLooping_; }
    void SetIsLooping(bool looping) { isLooping_ = looping; }
    [[nodiscard]] bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    [[nodiscard]] VideoRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(VideoRenderMode mode) { renderMode_ = mode; }
    [[nodiscard]] VideoAspectRatio aspectRatio() const { return aspectRatio_; }
    void SetAspectRatio(VideoAspectRatio ratio) { aspectRatio_ = ratio; }
    [[nodiscard]] VideoAudioOutputMode audioOutputMode() const { return audioOutputMode_; }
    void SetAudioOutputMode(VideoAudioOutputMode mode) { audioOutputMode_ = mode; }
    [[nodiscard]] const std::shared_ptr<RenderTexture>& targetTexture() const {
        return targetTexture_;
    }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
        targetTexture_ = std::move(texture);
    }
    // Track 0 only: the model has one audio track.
    [[nodiscard]] bool GetDirectAudioMute(std::uint16_t track) const;
    void SetDirectAudioMute(std::uint16_t track, bool mute);

    // Starts preparing the source; the outcome comes in the player's next frame.
    void Prepare();
    [[nodiscard]] bool isPreparing() const { return state_ == State::Preparing; }
    [[nodiscard]] bool isPrepared() const { return state_ >= State::Prepared; }
    [[nodiscard]] bool isPlaying() const { return state_ == State::Playing; }
    [[nodiscard]] bool isPaused() const { return state_ == State::Paused; }
    // The reason of the last failed preparation ("" when none failed).
    [[nodiscard]] const std::string& lastError() const { return lastError_; }

    // Plays a prepared source; an unprepared one is prepared first and plays once prepared.
    void Play();
    void Pause();
    // Back to unprepared, at frame 0.
    void Stop();
    [[nodiscard]] std::int64_t frame() const { return frame_; }
    void SetFrame(std::int64_t frame) { frame_ = frame < 0 ? 0 : frame; }

    // Whether a local file holds a video this player accepts; the reason otherwise.
    [[nodiscard]] static std::string CheckLocalFile(const std::filesystem::path& file);

    Signal<VideoPlayer&> prepareCompleted;
    Signal<VideoPlayer&, const std::string&> errorReceived;

    void Awake() override;
    void Update() override;

  private:
    friend void RegisterVideoTypes();
    enum class State { Idle, Preparing, Failed, Prepared, Playing, Paused };
    void FinishPreparing();

    VideoSource source_ = VideoSource::Url;
    std::string url_;
    bool isLooping_ = false;
    bool playOnAwake_ = true;
    bool playWhenPrepared_ = false;
    bool mute_ = false;
    VideoRenderMode renderMode_ = VideoRenderMode::RenderTexture;
    VideoAspectRatio aspectRatio_ = VideoAspectRatio::FitVertically;
    VideoAudioOutputMode audioOutputMode_ = VideoAudioOutputMode::Direct;
    std::shared_ptr<RenderTexture> targetTexture_;
    State state_ = State::Idle;
    std::int64_t frame_ = 0;
    std::string lastError_;
};

void RegisterVideoTypes();

}  // namespace Engine
