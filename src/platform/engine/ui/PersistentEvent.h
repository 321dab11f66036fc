#pragma once
// An event that scene data can wire up, as buttons and toggles do. It holds two kinds of
// receivers:
//  - persistent calls, written in a scene or template file and copied with it:
//      "onClick": [{"target": {"ref": 12}, "method": "Hit", "argument": 3}, ...]
//    each calls a method registered with the type registry on its target (a component, a
//    settings asset, or a game object: its own SetActive, else the first of its components that
//    has the method; a behaviour also answers SetEnabled). "argument" is an integer, a number, a
//    flag, a text, null or an object reference; without one, an event that carries a value passes
//    that value on (a dynamic call) and an event without one passes nothing.
//  - listeners added by code (AddListener / RemoveListener); they are not copied.
// Invoke runs the persistent calls in order, then the listeners. A call that fails (a missing
// method, an argument that does not fit, an exception) is logged and the others still run; a call
// whose target is gone is skipped.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Engine {

// The fixed argument of a persistent call; a null object reference is a valid argument.
using PersistentArgument = std::variant<int, float, bool, std::string, Ref<Object>>;

struct PersistentCall {
    Ref<Object> target;
    std::string method;
    // Absent: the event's own value is passed (nothing for an event without a value).
    std::optional<PersistentArgument> argument;
};

// Runs the calls (taken by value: a call may change the event it came from). dynamic is the
// event's value, or empty for an event without one.
void InvokePersistentCalls(std::vector<PersistentCall> calls, const MethodArg& dynamic);
void ReadPersistentCalls(const nlohmann::json& node, std::vector<PersistentCall>& calls,
                         ReadContext& context, const std::string& path);
[[nodiscard]] nlohmann::json WritePersistentCalls(const std::vector<PersistentCall>& calls,
                                                  WriteContext& context);
// Targets and object arguments inside the copied tree lead to their copies.
void CopyPersistentCalls(const std::vector<PersistentCall>& source,
                         std::vector<PersistentCall>& target, CopyContext& context);

template <class T>
concept PersistentEventValue = std::same_as<T, int> || std::same_as<T, float> ||
    std::same_as<T, bool> || std::same_as<T, std::string>;

using ListenerId = std::uint64_t;

// What every wired event holds: its persistent calls and the listeners added by code. Args are
// the listeners' parameters; the event types below add Invoke.
template <class... Args>
class EventReceivers {
  public:
    using Listener = std::function<void(Args...)>;

    EventReceivers() = default;
    EventReceivers(const EventReceivers&) = delete;
    EventReceivers& operator=(const EventReceivers&) = delete;

    // The listener stays until removed; the id removes it.
    ListenerId AddListener(Listener listener) {
        const ListenerId id = listeners_->nextId++;
        listeners_->entries.push_back(
            std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }
    // False when no listener has this id. A removed listener is not called again, even by an
    // invocation under way.
    bool RemoveListener(ListenerId id) {
        auto& entries = listeners_->entries;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& entry : listeners_->entries) {
            entry->live = false;
        }
        listeners_->entries.clear();
    }
    [[nodiscard]] std::size_t listenerCount() const { return listeners_->entries.size(); }

    [[nodiscard]] std::vector<PersistentCall>& persistentCalls() { return calls_; }
    [[nodiscard]] const std::vector<PersistentCall>& persistentCalls() const { return calls_; }
    [[nodiscard]] std::size_t GetPersistentEventCount() const { return calls_.size(); }

  protected:
    ~EventReceivers() = default;

    // Runs the persistent calls with the dynamic value, then the listeners with args. Listeners
    // added meanwhile wait for the next invocation. Safe when a receiver destroys the event's
    // owner.
    void InvokeReceivers(const MethodArg& dynamic, Args... args) {
        auto listeners = listeners_;
        const auto snapshot = listeners->entries;
        InvokePersistentCalls(calls_, dynamic);
        for (const auto& entry : snapshot) {
            if (!entry->live) {
                continue;
            }
            try {
                entry->listener(args...);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
    }

  private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool live;
    };
    struct Listeners {
        std::vector<std::shared_ptr<Entry>> entries;
        ListenerId nextId = 1;
    };

    std::vector<PersistentCall> calls_;
    // Shared so that an invocation keeps it while its receivers run.
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};

template <class... Args>
requires(sizeof...(Args) <= 1 && (PersistentEventValue<Args> && ...)) class PersistentEvent
    : public EventReceivers<Args...> {
  public:
    void Invoke(Args... args) { this->InvokeReceivers(Dynamic(args...), args...); }

  private:
    static MethodArg Dynamic() { return {}; }
    template <class T>
    static MethodArg Dynamic(const T& value) {
        return MethodArg(std::in_place_type<T>, value);
    }
};

// Field traits of an event type: read from an array of persistent calls, written and copied as
// one; the listeners added by code are kept.
template <class Event>
struct PersistentCallsTraits {
    static void Read(const nlohmann::json& node, Event& value, ReadContext& context,
                     const std::string& path) {
        ReadPersistentCalls(node, value.persistentCalls(), context, path);
    }
    static nlohmann::json Write(const Event& value, WriteContext& context) {
        return WritePersistentCalls(value.persistentCalls(), context);
    }
    static void Copy(const Event& source, Event& target, CopyContext& context) {
        CopyPersistentCalls(source.persistentCalls(), target.persistentCalls(), context);
    }
};

template <class... Args>
struct FieldTraits<PersistentEvent<Args...>> : PersistentCallsTraits<PersistentEvent<Args...>> {};

}  // namespace Engine
