#include "sdk/toolkit/Events/EventDispatcher.h"

#include <algorithm>

#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Tools {
namespace {

// Keeps, per event name, a list of handlers that may change while it is being delivered. Add
// appends under a fresh id, Unlisten removes by name and id, and Trigger calls the handlers in the
// order they were added. During a delivery removals only mark a handler; the last Walk to end
// erases the marked ones. Lists are shared pointers, so one dropped from the table lives on until
// its deliveries finish.
struct HandlerList {
    // A deque, so that handlers added during a walk leave the running one in place.
    std::deque<Handler> handlers;
    // A count rather than a flag: a handler may trigger its own event again, and only the
    // outermost delivery may compact.
    int walking = 0;
    bool hasRemoved = false;

    [[nodiscard]] bool HasLive() const {
        return std::any_of(handlers.begin(), handlers.end(),
                           [](const Handler& handler) { return !handler.removed; });
    }
    void Remove(std::size_t index) {
        // Erasing during a walk would shift the indexes in Trigger and could destroy the handler
        // that is running.
        if (walking > 0) {
            handlers[index].removed = true;
            hasRemoved = true;
        } else {
            handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    void Compact() {
        if (hasRemoved) {
            std::erase_if(handlers, [](const Handler& handler) { return handler.removed; });
            hasRemoved = false;
        }
    }
};

struct Tables {
    // _listener
    std::map<std::string, std::shared_ptr<HandlerList>, std::less<>> listeners;
    // _id: the last id handed out.
    std::int32_t id = 0;
};

Tables& State() {
    return ProcessState<Tables, &EventDispatcher::Reset>::Get();
}

// Keeps a list marked as walked for the life of one delivery.
class Walk {
  public:
    // Shares ownership, so the list is still there for the destructor even if its event has been
    // erased meanwhile.
    explicit Walk(std::shared_ptr<HandlerList> list) : list_(std::move(list)) { ++list_->walking; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk() {
        if (--list_->walking == 0) {
            list_->Compact();
        }
    }

  private:
    std::shared_ptr<HandlerList> list_;
};

}  // namespace

std::int32_t EventDispatcher::Add(ListenerHandle listener, std::string eventName,
                                  Handler::Action action) {
    auto& state = State();
    // Creates an empty entry for a new name, which is given its list just below.
    auto& list = state.listeners[std::move(eventName)];
    if (!list) {
        list = std::make_shared<HandlerList>();
    }
    // Wraps past the largest id instead of overflowing.
    state.id = static_cast<std::int32_t>(static_cast<std::uint32_t>(state.id) + 1u);
    list->handlers.emplace_back(std::move(listener), std::move(action), state.id);
    return state.id;
}

std::int32_t EventDispatcher::Unlisten(std::string_view eventName, std::int32_t idHandler) {
    auto& listeners = State().listeners;
    const auto it = listeners.find(eventName);
    if (it == listeners.end()) {
        return NoSuchEvent;
    }
    HandlerList& list = *it->second;
    for (std::size_t i = 0; i < list.handlers.size(); ++i) {
        const Handler& handler = list.handlers[i];
        if (!handler.removed && handler.Id == idHandler) {
            list.Remove(i);
            // Drops the event with its last live handler, so the next Trigger reports that nobody
            // listens. A handler added afterwards gets a new list, which a delivery still running
            // on the old one does not visit.
            if (!list.HasLive()) {
                listeners.erase(it);
            }
            return Removed;
        }
    }
    return NoSuchHandler;
}

void EventDispatcher::Trigger(std::string_view eventName, const EventValue& eventValue) {
    auto& listeners = State().listeners;
    const auto it = listeners.find(eventName);
    if (it == listeners.end()) {
        ShellLog::Log("Event " + std::string(eventName) +
                      " triggered but there is no body to listen... \n" + std::string(eventName) +
                      " is very sad");
        return;
    }
    const std::shared_ptr<HandlerList> list = it->second;
    const Walk walk(list);
    // The size is read again on each pass, so a handler added to this list during the delivery is
    // called in it too.
    for (std::size_t i = 0; i < list->handlers.size(); ++i) {
        Handler& handler = list->handlers[i];
        if (handler.removed) {
            continue;
        }
        if (handler.Listener.IsDisposed()) {
            // The walk is counted, so this only marks the handler and the index stays valid.
            list->Remove(i);
            continue;
        }
        try {
            handler.HandlerAction(eventValue);
        } catch (const EventConversionError& error) {
            ShellLog::LogError("Event " + std::string(eventName) + " skipped listener " +
                               std::to_string(handler.Id) + ": " + error.what());
        }
    }
}

void EventDispatcher::Reset() {
    auto& state = State();
    state.listeners.clear();
    // The next handler added gets id 1 again.
    state.id = 0;
}

}  // namespace Vorlin::Tools
