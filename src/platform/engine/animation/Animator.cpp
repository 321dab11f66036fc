#include "platform/engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/AnimationSystem.h"

namespace Engine {
namespace {

// Bounds the work of one pass: clip loops scanned for events, and states passed through.
constexpr int kMaxCycles = 1000;
constexpr int kMaxHops = 16;

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (name.empty()) {
        return false;
    }
    if (stateName == name) {
        return true;
    }
    return stateName.size() == layerName.size() + 1 + name.size() &&
           stateName.substr(0, layerName.size()) == layerName &&
           stateName[layerName.size()] == '.' && stateName.substr(layerName.size() + 1) == name;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    Restart();
}

void Animator::SetSpeed(float speed) {
    speed_ = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
}

const std::vector<AnimatorControllerLayer>& Animator::Layers() const {
    static const std::vector<AnimatorControllerLayer> none;
    return controller_ ? controller_->layers() : none;
}

int Animator::layerCount() const {
    return static_cast<int>(Layers().size());
}

bool Animator::ValidLayer(int layer, const char* operation) const {
    if (layer >= 0 && layer < layerCount() && static_cast<std::size_t>(layer) < playback_.size()) {
        return true;
    }
    Debug::LogWarning(std::string(operation) + ": invalid layer index " + std::to_string(layer) +
                      " on animator '" + name() + "'");
    return false;
}

int Animator::FindState(int layer, std::string_view stateName) const {
    const auto& states = Layers()[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return layer >= 0 && layer < layerCount() && FindState(layer, stateName) >= 0;
}

std::shared_ptr<AnimationClip> Animator::ClipOf(int layer, int state) const {
    if (state < 0) {
        return nullptr;
    }
    const auto& motion =
        Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].motion;
    return controller_->Resolve(motion);
}

float Animator::NormalizedTime(int layer, const LayerState& playback) const {
    const auto clip = ClipOf(layer, playback.state);
    const float length = clip ? clip->length() : 0.0f;
    if (length > 0.0f) {
        return playback.time / length;
    }
    return playback.advanced ? 1.0f : 0.0f;
}

void Animator::Restart() {
    ++generation_;
    const auto& layers = Layers();
    playback_.assign(layers.size(), LayerState{});
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        if (layers[layer].states.empty()) {
            continue;
        }
        int state = layers[layer].defaultState.empty()
                        ? 0
                        : FindState(static_cast<int>(layer), layers[layer].defaultState);
        if (state < 0) {
            Debug::LogWarning("Animator '" + name() + "': default state '" +
                              layers[layer].defaultState + "' not found; starting in '" +
                              layers[layer].states.front().name + "'");
            state = 0;
        }
        Enter(static_cast<int>(layer), state, 0.0f);
    }
}

void Animator::Enter(int layer, int state, float normalizedTime) {
    auto& playback = playback_[static_cast<std::size_t>(layer)];
    playback.state = state;
    const auto clip = ClipOf(layer, state);
    const float start = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
    playback.time = clip ? start * clip->length() : 0.0f;
    playback.advanced = false;
    playback.fresh = true;
    playback.request.reset();
}

void Animator::Play(const std::string& stateName) {
    Play(stateName, -1, kKeepTime);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Debug::LogWarning("Animator '" + name() + "' has no controller to play '" +
                          std::string(stateName) + "'");
        return;
    }
    if (playback_.size() != Layers().size()) {
        Restart();
    }
    if (layer == -1) {
        for (int candidate = 0; candidate < layerCount(); ++candidate) {
            if (FindState(candidate, stateName) >= 0) {
                layer = candidate;
                break;
            }
        }
        if (layer == -1) {
            Debug::LogWarning("Animator.Play: state '" + std::string(stateName) +
                              "' could not be found on animator '" + name() + "'");
            return;
        }
    } else if (!ValidLayer(layer, "Animator.Play")) {
        return;
    }
    const int state = FindState(layer, stateName);
    if (state < 0) {
        Debug::LogWarning("Animator.Play: state '" + std::string(stateName) +
                          "' could not be found on layer " + std::to_string(layer) +
                          " of animator '" + name() + "'");
        return;
    }
    auto& playback = playback_[static_cast<std::size_t>(layer)];
    if (normalizedTime == kKeepTime) {
        const int target = playback.request ? playback.request->state : playback.state;
        if (target == state) {
            return;
        }
        normalizedTime = 0.0f;
    }
    playback.request = Request{state, std::isfinite(normalizedTime) ? normalizedTime : 0.0f};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) {
        return {};
    }
    const auto& playback = playback_[static_cast<std::size_t>(layer)];
    if (playback.state < 0) {
        return {};
    }
    const auto& layerData = Layers()[static_cast<std::size_t>(layer)];
    const auto& state = layerData.states[static_cast<std::size_t>(playback.state)];
    const auto clip = ClipOf(layer, playback.state);
    AnimatorStateInfo info;
    info.name = state.name;
    info.layerName = layerData.name;
    info.normalizedTime = NormalizedTime(layer, playback);
    info.length = clip ? clip->length() : 0.0f;
    info.speed = state.speed;
    info.loop = clip && clip->isLooping();
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (!ValidLayer(layer, "GetCurrentAnimatorClipInfo")) {
        return {};
    }
    auto clip = ClipOf(layer, playback_[static_cast<std::size_t>(layer)].state);
    if (!clip) {
        return {};
    }
    return {AnimatorClipInfo{std::move(clip), 1.0f}};
}

void Animator::Advance(float seconds) {
    if (!controller_) {
        return;
    }
    if (playback_.size() != Layers().size()) {
        Restart();
    }
    const float speed = std::isfinite(speed_) && speed_ > 0.0f ? speed_ : 0.0f;  // also as authored
    const float scaled = std::isfinite(seconds) && seconds > 0.0f ? seconds * speed : 0.0f;
    const Ref<Animator> self(this);
    const unsigned generation = generation_;
    for (int layer = 0; layer < static_cast<int>(playback_.size()); ++layer) {
        AdvanceLayer(layer, scaled);
        if (!self || generation_ != generation || LayersChanged()) {
            return;
        }
    }
}

bool Animator::LayersChanged() const {
    return playback_.size() != Layers().size();
}

void Animator::AdvanceLayer(int layer, float seconds) {
    auto* playback = &playback_[static_cast<std::size_t>(layer)];
    if (playback->request) {
        Enter(layer, playback->request->state, playback->request->normalizedTime);
    }
    if (playback->state < 0) {
        return;
    }
    // Valid while the pass goes on: events stop it when the controller's layers change.
    const auto& states = Layers()[static_cast<std::size_t>(layer)].states;
    const auto speedOf = [&states](int state) {
        return std::max(states[static_cast<std::size_t>(state)].speed, 0.0f);
    };
    auto clip = ClipOf(layer, playback->state);
    const float from = playback->time;
    const float to = from + seconds * speedOf(playback->state);
    const bool includeStart = playback->fresh;
    playback->time = to;
    playback->advanced = true;
    playback->fresh = false;
    if (clip && !FireEvents(layer, *clip, from, to, includeStart)) {
        return;
    }
    for (int hop = 0; hop < kMaxHops; ++hop) {
        playback = &playback_[static_cast<std::size_t>(layer)];
        const auto& current = states[static_cast<std::size_t>(playback->state)];
        if (current.next.empty() || NormalizedTime(layer, *playback) < 1.0f) {
            break;
        }
        const int next = FindState(layer, current.next);
        if (next < 0) {
            break;
        }
        // The time played beyond the end carries into the next state at its own speed.
        const float length = clip ? clip->length() : 0.0f;
        const float speed = speedOf(playback->state);
        const float overflow = length > 0.0f && speed > 0.0f
                                   ? (playback->time - length) / speed * speedOf(next)
                                   : 0.0f;
        Enter(layer, next, 0.0f);
        playback->time = overflow;
        playback->advanced = true;
        playback->fresh = false;
        clip = ClipOf(layer, next);
        if (clip && !FireEvents(layer, *clip, 0.0f, overflow, true)) {
            return;
        }
    }
}

bool Animator::FireEvents(int layer, const AnimationClip& clip, float from, float to,
                          bool includeStart) {
    if (clip.events().empty()) {
        return true;
    }
    // A handler may change the clip's events, the animator, or destroy the object.
    const std::vector<AnimationEvent> events = clip.events();
    const Ref<Animator> self(this);
    const unsigned generation = generation_;
    const auto passed = [&](float at) {
        return (includeStart ? at >= from : at > from) && at <= to;
    };
    const auto deliver = [&](const AnimationEvent& event) {
        GameObject* object = gameObject();
        if (object != nullptr) {
            object->SendMessage(event.functionName, event.parameter);
        }
        return self && generation_ == generation && !LayersChanged() &&
               !playback_[static_cast<std::size_t>(layer)].request;
    };
    const float length = clip.length();
    if (!clip.isLooping() || length <= 0.0f) {
        for (const auto& event : events) {
            if (passed(event.time) && !deliver(event)) {
                return false;
            }
        }
        return true;
    }
    // Events of every loop the window covers, by their time on the state's clock.
    const double cycles = std::floor(static_cast<double>(from) / length);
    // Beyond this the clock no longer tells one loop from the next (nor would the count fit).
    if (!std::isfinite(cycles) || std::fabs(cycles) > 9.0e15) {
        return true;
    }
    const auto firstCycle = static_cast<long long>(cycles);
    for (long long cycle = firstCycle; cycle < firstCycle + kMaxCycles; ++cycle) {
        const float cycleStart = static_cast<float>(cycle) * length;
        if (cycleStart > to) {
            break;
        }
        for (const auto& event : events) {
            if (passed(cycleStart + event.time) && !deliver(event)) {
                return false;
            }
        }
    }
    return true;
}

void Animator::OnEnable() {
    Restart();
    if (Runtime* runtime = Runtime::Current()) {
        pass_ = runtime->Context<AnimationSystem>().Join(*this);
    }
}

void Animator::OnDisable() {
    pass_.Leave();
}

AnimationSystem::AnimationSystem(Runtime& runtime)
    : ComponentSystem(runtime, FramePhase::Animation) {}

void AnimationSystem::Run() {
    const auto seconds = static_cast<float>(runtime().time().deltaTime);
    ForEachMember([seconds](Animator& animator) { animator.Advance(seconds); });
}

}  // namespace Engine
