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
class ValueEvent : public EventReceivers<const T&> {
  public:
    using Argument = T;

    void Invoke(const T& value) { this->InvokeReceivers(Dynamic(value), value); }

  private:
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
};

template <class T>
struct FieldTraits<ValueEvent<T>> : PersistentCallsTraits<ValueEvent<T>> {};

}  // namespace Engine
