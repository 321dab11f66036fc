#include "platform/engine/video/VideoPlayer.h"

#include <array>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/TypeRegistry.h"

namespace Engine {

namespace {

bool IsWebAddress(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

void VideoPlayer::SetUrl(std::string url) {
    url_ = std::move(url);
    if (state_ != State::Idle) {
        state_ = State::Idle;
        frame_ = 0;
    }
}

bool VideoPlayer::GetDirectAudioMute(std::uint16_t track) const {
    return track == 0 && mute_;
}

void VideoPlayer::SetDirectAudioMute(std::uint16_t track, bool mute) {
    if (track == 0) {
        mute_ = mute;
    }
}

std::string VideoPlayer::CheckLocalFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return "Cannot read file " + file.string();
    }
    std::ifstream in(file, std::ios::binary);
    std::array<char, 8> head{};
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
        std::string_view(head.data() + 4, 4) != "ftyp") {
        return "Not a video file: " + file.string();
    }
    return {};
}

void VideoPlayer::Prepare() {
    if (state_ == State::Preparing || isPrepared()) {
        return;
    }
    lastError_.clear();
    state_ = State::Preparing;
}

void VideoPlayer::FinishPreparing() {
    if (IsWebAddress(url_)) {
        if (Application::internetReachability() == NetworkReachability::NotReachable) {
            return;  // stays preparing
        }
    } else {
        std::string path = url_;
        if (path.starts_with("file://")) {
            path.erase(0, 7);
        }
        lastError_ = path.empty() ? std::string("No video source") : CheckLocalFile(path);
        if (!lastError_.empty()) {
            state_ = State::Failed;
            playWhenPrepared_ = false;
            errorReceived.Emit(*this, lastError_);
            return;
        }
    }
    state_ = playWhenPrepared_ ? State::Playing : State::Prepared;
    playWhenPrepared_ = false;
    prepareCompleted.Emit(*this);
}

void VideoPlayer::Play() {
    if (isPrepared()) {
        state_ = State::Playing;
        return;
    }
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::Pause() {
    if (isPrepared()) {
        state_ = State::Paused;
    }
}

void VideoPlayer::Stop() {
    state_ = State::Idle;
    playWhenPrepared_ = false;
    frame_ = 0;
}

void VideoPlayer::Awake() {
    if (playOnAwake_ && !url_.empty()) {
        Play();
    }
}

void VideoPlayer::Update() {
    if (state_ == State::Preparing) {
        FinishPreparing();
    } else if (state_ == State::Playing) {
        ++frame_;
    }
}

void RegisterVideoTypes() {
    TypeRegistry::Global()
        .Add<VideoPlayer, Behaviour>("VideoPlayer")
        .Field("url", &VideoPlayer::url_)
        .Field("isLooping", &VideoPlayer::isLooping_)
        .Field("playOnAwake", &VideoPlayer::playOnAwake_);
}

}  // namespace Engine
