#pragma once
// Animator controllers as asset files: "Resources/<path>.json", strict JSON with the
// controller's parameters, its clips and its layers of states and transitions.
//
//   {
//     "parameters": [{"name": "Close", "type": "Trigger"}, {"name": "Speed", "type": "Float"}],
//     "clips": [{"name": "closing", "length": 1.0, "loop": false,
//                "events": [{"time": 0.5, "function": "OnClosed", "parameter": 1}],
//                "objects": [{"path": "Door/Light", "active": false}]}],
//     "layers": [{"name": "Base", "defaultState": "Open",
//                 "states": [{"name": "Open", "clip": "idle",
//                             "transitions": [{"to": "Closing", "exitTime": 0.5,
//                                              "conditions": [{"mode": "If",
//                                                              "parameter": "Close"}]}]},
//                            {"name": "Closing", "clip": "closing", "speed": 1.0, "next": ""}],
//                 "anyStateTransitions": []}]
//   }
//
// Parameter types: Float, Int, Bool, Trigger (with an optional "default"). Condition modes:
// If, IfNot (bool, trigger), Greater, Less (float, int), Equals, NotEqual (int), the last four
// with a "threshold". A transition with "exitTime" waits for that normalised time. A clip's
// "objects" are shown or hidden (by their path below the animated object) when its state is
// entered. A bad value
// (a transition to a missing state, an unknown parameter, a negative length, ...) is an
// AssetError naming the file, the place in it and the problem.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/animation/AnimatorController.h"

namespace Engine {

class Runtime;

// Builds a controller from a parsed document; file names it in errors.
[[nodiscard]] std::shared_ptr<AnimatorController> ReadAnimatorController(
    const nlohmann::json& document, const std::string& file);

// The runtime's loaded controllers, each read once and shared by the animators that play it.
class AnimatorControllerStore {
  public:
    explicit AnimatorControllerStore(Runtime& runtime);

    // The controller at "Resources/<path>.json"; AssetError when it is absent or bad.
    [[nodiscard]] std::shared_ptr<AnimatorController> Load(const std::string& path);

  private:
    Runtime& runtime_;
    std::map<std::string, std::shared_ptr<AnimatorController>> loaded_;
};

}  // namespace Engine
