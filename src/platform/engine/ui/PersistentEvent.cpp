/*
 * Runs, reads, writes and copies lists of calls that are stored as data: a target object, a method
 * name and an optional fixed argument. Invoking resolves each target, picks the fixed argument or
 * the event's own, and finds the method by name through the type registry, with SetActive and
 * SetEnabled handled here. Failures are logged call by call, so the rest of the list still runs.
 * Reading fills object references through callbacks that run later, which is why the list must not
 * be resized or moved before they have run.
 */
#include "platform/engine/ui/PersistentEvent.h"

#include <limits>

#include "platform/engine/TypeRegistry.h"

namespace Engine {
namespace {

// Lets the dispatch report why nothing ran, while the logging stays in InvokePersistentCalls;
// exceptions thrown by the called method travel separately.
enum class CallResult { Done, NoMethod, BadArgument };

std::string Describe(Object& target) {
    std::string type = "GameObject";
    // A GameObject is named without asking the registry; other objects use their registered type
    // name, or a fallback text when the lookup finds none.
    if (dynamic_cast<GameObject*>(&target) == nullptr) {
        const TypeInfo* info = TypeRegistry::Global().FindFor(target);
        type = info != nullptr ? info->name : "unregistered type";
    }
    return "'" + target.name() + "' (" + type + ")";
}

// Whether the object's type or a base registered a method of this name.
bool HasRegistered(const Object& object, const std::string& method) {
    const TypeInfo* info = TypeRegistry::Global().FindFor(object);
    return info != nullptr && info->FindMethod(method) != nullptr;
}

// Shared by the two built-in switches. An argument that cannot be had as a bool stops here, before
// apply runs, so the object's state is untouched.
CallResult CallFlag(const MethodArg& argument, const std::function<void(bool)>& apply) {
    const auto value = MethodArgAs<bool>(argument);
    if (!value) {
        return CallResult::BadArgument;
    }
    apply(*value);
    return CallResult::Done;
}

// Resolves the name in a fixed order. On a GameObject, SetActive comes first, then the components'
// registered methods; on other objects, registered methods come before the built-in SetEnabled.
CallResult Call(Object& target, const std::string& method, const MethodArg& argument) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        if (method == "SetActive") {
            return CallFlag(argument, [object](bool active) { object->SetActive(active); });
        }
        // The first component that has it; found before calling, as the call may add components.
        Component* receiver = nullptr;
        // The choice goes by name alone: if the first match then rejects the argument, later
        // components with the same method are not tried.
        for (const auto& component : object->components()) {
            if (HasRegistered(*component, method)) {
                receiver = component.get();
                break;
            }
        }
        if (receiver == nullptr) {
            return CallResult::NoMethod;
        }
        // The second pass reaches the registered-method branch at once, as the receiver was picked
        // by that same test. A GameObject target therefore gets SetEnabled only where a component
        // registered it; the built-in one needs the behaviour itself as target.
        return Call(*receiver, method, argument);
    }
    // Tested before the built-in SetEnabled, so a type that registers its own method of that name
    // has that one called.
    if (HasRegistered(target, method)) {
        return InvokeMethod(target, method, argument) ? CallResult::Done : CallResult::BadArgument;
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(&target);
        behaviour != nullptr && method == "SetEnabled") {
        return CallFlag(argument, [behaviour](bool enabled) { behaviour->SetEnabled(enabled); });
    }
    return CallResult::NoMethod;
}

// Turns the stored form into the form methods take. A stored reference becomes a plain object
// pointer, looked up at call time and possibly null; other values keep their exact type, since
// in_place_type names the alternative instead of leaving it to conversion.
MethodArg FixedArgument(const PersistentArgument& argument) {
    return std::visit(
        [](const auto& value) -> MethodArg {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Ref<Object>>) {
                return MethodArg(std::in_place_type<Object*>, value.get());
            } else {
                return MethodArg(std::in_place_type<T>, value);
            }
        },
        argument);
}

// The JSON kind alone picks the argument's type, without knowing the method: 3 is stored as an
// int, 3.0 as a float.
void ReadArgument(const nlohmann::json& node, PersistentCall& call, ReadContext& context,
                  const std::string& path) {
    if (node.is_boolean()) {
        call.argument = node.get<bool>();
    } else if (node.is_number_integer()) {
        // Unsigned values are compared as unsigned, because a huge one read as signed could wrap
        // to a negative number and pass. 3000000000 exceeds 2147483647 and is refused.
        if (node.is_number_unsigned()
                ? node.get<std::uint64_t>() >
                      static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : (node.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                   node.get<std::int64_t>() > std::numeric_limits<int>::max())) {
            context.Fail(path, "integer out of range");
        }
        call.argument = node.get<int>();
    } else if (node.is_number_float()) {
        call.argument = node.get<float>();
    } else if (node.is_string()) {
        call.argument = node.get<std::string>();
    } else if (node.is_null()) {
        // An explicit null is still a fixed argument: the method receives a null object, not the
        // event's own value as it would with no argument stored.
        call.argument = Ref<Object>();
    } else if (node.is_object()) {
        // Filled once every object of the file exists; the call's storage stays put until then.
        auto& reference = call.argument.emplace(std::in_place_type<Ref<Object>>);
        // The reference alternative is put in place before this, because std::get in the callback
        // throws if the variant holds another type.
        context.ResolveReference(node, path, [&reference](Object* object) {
            std::get<Ref<Object>>(reference) = Ref<Object>(object);
            return true;
        });
    } else {
        context.Fail(path,
                     "expected an integer, a number, a boolean, a string, null or an "
                     "object reference, found " +
                         JsonKindName(node));
    }
}

void ReadCall(const nlohmann::json& node, PersistentCall& call, ReadContext& context,
              const std::string& path) {
    if (!node.is_object()) {
        context.Fail(path,
                     "expected a persistent call {\"target\", \"method\", \"argument\"}, "
                     "found " +
                         JsonKindName(node));
    }
    for (const auto& [key, member] : node.items()) {
        const std::string at = path + "/" + key;
        if (key == "target") {
            // A null target is accepted and satisfies the presence check below; such a call is
            // skipped when the event is raised.
            if (member.is_null()) {
                call.target.Reset();
                continue;
            }
            context.ResolveReference(member, at, [&call](Object* object) {
                call.target = Ref<Object>(object);
                return true;
            });
        } else if (key == "method") {
            if (!member.is_string() || member.get<std::string>().empty()) {
                context.Fail(at, "expected a method name, found " + JsonKindName(member));
            }
            call.method = member.get<std::string>();
        } else if (key == "argument") {
            ReadArgument(member, call, context, at);
        } else {
            context.Fail(at, "unknown member of a persistent call");
        }
    }
    // Checked after the loop because members may come in any order; an argument is optional and
    // has no such check.
    if (!node.contains("target")) {
        context.Fail(path + "/target", "a persistent call needs a target");
    }
    if (!node.contains("method")) {
        context.Fail(path + "/method", "a persistent call needs a method name");
    }
}

}  // namespace

// The list is taken by value, so a called method may change or destroy the event that holds the
// original without disturbing this loop.
void InvokePersistentCalls(std::vector<PersistentCall> calls, const MethodArg& dynamic) {
    for (const auto& call : calls) {
        // Looked up when the call's turn comes, not up front, so that effects of earlier calls are
        // seen. An empty target is skipped without a log entry.
        Object* target = call.target.get();
        if (target == nullptr) {
            continue;
        }
        // A stored argument wins over the value the event was raised with.
        const MethodArg argument = call.argument ? FixedArgument(*call.argument) : dynamic;
        // The try sits inside the loop so that an exception ends only its own call: it is logged
        // and the next call runs.
        try {
            switch (Call(*target, call.method, argument)) {
                case CallResult::Done:
                    break;
                case CallResult::NoMethod:
                    Debug::LogError("Persistent call to a missing method '" + call.method +
                                    "' on " + Describe(*target));
                    break;
                case CallResult::BadArgument:
                    Debug::LogError("Persistent call with an argument that does not fit '" +
                                    call.method + "' on " + Describe(*target));
                    break;
            }
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void ReadPersistentCalls(const nlohmann::json& node, std::vector<PersistentCall>& calls,
                         ReadContext& context, const std::string& path) {
    if (!node.is_array()) {
        context.Fail(path, "expected an array of persistent calls, found " + JsonKindName(node));
    }
    // Clearing first makes every element start fresh; resize alone would keep old methods and
    // arguments in the entries that survive.
    calls.clear();
    calls.resize(node.size());  // sized first: references resolve into stable elements
    for (std::size_t i = 0; i < node.size(); ++i) {
        ReadCall(node[i], calls[i], context, path + "/" + std::to_string(i));
    }
}

nlohmann::json WritePersistentCalls(const std::vector<PersistentCall>& calls,
                                    WriteContext& context) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& call : calls) {
        nlohmann::json entry = {{"target", context.Reference(call.target.get())},
                                {"method", call.method}};
        // Left out when unset, which keeps "use the event's value" distinct from a stored null
        // after reading back.
        if (call.argument) {
            entry["argument"] = std::visit(
                [&context](const auto& value) -> nlohmann::json {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, Ref<Object>>) {
                        return context.Reference(value.get());
                    } else {
                        // Keeps the value's own JSON kind, so a float 3.0 is written as a floating
                        // number and ReadArgument picks float again.
                        return value;
                    }
                },
                *call.argument);
        }
        array.push_back(std::move(entry));
    }
    return array;
}

// Copies the calls and passes the target and any object argument through the context's remapping;
// other values are copied as they stand. Source and target must be different lists, since the
// target is cleared before the source is read.
void CopyPersistentCalls(const std::vector<PersistentCall>& source,
                         std::vector<PersistentCall>& target, CopyContext& context) {
    target.clear();
    target.reserve(source.size());
    for (const auto& call : source) {
        PersistentCall copy = call;
        copy.target = Ref<Object>(context.Remap(call.target.get()));
        if (copy.argument) {
            if (auto* object = std::get_if<Ref<Object>>(&*copy.argument)) {
                *object = Ref<Object>(context.Remap(object->get()));
            }
        }
        target.push_back(std::move(copy));
    }
}

}  // namespace Engine
