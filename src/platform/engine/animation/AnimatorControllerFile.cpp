/*
 * Builds an AnimatorController from a JSON document and gives up at the first problem with an
 * AssetError that carries the file and the place in the document. Parameters are read first, then
 * clips, then layers, because layers look both up by name in maps that the earlier steps fill.
 * Objects have their member names checked before their values are read, and state names are
 * checked against their own layer. AnimatorControllerStore puts a cache keyed by resource path in
 * front of this, so a file is read again only if its earlier load failed.
 */
#include "platform/engine/animation/AnimatorControllerFile.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AssetError.h"
#include "platform/engine/FileText.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Runtime.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// Extends a place in the document by one step, for error messages: "/layers" and 0 give
// "/layers/0", and then "name" gives "/layers/0/name". The document itself is the empty string.
std::string At(const std::string& parent, std::string_view key) {
    return parent + "/" + std::string(key);
}

std::string At(const std::string& parent, std::size_t index) {
    return parent + "/" + std::to_string(index);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Holds the names met so far in one document, so a reader serves a single Read: a second one would
// find the first document's parameters and clips already defined.
class ControllerReader {
  public:
    explicit ControllerReader(std::string file) : file_(std::move(file)) {}

    std::shared_ptr<AnimatorController> Read(const Json& document) {
        // Comes first because it also proves the document is an object. The lookups below use []
        // on constant JSON, which needs an object that has the key, hence a contains test before
        // each optional member.
        Members(document, "", {"name", "parameters", "clips", "layers"});
        // The fallback name is the file name without folder and extension:
        // "Resources/units/Digger.json" gives "Digger". A "name" in the document replaces it, even
        // an empty one, since Text does not refuse empty strings.
        std::string name = std::filesystem::path(file_).stem().string();
        if (document.contains("name")) {
            name = Text(document["name"], "/name");
        }
        auto controller = std::make_shared<AnimatorController>(std::move(name));
        if (document.contains("parameters")) {
            const auto& list = Array(document["parameters"], "/parameters");
            for (std::size_t i = 0; i < list.size(); ++i) {
                controller->AddParameter(Parameter(list[i], At("/parameters", i)));
            }
        }
        // Has to stay ahead of the layers: a state's clip is looked up in clips_ while its layer
        // is read, so a clip added later would be reported as missing.
        if (document.contains("clips")) {
            const auto& list = Array(document["clips"], "/clips");
            for (std::size_t i = 0; i < list.size(); ++i) {
                Clip(list[i], At("/clips", i));
            }
        }
        if (!document.contains("layers")) {
            Fail("", "a controller needs \"layers\"");
        }
        const auto& layers = Array(document["layers"], "/layers");
        if (layers.empty()) {
            Fail("/layers", "a controller needs at least one layer");
        }
        for (std::size_t i = 0; i < layers.size(); ++i) {
            controller->AddLayer(Layer(layers[i], At("/layers", i)));
        }
        return controller;
    }

  private:
    // Never returns, so the code after a failed check can count on the check having passed, and
    // functions need no return value on their error paths.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw AssetError(file_, path, problem);
    }

    // Refuses keys outside the allowed list, so a misspelt optional member such as "lop" is
    // reported instead of silently leaving the default. It does not look for missing members;
    // callers test for the required ones themselves.
    void Members(const Json& node, const std::string& path,
                 std::initializer_list<std::string_view> allowed) const {
        if (!node.is_object()) {
            Fail(path, "expected an object");
        }
        for (const auto& [key, member] : node.items()) {
            bool known = false;
            for (const auto name : allowed) {
                known = known || key == name;
            }
            if (!known) {
                Fail(At(path, key), "unknown member");
            }
        }
    }
    // Hands back the node it was given, not a copy, so the result lives only as long as the
    // document.
    const Json& Array(const Json& node, const std::string& path) const {
        if (!node.is_array()) {
            Fail(path, "expected an array");
        }
        return node;
    }
    std::string Text(const Json& node, const std::string& path) const {
        if (!node.is_string()) {
            Fail(path, "expected a string");
        }
        return node.get<std::string>();
    }
    // Expects a node that has been through Members. Anything but an object contains no "name" and
    // would be reported as lacking one, which hides the real mistake.
    std::string Name(const Json& node, const std::string& path) const {
        if (!node.contains("name")) {
            Fail(path, "a name is needed");
        }
        std::string name = Text(node["name"], At(path, "name"));
        if (name.empty()) {
            Fail(At(path, "name"), "the name is empty");
        }
        return name;
    }
    float Number(const Json& node, const std::string& path) const {
        if (!node.is_number()) {
            Fail(path, "expected a number");
        }
        const double value = node.get<double>();
        // The limit lies a little under the largest float, about 3.4e38, so the cast below cannot
        // overflow. NaN needs the isfinite test, because comparing it with the limit gives false.
        if (!std::isfinite(value) || std::fabs(value) > 3.0e38) {
            Fail(path, "the number is out of range");
        }
        return static_cast<float>(value);
    }
    // Zero passes. The word in what completes the message, so "speed" reads as "negative speed".
    float NonNegative(const Json& node, const std::string& path, const char* what) const {
        const float value = Number(node, path);
        if (value < 0.0f) {
            Fail(path, std::string("negative ") + what);
        }
        return value;
    }
    bool Flag(const Json& node, const std::string& path) const {
        if (!node.is_boolean()) {
            Fail(path, "expected a boolean");
        }
        return node.get<bool>();
    }
    int Integer(const Json& node, const std::string& path) const {
        // Goes by how the number is written: 2 is an integer, 2.0 is not and is refused.
        if (!node.is_number_integer()) {
            Fail(path, "expected an integer");
        }
        const auto value = node.get<long long>();
        // Large unsigned values must be caught before the signed range test. 18446744073709551615
        // becomes -1 as a long long, which that test would let through.
        if (node.is_number_unsigned() && node.get<unsigned long long>() > 2147483647ull) {
            Fail(path, "the integer is out of range");
        }
        if (value < -2147483648LL || value > 2147483647LL) {
            Fail(path, "the integer is out of range");
        }
        return static_cast<int>(value);
    }

    AnimatorControllerParameter Parameter(const Json& node, const std::string& path) {
        Members(node, path, {"name", "type", "default"});
        AnimatorControllerParameter parameter;
        parameter.name = Name(node, path);
        // Claims the name with a placeholder type; emplace leaves an existing entry alone and
        // reports false, which is how a duplicate shows. The real type replaces the placeholder
        // once it has been read.
        if (!parameters_.emplace(parameter.name, AnimatorControllerParameterType::Float).second) {
            Fail(At(path, "name"), "parameter " + Quoted(parameter.name) + " is defined twice");
        }
        if (!node.contains("type")) {
            Fail(path, "a parameter needs its type");
        }
        const std::string type = Text(node["type"], At(path, "type"));
        using enum AnimatorControllerParameterType;
        if (type == "Float") {
            parameter.type = Float;
        } else if (type == "Int") {
            parameter.type = Int;
        } else if (type == "Bool") {
            parameter.type = Bool;
        } else if (type == "Trigger") {
            parameter.type = Trigger;
        } else {
            Fail(At(path, "type"), "unknown parameter type " + Quoted(type) +
                                       " (expected Float, Int, Bool or Trigger)");
        }
        // Condition reads this type to decide which modes suit the parameter, so it must be right
        // before any layer is read.
        parameters_[parameter.name] = parameter.type;
        // The type decides both which field is filled and what JSON is accepted: a Float takes 3
        // or 3.5, an Int takes 3 but not 3.0, and a Bool or Trigger takes true or false but not 1.
        if (node.contains("default")) {
            const auto& value = node["default"];
            const std::string at = At(path, "default");
            switch (parameter.type) {
                case Float:
                    parameter.defaultFloat = Number(value, at);
                    break;
                case Int:
                    parameter.defaultInt = Integer(value, at);
                    break;
                case Bool:
                case Trigger:
                    parameter.defaultBool = Flag(value, at);
                    break;
            }
        }
        return parameter;
    }

    // Stores the clip by name instead of returning it, so states naming the same clip share one
    // object. That sharing is what lets animationClips list it once and an override replace it in
    // all of them.
    void Clip(const Json& node, const std::string& path) {
        Members(node, path, {"name", "length", "loop", "events", "objects"});
        const std::string name = Name(node, path);
        if (clips_.count(name) != 0) {
            Fail(At(path, "name"), "clip " + Quoted(name) + " is defined twice");
        }
        const float length = node.contains("length")
                                 ? NonNegative(node["length"], At(path, "length"), "length")
                                 : 0.0f;
        // A missing "loop" means false; the && keeps [] from being reached without the key.
        const bool loop = node.contains("loop") && Flag(node["loop"], At(path, "loop"));
        auto clip = std::make_shared<AnimationClip>(name, length, loop);
        if (node.contains("events")) {
            const auto& events = Array(node["events"], At(path, "events"));
            for (std::size_t i = 0; i < events.size(); ++i) {
                clip->AddEvent(Event(events[i], At(At(path, "events"), i)));
            }
        }
        if (node.contains("objects")) {
            const std::string objectsAt = At(path, "objects");
            const auto& objects = Array(node["objects"], objectsAt);
            for (std::size_t i = 0; i < objects.size(); ++i) {
                clip->AddActivation(Activation(objects[i], At(objectsAt, i)));
            }
        }
        clips_.emplace(name, std::move(clip));
    }

    // Both members are required. There is no default for "active", so an entry has to say whether
    // it switches the object on or off.
    ObjectActivation Activation(const Json& node, const std::string& path) const {
        Members(node, path, {"path", "active"});
        if (!node.contains("path")) {
            Fail(path, "an object entry needs the object's \"path\"");
        }
        ObjectActivation activation;
        activation.path = Text(node["path"], At(path, "path"));
        if (activation.path.empty()) {
            Fail(At(path, "path"), "the path is empty");
        }
        if (!node.contains("active")) {
            Fail(path, "an object entry needs \"active\"");
        }
        activation.active = Flag(node["active"], At(path, "active"));
        return activation;
    }

    // Only the function is required. The time is not compared with the clip's length, and without
    // a "parameter" the event keeps the one it was constructed with.
    AnimationEvent Event(const Json& node, const std::string& path) const {
        Members(node, path, {"time", "function", "parameter"});
        AnimationEvent event;
        if (node.contains("time")) {
            event.time = NonNegative(node["time"], At(path, "time"), "event time");
        }
        if (!node.contains("function")) {
            Fail(path, "an event needs the function it calls");
        }
        event.functionName = Text(node["function"], At(path, "function"));
        if (event.functionName.empty()) {
            Fail(At(path, "function"), "the function name is empty");
        }
        if (node.contains("parameter")) {
            const auto& value = node["parameter"];
            const std::string at = At(path, "parameter");
            if (value.is_boolean()) {
                event.parameter = value.get<bool>();
            } else if (value.is_number_integer()) {
                event.parameter = Integer(value, at);
            } else if (value.is_number()) {
                event.parameter = Number(value, at);
            } else if (value.is_string()) {
                event.parameter = value.get<std::string>();
            } else {
                Fail(at, "expected a boolean, a number or a string");
            }
        }
        return event;
    }

    AnimatorControllerLayer Layer(const Json& node, const std::string& path) {
        Members(node, path, {"name", "defaultState", "states", "anyStateTransitions"});
        AnimatorControllerLayer layer;
        layer.name = Name(node, path);
        if (!node.contains("states")) {
            Fail(path, "a layer needs \"states\"");
        }
        const std::string statesAt = At(path, "states");
        const auto& states = Array(node["states"], statesAt);
        if (states.empty()) {
            Fail(statesAt, "a layer needs at least one state");
        }
        // Names first, so that transitions may lead to states further down.
        std::set<std::string> names;
        // This pass also checks each state's members and name, which lets the second pass take the
        // name without testing it again. The set is local, so two layers may use the same state
        // name.
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string at = At(statesAt, i);
            Members(states[i], at, {"name", "clip", "speed", "next", "transitions"});
            const std::string name = Name(states[i], at);
            if (!names.insert(name).second) {
                Fail(At(at, "name"), "state " + Quoted(name) + " is defined twice in the layer");
            }
        }
        // Turns a JSON value into the name of a state of this layer or fails. It holds names by
        // reference and must not be called before the pass above has filled it. With states Dig
        // and Idle in that order, Dig may already name Idle.
        const auto stateName = [&](const Json& value, const std::string& at) {
            std::string name = Text(value, at);
            if (names.count(name) == 0) {
                Fail(at, "no state " + Quoted(name) + " in layer " + Quoted(layer.name));
            }
            return name;
        };
        for (std::size_t i = 0; i < states.size(); ++i) {
            // Hides the layer's node inside the loop. After the loop, node means the layer again,
            // which the reads of defaultState and anyStateTransitions depend on.
            const auto& node = states[i];
            const std::string at = At(statesAt, i);
            AnimatorState state;
            state.name = node["name"].get<std::string>();
            // A state without a clip is allowed and keeps a null motion; a clip name that was not
            // defined is an error.
            if (node.contains("clip")) {
                const std::string clip = Text(node["clip"], At(at, "clip"));
                const auto found = clips_.find(clip);
                if (found == clips_.end()) {
                    Fail(At(at, "clip"), "no clip " + Quoted(clip));
                }
                state.motion = found->second;
            }
            if (node.contains("speed")) {
                state.speed = NonNegative(node["speed"], At(at, "speed"), "speed");
            }
            // An empty string counts as no next state, the same as leaving it out. A value that is
            // not a string goes on to stateName, which reports it.
            if (node.contains("next") && !(node["next"].is_string() && node["next"] == "")) {
                state.next = stateName(node["next"], At(at, "next"));
            }
            if (node.contains("transitions")) {
                state.transitions =
                    Transitions(node["transitions"], At(at, "transitions"), stateName);
            }
            layer.states.push_back(std::move(state));
        }
        // Unlike next, an empty string is refused here, because no state has an empty name.
        // Leaving the member out keeps defaultState empty, which stands for the first state.
        if (node.contains("defaultState")) {
            layer.defaultState = stateName(node["defaultState"], At(path, "defaultState"));
        }
        if (node.contains("anyStateTransitions")) {
            layer.anyStateTransitions = Transitions(node["anyStateTransitions"],
                                                    At(path, "anyStateTransitions"), stateName);
        }
        return layer;
    }

    // Serves a state's transitions and the layer's transitions from any state alike. The check on
    // destinations comes in as a template argument because the type of a lambda cannot be written
    // out.
    template <class StateName>
    std::vector<AnimatorStateTransition> Transitions(const Json& node, const std::string& path,
                                                     const StateName& stateName) const {
        std::vector<AnimatorStateTransition> transitions;
        const auto& list = Array(node, path);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = At(path, i);
            Members(list[i], at, {"to", "conditions", "exitTime"});
            AnimatorStateTransition transition;
            if (!list[i].contains("to")) {
                Fail(at, "a transition needs the state it leads to (\"to\")");
            }
            transition.destination = stateName(list[i]["to"], At(at, "to"));
            if (list[i].contains("exitTime")) {
                // Being present is what turns the exit time on, so 0 differs from leaving it out.
                // There is no upper limit: 2.5 is accepted.
                transition.hasExitTime = true;
                transition.exitTime =
                    NonNegative(list[i]["exitTime"], At(at, "exitTime"), "exit time");
            }
            if (list[i].contains("conditions")) {
                const std::string conditionsAt = At(at, "conditions");
                const auto& conditions = Array(list[i]["conditions"], conditionsAt);
                for (std::size_t c = 0; c < conditions.size(); ++c) {
                    transition.conditions.push_back(Condition(conditions[c], At(conditionsAt, c)));
                }
            }
            // With neither, there would be nothing to wait for, since an empty list of conditions
            // holds trivially. An empty "conditions" array without an exit time is refused too.
            if (!transition.hasExitTime && transition.conditions.empty()) {
                Fail(at, "a transition needs conditions or an exit time");
            }
            transitions.push_back(std::move(transition));
        }
        return transitions;
    }

    // Checks the condition against the declared parameter, in order: the parameter exists, the
    // mode is known, the mode suits its type, and a threshold is there exactly when the mode
    // compares with one.
    AnimatorCondition Condition(const Json& node, const std::string& path) const {
        Members(node, path, {"mode", "parameter", "threshold"});
        AnimatorCondition condition;
        if (!node.contains("parameter")) {
            Fail(path, "a condition needs its parameter");
        }
        condition.parameter = Text(node["parameter"], At(path, "parameter"));
        const auto found = parameters_.find(condition.parameter);
        if (found == parameters_.end()) {
            Fail(At(path, "parameter"), "unknown parameter " + Quoted(condition.parameter));
        }
        if (!node.contains("mode")) {
            Fail(path, "a condition needs its mode");
        }
        const std::string mode = Text(node["mode"], At(path, "mode"));
        using enum AnimatorConditionMode;
        using Type = AnimatorControllerParameterType;
        const Type type = found->second;
        // Stays false unless the mode suits the type. Greater on an Int fits, Greater on a Bool
        // does not, and Equals on a Float does not either, as equality is kept to Int.
        bool fits = false;
        if (mode == "If" || mode == "IfNot") {
            condition.mode = mode == "If" ? If : IfNot;
            fits = type == Type::Bool || type == Type::Trigger;
        } else if (mode == "Greater" || mode == "Less") {
            condition.mode = mode == "Greater" ? Greater : Less;
            fits = type == Type::Float || type == Type::Int;
        } else if (mode == "Equals" || mode == "NotEqual") {
            condition.mode = mode == "Equals" ? Equals : NotEqual;
            fits = type == Type::Int;
        } else {
            Fail(At(path, "mode"), "unknown condition mode " + Quoted(mode) +
                                       " (expected If, IfNot, Greater, Less, Equals or NotEqual)");
        }
        if (!fits) {
            Fail(At(path, "mode"), "mode " + Quoted(mode) + " does not apply to parameter " +
                                       Quoted(condition.parameter));
        }
        // If and IfNot compare with nothing, so a threshold there is an error and not ignored. The
        // other four modes must give one, so that a forgotten threshold does not pass as 0.
        const bool needsThreshold = condition.mode != If && condition.mode != IfNot;
        if (node.contains("threshold")) {
            if (!needsThreshold) {
                Fail(At(path, "threshold"), "mode " + Quoted(mode) + " takes no threshold");
            }
            condition.threshold = Number(node["threshold"], At(path, "threshold"));
        } else if (needsThreshold) {
            Fail(path, "mode " + Quoted(mode) + " needs a threshold");
        }
        return condition;
    }

    // Names the document in errors and supplies the fallback name; it is not opened here.
    std::string file_;
    std::map<std::string, AnimatorControllerParameterType> parameters_;
    // Keeps clips alive until states take their share. The controller itself has no list of clips,
    // so it does not hold one that no state plays.
    std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
};

}  // namespace

// Uses a new reader for each call, so names in one document never clash with those of another.
std::shared_ptr<AnimatorController> ReadAnimatorController(const nlohmann::json& document,
                                                           const std::string& file) {
    return ControllerReader(file).Read(document);
}

AnimatorControllerStore::AnimatorControllerStore(Runtime& runtime) : runtime_(runtime) {}

// Takes a path below the resources folder without its extension: "units/Digger" reads
// Resources/units/Digger.json. Callers with the same path get the same controller, so a layer or
// parameter added through one is seen by the others.
std::shared_ptr<AnimatorController> AnimatorControllerStore::Load(const std::string& path) {
    if (const auto found = loaded_.find(path); found != loaded_.end()) {
        return found->second;
    }
    const std::string display = "Resources/" + path + ".json";
    // Comes before the path is joined to the assets folder, so a refused path never reaches the
    // file system.
    if (!IsSafeRelativePath(path)) {
        throw AssetError(display, "", "not a path inside the resources folder");
    }
    const auto file = runtime_.assetsFolder() / "Resources" / (path + ".json");
    if (!std::filesystem::is_regular_file(file)) {
        throw AssetError(display, "", "animator controller not found");
    }
    auto controller = ReadAnimatorController(ReadJsonFile(file, display), display);
    // Reached only when reading succeeded. A failed load throws earlier and leaves no entry, so
    // the next call tries the file again.
    loaded_.emplace(path, controller);
    return controller;
}

}  // namespace Engine
