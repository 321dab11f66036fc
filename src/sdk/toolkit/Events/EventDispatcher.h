#pragma once
// EventDispatcher: the process-wide, string-keyed event bus. A subscriber listens to an event
// name with a typed action and a listener reference; a publisher triggers the name with one
// value, which reaches each listener as its own type (see EventValue.h).
//
//   auto ref = std::make_shared<ListenerRef>();
//   int id = EventDispatcher::Listen<WalletView>(ref, "COINSWalletChanged",
//                                                [](WalletView view) { ... });
//   EventDispatcher::Trigger("COINSWalletChanged", view);
//   EventDispatcher::Unlisten("COINSWalletChanged", id);   // or ref->Dispose()
//
// Handlers run synchronously in subscription order. Those whose reference is disposed are
// dropped at the next trigger of their name. Removing handlers while an event is delivered
// never makes the walk skip the ones after them, and handlers added meanwhile are reached in
// the same walk. A listener whose value does not convert is skipped (with an error line) and the
// others still receive theirs. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"
#include "sdk/toolkit/Events/EventValue.h"
#include "sdk/toolkit/Events/ListenerRef.h"

namespace Vorlin::Tools {

// What the bus keeps of a listener reference: a share in a plain one, or a weak reference to a
// component one (a destroyed component reads as disposed).
class ListenerHandle {
  public:
    template <class L>
    requires std::derived_from<L, IListenerRef> ListenerHandle(
        std::shared_ptr<L> listener)  // NOLINT(google-explicit-constructor)
        : owned_(std::move(listener)) {}
    template <class C>
    requires(std::derived_from<C, IListenerRef>&& std::derived_from<C, Engine::Object>)
        ListenerHandle(C* component)  // NOLINT(google-explicit-constructor)
        : object_(static_cast<Engine::Object*>(component)), component_(component) {}

    [[nodiscard]] bool IsNull() const { return !owned_ && component_ == nullptr; }
    [[nodiscard]] bool IsDisposed() const {
        if (owned_) {
            return owned_->IsDisposed();
        }
        return !object_ || component_->IsDisposed();
    }

  private:
    std::shared_ptr<IListenerRef> owned_;
    Engine::Ref<Engine::Object> object_;
    IListenerRef* component_ = nullptr;
};

struct HandlerId {
    HandlerId(ListenerHandle listener, std::int32_t id) : Id(id), Listener(std::move(listener)) {}
    [[nodiscard]] std::int32_t GetId() const { return Id; }

    std::int32_t Id;
    ListenerHandle Listener;
};

struct Handler : HandlerId {
    using Action = std::function<void(const EventValue&)>;
    Handler(ListenerHandle listener, Action action, std::int32_t id)
        : HandlerId(std::move(listener), id), HandlerAction(std::move(action)) {}

    Action HandlerAction;
    // Removed while its list was being walked; dropped once the walk ends.
    bool removed = false;
};

class EventDispatcher {
  public:
    // Unlisten results.
    static constexpr std::int32_t Removed = 1;
    static constexpr std::int32_t NoSuchEvent = -1;
    static constexpr std::int32_t NoSuchHandler = -2;

    // Subscribes; the filter, when given, lets only the values it accepts through. Returns the
    // handler id: 1, 2, 3 ... for the whole process. Throws std::invalid_argument for a null
    // listener reference.
    template <class T>
    static std::int32_t Listen(ListenerHandle listener, std::string eventName,
                               std::function<void(T)> action,
                               std::function<bool(const T&)> filter = {});

    // 1 removed, -1 no such event name, -2 no handler with that id under the name.
    static std::int32_t Unlisten(std::string_view eventName, std::int32_t idHandler);

    // Delivers the value to every live handler of the name; with no handler list, writes the
    // "no body to listen" line.
    static void Trigger(std::string_view eventName, const EventValue& eventValue = {});

    // Forgets every handler and restarts the ids at 1 (also part of ResetServiceState()).
    static void Reset();

  private:
    static std::int32_t Add(ListenerHandle listener, std::string eventName, Handler::Action action);
};

template <class T>
std::int32_t EventDispatcher::Listen(ListenerHandle listener, std::string eventName,
                                     std::function<void(T)> action,
                                     std::function<bool(const T&)> filter) {
    static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                  "listener types need a default value and copies");
    if (listener.IsNull()) {
        throw std::invalid_argument("EventDispatcher::Listen needs a listener reference");
    }
    Handler::Action entry;
    if (filter) {
        entry = [action = std::move(action), filter = std::move(filter)](const EventValue& value) {
            T delivered = value.As<T>();
            if (filter(delivered)) {
                action(std::move(delivered));
            }
        };
    } else {
        entry = [action = std::move(action)](const EventValue& value) { action(value.As<T>()); };
    }
    return Add(std::move(listener), std::move(eventName), std::move(entry));
}

}  // namespace Vorlin::Tools
