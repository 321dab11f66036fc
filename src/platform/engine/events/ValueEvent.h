#pragma once
// An event with one value of any copyable type, wired up like the widgets' events: persistent
// calls from scene data ("onChanged": [{"target": {"ref": 3}, "method": "Show", "argument": 2}])
// and listeners added by code. A persistent call without a fixed argument receives the event's
// value when the value is an int, float, bool, text or object pointer, and nothing otherwise.
// Invoke runs the persistent calls, then the listeners; a listener that throws is logged and the
// others still run; a listener removed during an invocation is not called again.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/ui/PersistentEvent.h"

namespace Engine {

template <class T>
class ValueEvent {
  public:
    using Listener = std::function<void(const T&)>;
    using Argument = T;

    ValueEvent() = default;
    ValueEvent(const ValueEvent&) = delete;
    ValueEvent& operator=(const ValueEvent&) = delete;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = listeners_->nextId++;
        listeners_->entries.push_back(
            std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }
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

    void Invoke(const T& value) {
        auto listeners = listeners_;
        const auto snapshot = listeners->entries;
        InvokePersistentCalls(calls_, Dynamic(value));
        for (const auto& entry : snapshot) {
            if (!entry->live) {
                continue;
            }
            try {
                entry->listener(value);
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

    static MethodArg Dynamic(const T& value) {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
            return MethodArg(std::in_place_type<T>, value);
        } else if constexpr (std::is_pointer_v<T> &&
                             std::is_base_of_v<Object,
                                               std::remove_cv_t<std::remove_pointer_t<T>>>) {
            return MethodArg(static_cast<Object*>(
                const_cast<std::remove_cv_t<std::remove_pointer_t<T>>*>(value)));
        } else {
            return {};
        }
    }

    std::vector<PersistentCall> calls_;
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};

// Read from an array of persistent calls; the listeners added by code are kept.
template <class T>
struct FieldTraits<ValueEvent<T>> {
    static void Read(const nlohmann::json& node, ValueEvent<T>& value, ReadContext& context,
                     const std::string& path) {
        ReadPersistentCalls(node, value.persistentCalls(), context, path);
    }
    static nlohmann::json Write(const ValueEvent<T>& value, WriteContext& context) {
        return WritePersistentCalls(value.persistentCalls(), context);
    }
    static void Copy(const ValueEvent<T>& source, ValueEvent<T>& target, CopyContext& context) {
        CopyPersistentCalls(source.persistentCalls(), target.persistentCalls(), context);
    }
};

}  // namespace Engine
