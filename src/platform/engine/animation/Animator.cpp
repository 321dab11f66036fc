/*
 * Plays a controller's states on one object, layer by layer. Once a frame AnimationSystem::Run
 * calls Advance; each layer then applies a pending Play request or tests its transitions, moves
 * its clock, fires the events passed and follows the next state when a clip ends. Parameter
 * setters and Play merely record what the coming pass will read. The layers share one set of
 * parameters, and inputs_ counts its changes so that a layer with nothing new to test can skip its
 * conditions. Event handlers may change or destroy the animator in the middle of a pass, which is
 * why the steps report a PassOutcome and generation_ counts restarts.
 */
#include "platform/engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/AssetError.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/animation/AnimationSystem.h"
#include "platform/engine/animation/AnimatorControllerFile.h"

namespace Engine {
namespace {

// Bounds the work of one pass: clip loops scanned for events, and states passed through.
constexpr int kMaxCycles = 1000;
// Ends a ring of states without length: each counts as finished as soon as it has advanced, so
// following them would not stop by itself.
constexpr int kMaxHops = 16;

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "a float";
        case AnimatorControllerParameterType::Int:
            return "an integer";
        case AnimatorControllerParameterType::Bool:
            return "a bool";
        case AnimatorControllerParameterType::Trigger:
            return "a trigger";
    }
    return "a parameter";
}

// A hash cannot be turned back into a name, so warnings about a parameter asked for by id show the
// number: 42 becomes "#42".
std::string Shown(int id) {
    std::string shown = std::to_string(id);
    shown.insert(shown.begin(), '#');
    return shown;
}

}  // namespace

// Accepts the bare state name or the layer's name, a dot and the state: for "Run" on layer "Base"
// both "Run" and "Base.Run" match. The length is compared first (4 + 1 + 3 = 8), which keeps the
// index of the dot and both substrings in range. An info without a name, as returned for an
// invalid layer, matches nothing.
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

// Setting the controller that is already in place is no no-op: its parameters go back to their
// defaults and its layers start over. A null controller leaves no layers to play.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    parametersOf_ = nullptr;  // the new controller's defaults
    indexOf_ = nullptr;
    Restart();
}

// --- parameters ---

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // same name would get another id there.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Hashes above the int range come back negative, 2166136261 as -2128831035, so a negative id
    // is as valid as a positive one.
    return static_cast<int>(hash);
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->parameters() : none;
}

// Rebuilds the values in the order the controller declares them, since Holds finds a parameter by
// its place in the list. Another controller brings its own defaults. When the same one has gained
// or lost a parameter, values are carried over by name and type: with "speed" set to 2.5 and
// "jump" newly added, "speed" stays 2.5 and "jump" gets its default.
void Animator::SyncParameters() const {
    const auto& declared = parameters();
    const bool same = parametersOf_ == controller_.get();
    if (same && parameters_.size() == declared.size()) {
        return;
    }
    std::vector<ParameterValue> values;
    values.reserve(declared.size());
    for (const auto& parameter : declared) {
        ParameterValue value{parameter.name,       StringToHash(parameter.name),
                             parameter.type,       parameter.defaultFloat,
                             parameter.defaultInt, parameter.defaultBool};
        if (same) {  // the list grew or shrank: the values set so far stay
            for (const auto& old : parameters_) {
                if (old.name == value.name && old.type == value.type) {
                    value = old;
                }
            }
        }
        values.push_back(std::move(value));
    }
    parameters_ = std::move(values);
    parametersOf_ = controller_.get();
    // Defaults may have come in and places may have moved, so layers that had settled must test
    // their conditions again.
    ++inputs_;
}

// The lookup behind all getters and setters. It returns a pointer into parameters_, to be used at
// once because the next sync may replace the list, or null after a warning when the id is unknown
// or has another type. The first parameter with the id decides; a wrong type ends the search. It
// is const so that getters can share it, though it may load the controller and rebuild the values.
Animator::ParameterValue* Animator::Parameter(int id, AnimatorControllerParameterType type,
                                              std::string_view shown, const char* operation) const {
    if (!controller_) {
        // Told something before it was first enabled (a component setting up its map while the
        // scene loads): its controller file is read now, so that what it was told is kept.
        const_cast<Animator*>(this)->LoadControllerAsset();
    }
    SyncParameters();
    for (auto& value : parameters_) {
        if (value.id != id) {
            continue;
        }
        if (value.type != type) {
            Debug::LogWarning(std::string(operation) + ": parameter '" + value.name +
                              "' of animator '" + name() + "' is not " + TypeName(type));
            return nullptr;
        }
        return &value;
    }
    Debug::LogWarning(std::string(operation) + ": parameter '" + std::string(shown) +
                      "' does not exist on animator '" + name() + "'");
    return nullptr;
}

Animator::ParameterValue* Animator::Parameter(std::string_view parameterName,
                                              AnimatorControllerParameterType type,
                                              const char* operation) const {
    return Parameter(StringToHash(parameterName), type, parameterName, operation);
}

// Raises a flag that stays up across frames until a transition testing it is taken or ResetTrigger
// lowers it. Like the other setters it starts nothing itself: the new value counts from the next
// test of the transitions. Setting a value it already has still raises inputs_, which costs no
// more than another test.
void Animator::SetTrigger(std::string_view parameterName) {
    if (auto* value =
            Parameter(parameterName, AnimatorControllerParameterType::Trigger, "SetTrigger")) {
        value->boolValue = true;
        ++inputs_;
    }
}
void Animator::SetTrigger(int id) {
    if (auto* value =
            Parameter(id, AnimatorControllerParameterType::Trigger, Shown(id), "SetTrigger")) {
        value->boolValue = true;
        ++inputs_;
    }
}
void Animator::ResetTrigger(std::string_view parameterName) {
    if (auto* value =
            Parameter(parameterName, AnimatorControllerParameterType::Trigger, "ResetTrigger")) {
        value->boolValue = false;
        ++inputs_;
    }
}
void Animator::ResetTrigger(int id) {
    if (auto* value =
            Parameter(id, AnimatorControllerParameterType::Trigger, Shown(id), "ResetTrigger")) {
        value->boolValue = false;
        ++inputs_;
    }
}
// Reading does not use the trigger up. As in the other getters, a parameter that is missing or of
// another type gives a warning and the zero value.
bool Animator::IsTriggerSet(std::string_view parameterName) const {
    const auto* value =
        Parameter(parameterName, AnimatorControllerParameterType::Trigger, "IsTriggerSet");
    return value != nullptr && value->boolValue;
}
void Animator::SetBool(std::string_view parameterName, bool set) {
    if (auto* value = Parameter(parameterName, AnimatorControllerParameterType::Bool, "SetBool")) {
        value->boolValue = set;
        ++inputs_;
    }
}
void Animator::SetBool(int id, bool set) {
    if (auto* value = Parameter(id, AnimatorControllerParameterType::Bool, Shown(id), "SetBool")) {
        value->boolValue = set;
        ++inputs_;
    }
}
bool Animator::GetBool(std::string_view parameterName) const {
    const auto* value = Parameter(parameterName, AnimatorControllerParameterType::Bool, "GetBool");
    return value != nullptr && value->boolValue;
}
bool Animator::GetBool(int id) const {
    const auto* value = Parameter(id, AnimatorControllerParameterType::Bool, Shown(id), "GetBool");
    return value != nullptr && value->boolValue;
}
void Animator::SetInteger(std::string_view parameterName, int set) {
    if (auto* value =
            Parameter(parameterName, AnimatorControllerParameterType::Int, "SetInteger")) {
        value->intValue = set;
        ++inputs_;
    }
}
void Animator::SetInteger(int id, int set) {
    if (auto* value =
            Parameter(id, AnimatorControllerParameterType::Int, Shown(id), "SetInteger")) {
        value->intValue = set;
        ++inputs_;
    }
}
int Animator::GetInteger(std::string_view parameterName) const {
    const auto* value =
        Parameter(parameterName, AnimatorControllerParameterType::Int, "GetInteger");
    return value != nullptr ? value->intValue : 0;
}
int Animator::GetInteger(int id) const {
    const auto* value =
        Parameter(id, AnimatorControllerParameterType::Int, Shown(id), "GetInteger");
    return value != nullptr ? value->intValue : 0;
}
void Animator::SetFloat(std::string_view parameterName, float set) {
    // Refused before the lookup, so the old value stays. A stored NaN would fail Greater, Less and
    // Equals whatever the threshold, yet pass NotEqual.
    if (!std::isfinite(set)) {
        Debug::LogWarning("SetFloat: a value that is not finite is refused for parameter '" +
                          std::string(parameterName) + "' of animator '" + name() + "'");
        return;
    }
    if (auto* value =
            Parameter(parameterName, AnimatorControllerParameterType::Float, "SetFloat")) {
        value->floatValue = set;
        ++inputs_;
    }
}
void Animator::SetFloat(int id, float set) {
    if (!std::isfinite(set)) {
        Debug::LogWarning("SetFloat: a value that is not finite is refused for parameter " +
                          Shown(id) + " of animator '" + name() + "'");
        return;
    }
    if (auto* value =
            Parameter(id, AnimatorControllerParameterType::Float, Shown(id), "SetFloat")) {
        value->floatValue = set;
        ++inputs_;
    }
}
float Animator::GetFloat(std::string_view parameterName) const {
    const auto* value =
        Parameter(parameterName, AnimatorControllerParameterType::Float, "GetFloat");
    return value != nullptr ? value->floatValue : 0.0f;
}
float Animator::GetFloat(int id) const {
    const auto* value =
        Parameter(id, AnimatorControllerParameterType::Float, Shown(id), "GetFloat");
    return value != nullptr ? value->floatValue : 0.0f;
}

// The slot is a place in parameters_, so the values must be in step with the index before this is
// called. Greater and Less are strict: with a threshold of 3 an integer of 3 fails Greater and 4
// passes.
bool Animator::Holds(const AnimatorCondition& condition, int slot) const {
    if (slot < 0) {
        return false;  // a condition on a parameter the controller lacks never holds
    }
    const auto& value = parameters_[static_cast<std::size_t>(slot)];
    // Integers are compared as floats, which are exact up to 16777216; 16777217 already rounds to
    // that same value and would equal it.
    const float number = value.type == AnimatorControllerParameterType::Float
                             ? value.floatValue
                             : static_cast<float>(value.intValue);
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return value.boolValue;
        case AnimatorConditionMode::IfNot:
            return !value.boolValue;
        case AnimatorConditionMode::Greater:
            return number > condition.threshold;
        case AnimatorConditionMode::Less:
            return number < condition.threshold;
        case AnimatorConditionMode::Equals:
            return number == condition.threshold;
        case AnimatorConditionMode::NotEqual:
            return number != condition.threshold;
    }
    return false;
}

// Enters the destination of the first transition that holds, at most one per call: those from any
// state come first, then those of the playing state, each list in order. Returns false when the
// layer has no state or nothing held.
bool Animator::TakeTransition(int layer) {
    auto& playback = playback_[static_cast<std::size_t>(layer)];
    if (playback.state < 0) {
        return false;
    }
    if (playback.settled && playback.settledAt == inputs_) {
        return false;  // nothing a condition reads has changed since none held
    }
    // The index, and the parameters with it, are current in a pass.
    const auto& indexed = (*index_)[static_cast<std::size_t>(layer)];
    bool timed = false;
    const auto take = [&](const IndexedTransition& entry, bool fromAnyState) {
        const AnimatorStateTransition& transition = *entry.transition;
        const int destination = entry.destination;
        // An any-state transition into the state already playing is passed over; otherwise a bool
        // left true would restart that state in every pass. A state's own transition back to
        // itself is allowed.
        if (destination < 0 || (fromAnyState && destination == playback.state)) {
            return false;
        }
        if (transition.hasExitTime) {
            // The clock moves without raising inputs_, so a layer that met an exit time here may
            // not settle: the answer can change by time alone.
            timed = true;
            // The time is not wrapped for looping clips. On a clip of 2 seconds an exit time of
            // 0.75 is reached at 1.5 seconds and stays reached in later loops, as 5 seconds give
            // 2.5.
            if (NormalizedTime(StateAt(layer, playback.state).clip.get(), playback) <
                transition.exitTime) {
                return false;
            }
        }
        // All conditions must hold. With none, the loop lets the transition through and the exit
        // time, if there is one, decides alone.
        for (std::size_t i = 0; i < transition.conditions.size(); ++i) {
            if (!Holds(transition.conditions[i], entry.conditionSlots[i])) {
                return false;
            }
        }
        // The transition uses up the triggers it tested.
        ++inputs_;
        // Reached once every condition has held, so a trigger tested by a transition that failed
        // stays set for another. Layers are advanced in order and share the values: a trigger used
        // up by layer 0 is gone when layer 1 tests it in the same pass.
        for (const int id : entry.conditionIds) {
            for (auto& value : parameters_) {
                if (value.id == id && value.type == AnimatorControllerParameterType::Trigger) {
                    value.boolValue = false;
                }
            }
        }
        Enter(layer, destination, 0.0f);
        return true;
    };
    for (const auto& transition : indexed.anyStateTransitions) {
        if (take(transition, true)) {
            return true;
        }
    }
    for (const auto& transition :
         indexed.states[static_cast<std::size_t>(playback.state)].transitions) {
        if (take(transition, false)) {
            return true;
        }
    }
    // Without an exit time, the same state, parameters and index give the same answer.
    playback.settled = !timed;
    playback.settledAt = inputs_;
    return false;
}

// Playback does not run backwards: a speed of -1, like NaN or infinity, becomes 0 and holds the
// clocks still.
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

// Both counts are checked because they can differ: playback_ is sized by Restart, so it is empty
// before the first one and out of date when the controller has gained layers since.
bool Animator::ValidLayer(int layer, const char* operation) const {
    if (layer >= 0 && layer < layerCount() && static_cast<std::size_t>(layer) < playback_.size()) {
        return true;
    }
    Debug::LogWarning(std::string(operation) + ": invalid layer index " + std::to_string(layer) +
                      " on animator '" + name() + "'");
    return false;
}

// The layer must be in range, as it is used as an index unchecked. Of two states with the same
// name the first is found.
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

// Rebuilds the index for the present controller and notes the revision it belongs to. The old
// index may be freed here, so a reference or bare clip pointer taken from it must not be used
// after a step that can lead to this call.
const AnimatorStateIndex& Animator::Reindex() const {
    static const AnimatorStateIndex none;
    const RuntimeAnimatorController* controller = controller_.get();
    if (controller == nullptr) {
        index_.reset();
        indexOf_ = nullptr;
        return none;
    }
    // Every change of the controller's parameters changes its revision too: a pass that finds
    // the index current finds the parameters current, in the places the index holds.
    SyncParameters();
    // The new index may hold other transitions, so inputs_ is raised below to make settled layers
    // test them.
    index_ = controller->StateIndex();
    indexOf_ = controller;
    ++inputs_;
    indexRevision_ = controller->revision();
    return *index_;
}

// The pointer is borrowed from the index and good while that index lives. Where handlers may run
// in between, or the clip goes to a caller, shared ownership is needed, as ClipOf gives.
const AnimationClip* Animator::ClipAt(int layer, int state) const {
    if (state < 0) {
        return nullptr;
    }
    return Index()[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(state)]
        .clip.get();
}

std::shared_ptr<AnimationClip> Animator::ClipOf(int layer, int state) const {
    if (state < 0) {
        return nullptr;
    }
    return Index()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip;
}

// Counts in clip lengths without wrapping: 3 seconds into a clip of 2 give 1.5. Without a clip or
// a length there is nothing to divide by, so the state counts as 0 until it has advanced once and
// as finished after that; a state without a clip can thus still reach its next state.
float Animator::NormalizedTime(const AnimationClip* clip, const LayerState& playback) {
    const float length = clip ? clip->length() : 0.0f;
    if (length > 0.0f) {
        return playback.time / length;
    }
    return playback.advanced ? 1.0f : 0.0f;
}

// Puts each layer back into its default state at time 0 and drops pending Play requests; parameter
// values stay. The raised generation tells a FireEvents further up the call stack that the
// playback it was working on has been replaced.
void Animator::Restart() {
    ++generation_;
    const auto& layers = Layers();
    playback_.assign(layers.size(), LayerState{});
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
        if (layers[layer].states.empty()) {
            continue;
        }
        // Without a named default the first state in the list is used, as it is after the warning
        // when the name is not found.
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

// Makes the state current with its clock at a share of the clip: 0.5 of a clip of 4 seconds starts
// at 2. Negative and non-finite values start at 0, while values above 1 are kept. The layer is
// marked fresh so that an event exactly at the start fires, and unsettled because other
// transitions now apply. No events fire here; that is left to AdvanceLayer.
void Animator::Enter(int layer, int state, float normalizedTime) {
    auto& playback = playback_[static_cast<std::size_t>(layer)];
    playback.state = state;
    const AnimationClip* clip = ClipAt(layer, state);
    const float start = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
    playback.time = clip ? start * clip->length() : 0.0f;
    playback.advanced = false;
    playback.fresh = true;
    playback.settled = false;
    playback.request.reset();
    if (clip) {
        ApplyActivations(*clip);
    }
}

// Applies the entries in order, so the last one for a path decides. A path that is not found does
// not stop the rest, and nothing here restores the objects when the state is left.
void Animator::ApplyActivations(const AnimationClip& clip) {
    GameObject* object = gameObject();
    if (object == nullptr || clip.activations().empty()) {
        return;
    }
    for (const ObjectActivation& activation : clip.activations()) {
        Transform* target = object->transform()->Find(activation.path);
        if (target == nullptr) {
            // Reported once per clip and path, not at each entry. Deliver keeps its keys in the
            // same set; the word "object" tells the two kinds apart.
            if (missingReceivers_.insert(clip.name() + "\nobject " + activation.path).second) {
                Debug::LogError("Clip '" + clip.name() + "' shows or hides '" + activation.path +
                                "', which is not below '" + object->name() + "'");
            }
            continue;
        }
        target->gameObject()->SetActive(activation.active);
    }
}

void Animator::Play(const std::string& stateName) {
    Play(stateName, -1, kKeepTime);
}

// Records a request that the layer's next pass carries out before its clock moves; until then the
// old state remains current. A later call for the same layer replaces the request. Layer -1 means
// the first layer that has the state.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Debug::LogWarning("Animator '" + name() + "' has no controller to play '" +
                          std::string(stateName) + "'");
        return;
    }
    // Done before any layer is looked up: playback_ must match the controller's layers, and a
    // restart after the request was stored would drop it.
    if (LayersChanged()) {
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
    // Without a given time, asking for the state that plays or is already requested changes
    // nothing, so Play("Run") may be called each frame. If "Jump" is pending while "Run" plays,
    // Play("Run") replaces the request and "Run" starts again from 0. An explicit time skips this
    // test, so 0 restarts the playing state.
    if (normalizedTime == kKeepTime) {
        const int target = playback.request ? playback.request->state : playback.state;
        if (target == state) {
            return;
        }
        normalizedTime = 0.0f;
    }
    playback.request = Request{state, std::isfinite(normalizedTime) ? normalizedTime : 0.0f};
}

// Describes the state as of the last pass: a Play request not yet carried out does not show. The
// time is not wrapped, so 2.25 means a quarter into the third loop, and the speed is the state's
// own, without the animator's speed.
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
    const AnimationClip* clip = ClipAt(layer, playback.state);
    AnimatorStateInfo info;
    info.name = state.name;
    info.layerName = layerData.name;
    info.normalizedTime = NormalizedTime(clip, playback);
    info.length = clip ? clip->length() : 0.0f;
    info.speed = state.speed;
    info.loop = clip && clip->isLooping();
    return info;
}

// Gives one entry at most, and an empty list for a state without a clip. The entry shares
// ownership, so the caller may keep the clip after the controller has changed.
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
    if (LayersChanged()) {
        Restart();
    }
    const float speed = std::isfinite(speed_) && speed_ > 0.0f ? speed_ : 0.0f;  // also as authored
    // A frame of no time still makes a full pass: requests and transitions are carried out, and an
    // event at 0 of a state just entered fires.
    const float scaled = std::isfinite(seconds) && seconds > 0.0f ? seconds * speed : 0.0f;
    for (int layer = 0; layer < static_cast<int>(playback_.size()); ++layer) {
        // After PassDone a handler may have destroyed the animator, so the loop must end without
        // reading playback_ again.
        if (AdvanceLayer(layer, scaled) == PassOutcome::PassDone) {
            return;
        }
    }
}

bool Animator::LayersChanged() const {
    // Another layer count, or a layer whose state is past the end of its list (the base of an
    // override swapped for one with fewer states): what plays no longer fits the controller.
    const AnimatorStateIndex& index = Index();
    // Compared first because the loop below uses the index's layer numbers on playback_.
    if (playback_.size() != index.size()) {
        return true;
    }
    for (std::size_t layer = 0; layer < index.size(); ++layer) {
        if (playback_[layer].state >= static_cast<int>(index[layer].states.size())) {
            return true;
        }
    }
    return false;
}

// Runs one layer's frame. A request goes before the transitions, which are then not tested, so
// triggers remain set for a later pass. LayerDone ends the work on this layer alone; PassDone ends
// it for the whole animator.
Animator::PassOutcome Animator::AdvanceLayer(int layer, float seconds) {
    auto* playback = &playback_[static_cast<std::size_t>(layer)];
    if (playback->request) {
        Enter(layer, playback->request->state, playback->request->normalizedTime);
    } else {
        TakeTransition(layer);
    }
    if (playback->state < 0) {
        return PassOutcome::Continue;
    }
    const auto speedOf = [this, layer](int state) {
        return std::max(StateAt(layer, state).speed, 0.0f);
    };
    const float from = playback->time;
    const float to = from + seconds * speedOf(playback->state);
    const bool includeStart = playback->fresh;
    // Stored before the events fire: a handler that asks for the current state sees the new time,
    // and afterwards the animator may no longer exist to be written to.
    playback->time = to;
    playback->advanced = true;
    playback->fresh = false;
    if (const auto outcome = FireEvents(layer, playback->state, from, to, includeStart);
        outcome != PassOutcome::Continue) {
        return outcome;
    }
    for (int hop = 0; hop < kMaxHops; ++hop) {
        // Fetched anew at each hop, since handlers run by FireEvents may have led to a new index.
        playback = &playback_[static_cast<std::size_t>(layer)];
        const IndexedState& current = StateAt(layer, playback->state);
        const int next = current.next;
        const AnimationClip* clip = current.clip.get();
        // Looping is not considered: a state with a next state is left at the end of its clip's
        // first loop.
        if (next < 0 || NormalizedTime(clip, *playback) < 1.0f) {
            break;
        }
        // The time played beyond the end carries into the next state at its own speed.
        const float length = clip != nullptr ? clip->length() : 0.0f;
        const float speed = speedOf(playback->state);
        // The excess is turned into real seconds, then into the next state's time. At speed 2, a
        // clip of 1 second that stands at 1.5 has 0.5 / 2 = 0.25 seconds over; a next state of
        // speed 0.5 starts at 0.125. Without a length or speed nothing is carried.
        const float overflow = length > 0.0f && speed > 0.0f
                                   ? (playback->time - length) / speed * speedOf(next)
                                   : 0.0f;
        Enter(layer, next, 0.0f);
        playback->time = overflow;
        playback->advanced = true;
        // Enter marked the state fresh, but its start is included in the FireEvents call below;
        // left set, the next frame would fire an event at 0 twice.
        playback->fresh = false;
        if (const auto outcome = FireEvents(layer, next, 0.0f, overflow, true);
            outcome != PassOutcome::Continue) {
            return outcome;
        }
    }
    return PassOutcome::Continue;
}

// Fires the events between two clock values, first checking cheaply whether there are any, then
// working on held copies while handlers run. The outcome tells AdvanceLayer how much of its pass
// is still valid.
Animator::PassOutcome Animator::FireEvents(int layer, int state, float from, float to,
                                           bool includeStart) {
    const AnimationClip* played = StateAt(layer, state).clip.get();
    if (played == nullptr || played->events().empty()) {
        return PassOutcome::Continue;
    }
    // The start is left out unless the state is fresh, so an event on a frame boundary fires once:
    // at 0.5 it belongs to the window from 0.4 to 0.5, not to the one from 0.5 to 0.6.
    const auto passed = [&](float at) {
        return (includeStart ? at >= from : at > from) && at <= to;
    };
    // Visits the events the window passes, in order, until visit returns false; false then.
    const auto visitPassed = [&](const AnimationClip& clip,
                                 const std::vector<AnimationEvent>& events, auto&& visit) {
        const float length = clip.length();
        if (!clip.isLooping() || length <= 0.0f) {
            for (const auto& event : events) {
                if (passed(event.time) && !visit(event)) {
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
        // With a length of 2 and a window from 3.5 to 4.5, counting starts at loop 1. An event at
        // 0.25 falls at 2.25 there, which is too early, then at 4.25 in loop 2, which fires; loop
        // 3 starts at 6 and ends the search. In a window of more than 1000 loops the rest are
        // skipped.
        const auto firstCycle = static_cast<long long>(cycles);
        for (long long cycle = firstCycle; cycle < firstCycle + kMaxCycles; ++cycle) {
            const float cycleStart = static_cast<float>(cycle) * length;
            if (cycleStart > to) {
                break;
            }
            for (const auto& event : events) {
                if (passed(cycleStart + event.time) && !visit(event)) {
                    return false;
                }
            }
        }
        return true;
    };
    // Most frames pass no event: then there is nothing to copy.
    if (visitPassed(*played, played->events(), [](const AnimationEvent&) { return false; })) {
        // The probe answers false at the first event passed, so a true result means the window
        // holds none.
        return PassOutcome::Continue;
    }
    // A handler may change the clip's events, the controller (the clip with it), the animator,
    // or destroy the object: the clip and its events are held for the pass.
    const std::shared_ptr<AnimationClip> clip = StateAt(layer, state).clip;
    const std::vector<AnimationEvent> events = clip->events();
    const Ref<Animator> self(this);
    const unsigned generation = generation_;
    PassOutcome outcome = PassOutcome::Continue;
    visitPassed(*clip, events, [&](const AnimationEvent& event) {
        Deliver(*clip, event);
        // The order matters: self is tested first because the other checks read members, which are
        // gone if the handler destroyed the animator. Either outcome drops the remaining events of
        // this window; a Play on another layer does not stop this one.
        if (!self || generation_ != generation || LayersChanged()) {
            outcome = PassOutcome::PassDone;
        } else if (playback_[static_cast<std::size_t>(layer)].request) {
            outcome = PassOutcome::LayerDone;
        }
        return outcome == PassOutcome::Continue;
    });
    // After PassDone no member may be touched, as the animator may have been destroyed.
    if (outcome != PassOutcome::PassDone) {
        (void)Index();  // the pass goes on with the controller as the handlers left it
    }
    return outcome;
}

// Looks for a receiver by method name before sending, so that a missing one can be reported here
// once instead of by SendMessage each time. The argument is not checked here. The search is over
// before the message goes out, so handlers may add or remove components without disturbing this
// loop.
void Animator::Deliver(const AnimationClip& clip, const AnimationEvent& event) {
    GameObject* object = gameObject();
    if (object == nullptr) {
        return;
    }
    bool received = false;
    for (const auto& component : object->components()) {
        const TypeInfo* info = TypeRegistry::Global().FindFor(*component);
        if (info != nullptr && info->FindMethod(event.functionName) != nullptr) {
            received = true;
            break;
        }
    }
    if (!received) {
        // Once per clip and function: a looping clip would repeat it at every loop.
        if (missingReceivers_.insert(clip.name() + "\n" + event.functionName).second) {
            Debug::LogError("Animation event '" + event.functionName + "' of clip '" + clip.name() +
                            "' has no receiver on '" + object->name() + "'");
        }
        return;
    }
    object->SendMessage(event.functionName, event.parameter,
                        SendMessageOptions::DontRequireReceiver);
}

// Does nothing when a controller is set already, no path is given or no runtime exists. A failed
// load is logged and leaves the controller null, so the next call tries again. It does not start
// playback: Restart is up to the caller.
void Animator::LoadControllerAsset() {
    Runtime* runtime = Runtime::Current();
    if (controller_ || controllerAsset_.path.empty() || runtime == nullptr) {
        return;
    }
    try {
        controller_ = runtime->Context<AnimatorControllerStore>().Load(controllerAsset_.path);
        parametersOf_ = nullptr;
        indexOf_ = nullptr;
    } catch (const AssetError& error) {
        Debug::LogError("Animator '" + name() + "': " + error.what());
    }
}

// The controller is loaded first because Restart takes the layers from it. Each enabling starts
// again from the default states, while parameters set earlier on the same controller keep their
// values.
void Animator::OnEnable() {
    LoadControllerAsset();
    Restart();
    if (Runtime* runtime = Runtime::Current()) {
        pass_ = runtime->Context<AnimationSystem>().Join(*this);
    }
}

// Leaves the frame pass alone: states and parameters remain and can still be read while the
// animator is disabled.
void Animator::OnDisable() {
    pass_.Leave();
}

AnimationSystem::AnimationSystem(Runtime& runtime)
    : ComponentSystem(runtime, FramePhase::Animation) {}

// Both frame times are read once, before the first animator, so handlers cannot make animators of
// one pass differ. Those set to UnscaledTime keep moving when the scaled time stands still.
void AnimationSystem::Run() {
    const auto scaled = static_cast<float>(runtime().time().deltaTime);
    const auto unscaled = static_cast<float>(runtime().time().unscaledDeltaTime);
    ForEachMember([scaled, unscaled](Animator& animator) {
        animator.Advance(animator.updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled
                                                                                   : scaled);
    });
}

}  // namespace Engine
