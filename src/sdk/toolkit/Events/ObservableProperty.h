#pragma once
// ObservableProperty<T>: one value with a change event, raised on every set (also with an equal
// value) before the value is stored, so that handlers still read the previous value through
// Value(). CustomField<T>: a key with a typed value.
//
//   ObservableProperty<int> lives(3);
//   auto c = lives.OnValueChanged.Connect([](const int& previous, const int& current) { ... });
//   lives.SetValue(2);                                   // handler (3, 2), then lives == 2
#include <string>
#include <utility>

#include "platform/engine/Signal.h"

namespace Vorlin::Tools {

template <class T>
class ObservableProperty {
  public:
    // Handlers take (previousValue, currentValue).
    using OnChange = Engine::Signal<const T&, const T&>;

    ObservableProperty() = default;
    explicit ObservableProperty(T initialValue) : value(std::move(initialValue)) {}
    ObservableProperty(const ObservableProperty&) = delete;
    ObservableProperty& operator=(const ObservableProperty&) = delete;

    [[nodiscard]] const T& Value() const { return value; }
    void SetValue(T newValue) {
        if (OnValueChanged.ListenerCount() > 0) {
            OnValueChanged.Emit(value, newValue);
        }
        value = std::move(newValue);
    }
    operator const T&() const { return value; }  // NOLINT(google-explicit-constructor)

    OnChange OnValueChanged;

  private:
    T value{};
};

template <class T>
struct CustomField {
    CustomField() = default;
    CustomField(std::string key, T value) : Key(std::move(key)), Value(std::move(value)) {}

    std::string Key;
    T Value{};
};

}  // namespace Vorlin::Tools
