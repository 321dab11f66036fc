#pragma once
// What an animator plays: a controller of layers, each a set of named states with a clip, a
// speed, and optionally the state that follows once the clip has played through; and the
// override controller, which plays another controller with some of its clips replaced.
//
//   auto controller = std::make_shared<Engine::AnimatorController>("Digger");
//   controller->AddLayer({"Base", {{"Idle", idle}, {"Dig", dig, 1.0f, "Idle"}}});
//   auto skin = std::make_shared<Engine::AnimatorOverrideController>(controller);
//   skin->Set("Dig", goldenDig);     // the layer's "Dig" state now plays goldenDig
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/animation/AnimationClip.h"

namespace Engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// A parameter of a controller, with the value an animator starts from.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If/IfNot test a bool or trigger; Greater/Less a float or int; Equals/NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// A way out of a state (or out of any state): taken at a pass when all its conditions hold and,
// with an exit time, once the state's normalised time has reached it. Taking it uses up the
// triggers its conditions name.
struct AnimatorStateTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

struct AnimatorState {
    AnimatorState() = default;
    AnimatorState(std::string stateName, std::shared_ptr<AnimationClip> clip,
                  float stateSpeed = 1.0f, std::string nextState = {})
        : name(std::move(stateName)),
          motion(std::move(clip)),
          speed(stateSpeed),
          next(std::move(nextState)) {}

    std::string name;
    std::shared_ptr<AnimationClip> motion;
    // Multiplies the animator's speed in this state.
    float speed = 1.0f;
    // The state entered once this one has played through (normalised time 1); empty: none.
    std::string next;
    // Tried in order, after the layer's transitions from any state.
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
    AnimatorControllerLayer() = default;
    AnimatorControllerLayer(std::string layerName, std::vector<AnimatorState> layerStates,
                            std::string defaultStateName = {},
                            std::vector<AnimatorStateTransition> fromAnyState = {})
        : name(std::move(layerName)),
          states(std::move(layerStates)),
          defaultState(std::move(defaultStateName)),
          anyStateTransitions(std::move(fromAnyState)) {}

    std::string name;
    std::vector<AnimatorState> states;
    // Entered when the animator starts; empty: the first state.
    std::string defaultState;
    // Tried first at each pass; never into the state that is already current.
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

using ClipOverride = std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>;

// A controller's states as animators play them, looked up once per controller revision and
// shared by every animator that plays the controller: where each transition and each
// played-through state leads, the clip each state plays (after overrides), the parameter each
// condition tests.
struct AnimatorIndexedTransition {
    const AnimatorStateTransition* transition;
    int destination;  // -1: no such state
    // Per condition: the parameter's id, and its place in the controller's parameters (which is
    // its place in an animator's values), -1 when the controller lacks it.
    std::vector<int> conditionIds;
    std::vector<int> conditionSlots;
};
struct AnimatorIndexedState {
    std::shared_ptr<AnimationClip> clip;
    float speed;
    int next;  // -1: none
    std::vector<AnimatorIndexedTransition> transitions;
};
struct AnimatorIndexedLayer {
    std::vector<AnimatorIndexedState> states;
    std::vector<AnimatorIndexedTransition> anyStateTransitions;
};
using AnimatorStateIndex = std::vector<AnimatorIndexedLayer>;

class RuntimeAnimatorController : public Object {
  public:
    [[nodiscard]] virtual const std::vector<AnimatorControllerLayer>& layers() const = 0;
    [[nodiscard]] virtual const std::vector<AnimatorControllerParameter>& parameters() const = 0;
    // The clip played in place of a state's clip.
    [[nodiscard]] virtual std::shared_ptr<AnimationClip> Resolve(
        const std::shared_ptr<AnimationClip>& clip) const {
        return clip;
    }
    // Every distinct clip the states play, in layer and state order.
    [[nodiscard]] std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
    // Grows whenever the layers, the parameters or the clips played change, so that an animator
    // knows when what it looked up in the controller is out of date.
    [[nodiscard]] virtual std::uint64_t revision() const = 0;
    // The index of the current revision, made again after a change.
    [[nodiscard]] std::shared_ptr<const AnimatorStateIndex> StateIndex() const;

  protected:
    RuntimeAnimatorController() = default;

  private:
    mutable std::shared_ptr<const AnimatorStateIndex> index_;
    mutable std::uint64_t indexRevision_ = 0;
};

class AnimatorController final : public RuntimeAnimatorController {
  public:
    explicit AnimatorController(std::string name = {}) { SetName(std::move(name)); }

    [[nodiscard]] const std::vector<AnimatorControllerLayer>& layers() const override {
        return layers_;
    }
    // Returns the layer's index.
    int AddLayer(AnimatorControllerLayer layer);

    [[nodiscard]] const std::vector<AnimatorControllerParameter>& parameters() const override {
        return parameters_;
    }
    void AddParameter(AnimatorControllerParameter parameter);
    [[nodiscard]] std::uint64_t revision() const override { return revision_; }

  private:
    std::vector<AnimatorControllerLayer> layers_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::uint64_t revision_ = 0;
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
  public:
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller = {});

    [[nodiscard]] const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController()
        const {
        return controller_;
    }
    // Replaces the controller; the overrides start empty again.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    [[nodiscard]] const std::vector<AnimatorControllerLayer>& layers() const override;
    [[nodiscard]] const std::vector<AnimatorControllerParameter>& parameters() const override;
    [[nodiscard]] std::shared_ptr<AnimationClip> Resolve(
        const std::shared_ptr<AnimationClip>& clip) const override;

    // One pair per clip of the controller: (its clip, the override or null).
    [[nodiscard]] int overridesCount() const { return static_cast<int>(overrides_.size()); }
    void GetOverrides(std::vector<ClipOverride>& overrides) const;
    // Sets the override of each pair's clip (null removes it); pairs whose first clip is not one
    // of the controller's are ignored.
    void ApplyOverrides(const std::vector<ClipOverride>& overrides);
    // The override of the first clip of this name; null when none is set or no clip has it.
    [[nodiscard]] std::shared_ptr<AnimationClip> Get(std::string_view clipName) const;
    void Set(std::string_view clipName, std::shared_ptr<AnimationClip> clip);
    // Its own changes and its controller's, both only ever growing.
    [[nodiscard]] std::uint64_t revision() const override {
        return revision_ + (controller_ ? controller_->revision() : 0);
    }

  private:
    std::shared_ptr<RuntimeAnimatorController> controller_;
    std::vector<ClipOverride> overrides_;
    std::uint64_t revision_ = 0;
};

}  // namespace Engine
