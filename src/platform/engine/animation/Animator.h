#pragma once
// The animator: plays the states of a controller, one current state per layer, as a model of
// state that code and tests read. Each frame, after the routines, every enabled animator
// advances by the frame time (scaled, or unscaled in that update mode) times its speed: a Play
// request made since the last pass takes effect, else the first transition whose conditions
// hold is taken (those from any state first); then the current state's time moves on, the
// clip's events that playback passes are sent to the object's components by name, and a state
// that has played through moves to its next state.
//
//   animator->SetRuntimeAnimatorController(controller);
//   animator->Play("Dig", 0, 0.0f);                     // from the start, at the next pass
//   animator->SetTrigger("Close");                      // kept until a transition uses it
//   if (animator->GetCurrentAnimatorStateInfo(0).IsName("Dig")) { ... }
//
// The animator restarts every layer in its default state when it is enabled and when its
// controller changes; its parameters take the controller's defaults when the controller
// changes. A bad layer index, state or parameter name is logged and changes nothing. A clip
// event that no component receives is logged once per clip and function.
//
// In scene files the "controller" field names a controller asset (see AnimatorControllerFile):
// {"asset": path}, checked when the scene loads, or a bare path, loaded when the animator is
// first enabled.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/MemberList.h"
#include "platform/engine/Signal.h"
#include "platform/engine/animation/AnimatorController.h"

namespace Engine {

// The controller asset an animator plays, as a scene file names it.
struct AnimatorControllerAsset {
    std::string path;
};

template <>
struct FieldTraits<AnimatorControllerAsset> : PlainCopy<AnimatorControllerAsset> {
    static void Read(const nlohmann::json& node, AnimatorControllerAsset& value,
                     ReadContext& context, const std::string& path) {
        value.path.clear();
        if (node.is_null()) {
            return;
        }
        if (node.is_string()) {
            value.path = node.get<std::string>();
            return;
        }
        context.ResolveReference(node, path, [&value](Object* object) {
            const auto* controller = dynamic_cast<const RuntimeAnimatorController*>(object);
            if (controller == nullptr) {
                return false;
            }
            value.path = controller->assetPath();
            return true;
        });
    }
    static nlohmann::json Write(const AnimatorControllerAsset& value, WriteContext&) {
        return value.path;
    }
};

struct AnimatorStateInfo {
    std::string name;
    std::string layerName;
    // Playback of the state: 0 at its start, 1 at its end, past 1 for further loops (and for a
    // clip that does not loop, once it has ended).
    float normalizedTime = 0.0f;
    // Seconds of the state's clip.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    // The state's name, or "layer.state".
    [[nodiscard]] bool IsName(std::string_view stateName) const;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 1.0f;
};

class Animator final : public Behaviour {
  public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    [[nodiscard]] RuntimeAnimatorController* runtimeAnimatorController() const {
        return controller_.get();
    }
    [[nodiscard]] const std::shared_ptr<RuntimeAnimatorController>& controller() const {
        return controller_;
    }
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    // Negative speeds count as 0.
    [[nodiscard]] float speed() const { return speed_; }
    void SetSpeed(float speed);
    [[nodiscard]] AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // The id of a parameter name, for the calls by id.
    [[nodiscard]] static int StringToHash(std::string_view name);
    [[nodiscard]] const std::vector<AnimatorControllerParameter>& parameters() const;
    [[nodiscard]] int parameterCount() const { return static_cast<int>(parameters().size()); }

    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] float GetFloat(int id) const;
    // Whether a trigger is set (waiting for a transition).
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;

    [[nodiscard]] int layerCount() const;
    [[nodiscard]] bool HasState(int layer, std::string_view stateName) const;

    // Plays the state at the next pass, at normalizedTime; with kKeepTime a state that is already
    // current goes on and another one starts from its beginning. Layer -1 is the first layer that
    // has the state.
    void Play(std::string_view stateName, int layer, float normalizedTime = kKeepTime);
    void Play(const std::string& stateName);

    // An empty state (no name) when the layer does not exist or has no state.
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The current state's clip (after overrides); empty when it has none.
    [[nodiscard]] std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;

    // Advances by seconds (times the speed); the engine calls it once per frame.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend void RegisterGraphicsTypes();

    struct ParameterValue {
        std::string name;
        int id = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
    };

    struct Request {
        int state;
        float normalizedTime;
    };
    struct LayerState {
        int state = -1;
        // Seconds of playback in the state (already scaled by the state's speed).
        float time = 0.0f;
        bool advanced = false;
        // Just entered: events at the state's start time fire at the next advance.
        bool fresh = false;
        // No transition from the state can be taken until inputs_ moves past settledAt: the last
        // check found none and none of them waits for an exit time.
        bool settled = false;
        std::uint64_t settledAt = 0;
        std::optional<Request> request;
    };
    // The layers' playback. Most controllers have one layer: the first is kept in the animator
    // itself, next to what a pass reads with it, the others in a list.
    class LayerStates {
      public:
        [[nodiscard]] std::size_t size() const { return size_; }
        LayerState& operator[](std::size_t layer) { return layer == 0 ? first_ : more_[layer - 1]; }
        const LayerState& operator[](std::size_t layer) const {
            return layer == 0 ? first_ : more_[layer - 1];
        }
        void assign(std::size_t count, const LayerState& value) {
            size_ = count;
            first_ = value;
            more_.assign(count > 1 ? count - 1 : 0, value);
        }

      private:
        std::size_t size_ = 0;
        LayerState first_;
        std::vector<LayerState> more_;
    };

    using IndexedTransition = AnimatorIndexedTransition;
    using IndexedState = AnimatorIndexedState;
    using IndexedLayer = AnimatorIndexedLayer;

    [[nodiscard]] const std::vector<AnimatorControllerLayer>& Layers() const;
    // Made again when the controller or its revision changed. A handler called from a pass may
    // change the controller: a reference into it is not kept across a clip event.
    [[nodiscard]] const AnimatorStateIndex& Index() const {
        if (indexOf_ != nullptr && indexOf_ == controller_.get() &&
            indexRevision_ == indexOf_->revision()) {
            return *index_;
        }
        return Reindex();
    }
    const AnimatorStateIndex& Reindex() const;
    [[nodiscard]] bool ValidLayer(int layer, const char* operation) const;
    [[nodiscard]] std::shared_ptr<AnimationClip> ClipOf(int layer, int state) const;
    // The same clip, kept alive by the index until the controller changes.
    [[nodiscard]] const AnimationClip* ClipAt(int layer, int state) const;
    // Within a pass, once Index() has been called at its start and after every clip event.
    [[nodiscard]] const IndexedState& StateAt(int layer, int state) const {
        return (*index_)[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    }
    // Of playback in a state playing the clip (null: none).
    [[nodiscard]] static float NormalizedTime(const AnimationClip* clip,
                                              const LayerState& playback);
    void Restart();
    void Enter(int layer, int state, float normalizedTime);
    // How a pass goes on after a layer's clip events ran: on; or this layer is done (a new
    // request came in); or the whole pass ends (the animator went away, restarted, or its
    // controller's layers changed).
    enum class PassOutcome { Continue, LayerDone, PassDone };
    PassOutcome AdvanceLayer(int layer, float seconds);
    // Whether the playback no longer fits the controller: another layer count, or a state past
    // the end of its layer (the next pass restarts).
    [[nodiscard]] bool LayersChanged() const;
    // The events of the clip the layer's state plays that the window passes.
    PassOutcome FireEvents(int layer, int state, float from, float to, bool includeStart);
    [[nodiscard]] int FindState(int layer, std::string_view stateName) const;
    // The parameters, made again from the controller's when its list changed.
    void SyncParameters() const;
    [[nodiscard]] ParameterValue* Parameter(int id, AnimatorControllerParameterType type,
                                            std::string_view shown, const char* operation) const;
    [[nodiscard]] ParameterValue* Parameter(std::string_view name,
                                            AnimatorControllerParameterType type,
                                            const char* operation) const;
    // slot: the place of the tested value in parameters_, -1 when the controller lacks it.
    [[nodiscard]] bool Holds(const AnimatorCondition& condition, int slot) const;
    // Takes the first transition whose conditions hold; true when one was taken.
    bool TakeTransition(int layer);
    // Shows or hides the objects the clip names below this one (a missing one is logged once).
    void ApplyActivations(const AnimationClip& clip);
    // Sends a clip event to the object's components; one without a receiver is logged once.
    void Deliver(const AnimationClip& clip, const AnimationEvent& event);
    void LoadControllerAsset();
    // For calls by name (button bindings, clip events).
    void SetTriggerNamed(const std::string& parameterName) { SetTrigger(parameterName); }
    void ResetTriggerNamed(const std::string& parameterName) { ResetTrigger(parameterName); }

    // What every pass reads comes first, side by side.
    std::shared_ptr<RuntimeAnimatorController> controller_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    // Counts restarts, so that a pass notices one made by an event handler.
    unsigned generation_ = 0;
    // The controller's, shared with the other animators that play it; held while in use.
    mutable std::shared_ptr<const AnimatorStateIndex> index_;
    mutable const RuntimeAnimatorController* indexOf_ = nullptr;
    mutable std::uint64_t indexRevision_ = 0;
    // Counts the changes of what transition conditions read: a parameter's value, the list of
    // parameters, the index.
    mutable std::uint64_t inputs_ = 0;
    LayerStates playback_;
    // Kept mutable so that the getters can catch up with a controller whose list changed.
    mutable std::vector<ParameterValue> parameters_;
    mutable const RuntimeAnimatorController* parametersOf_ = nullptr;
    // The controller asset named in a scene file; loaded at the first enable.
    AnimatorControllerAsset controllerAsset_;
    // "clip\nfunction" of the events already reported without a receiver (and "clip\nobject path"
    // of the objects a clip names that are not there).
    std::set<std::string> missingReceivers_;
    // Its place in the runtime's AnimationSystem while enabled.
    Membership pass_;
};

}  // namespace Engine

template <>
struct Engine::EnumNames<Engine::AnimatorUpdateMode> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Engine::AnimatorUpdateMode, const char*>> Names() {
        return {{Engine::AnimatorUpdateMode::Normal, "Normal"},
                {Engine::AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}};
    }
};
