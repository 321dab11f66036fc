#pragma once
// The values analytics carries: AnalyticsValue is one parameter or user-property value (null, a
// flag, a 32- or 64-bit integer, a float or double, a text, an enumeration value kept with its
// name, or a JSON value); AnalyticsParameters is the parameter set of one event, with its keys in
// insertion order. Providers decide how each kind of value is written.
//
//   AnalyticsParameters parameters{{"mode", "classic"}, {"level", 3}};
//   parameters.TryAdd("level", 4);            // false: the key is there, it keeps 3
//   parameters.Set("skin name", "NONE");      // replaces in place or appends
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/FieldTraits.h"
#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Services::ExternalServices::Analytics {

class AnalyticsValue {
  public:
    // An enumeration value: its name ("" for an enumeration without names) and its number.
    struct Enumerator {
        std::string name;
        std::int64_t value = 0;
        friend bool operator==(const Enumerator&, const Enumerator&) = default;
    };
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                                 std::string, Enumerator, Libs::JSON::JSONNodeRef>;

    // Null.
    AnalyticsValue() = default;
    AnalyticsValue(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
    AnalyticsValue(bool value) : value_(value) {}  // NOLINT(google-explicit-constructor)
    // Integers that fit in 32 signed bits are kept as such, wider ones as 64-bit.
    template <std::integral I>
    requires(!std::same_as<I, bool>) AnalyticsValue(I value) {  // NOLINT
        if constexpr (std::is_signed_v<I> && sizeof(I) <= sizeof(std::int32_t)) {
            value_ = static_cast<std::int32_t>(value);
        } else if constexpr (std::is_unsigned_v<I> && sizeof(I) < sizeof(std::int32_t)) {
            value_ = static_cast<std::int32_t>(value);
        } else {
            value_ = static_cast<std::int64_t>(value);
        }
    }
    AnalyticsValue(float value) : value_(value) {}   // NOLINT(google-explicit-constructor)
    AnalyticsValue(double value) : value_(value) {}  // NOLINT(google-explicit-constructor)
    AnalyticsValue(std::string value) : value_(std::move(value)) {}         // NOLINT
    AnalyticsValue(std::string_view value) : value_(std::string(value)) {}  // NOLINT
    // A null character pointer is null.
    AnalyticsValue(const char* value) {  // NOLINT(google-explicit-constructor)
        if (value != nullptr) {
            value_ = std::string(value);
        }
    }
    template <class E>
    requires std::is_enum_v<E> AnalyticsValue(E value) {  // NOLINT(google-explicit-constructor)
        Enumerator enumerator;
        enumerator.value = static_cast<std::int64_t>(value);
        if constexpr (Engine::EnumNames<E>::defined) {
            for (const auto& [candidate, name] : Engine::EnumNames<E>::Names()) {
                if (candidate == value) {
                    enumerator.name = name;
                    break;
                }
            }
        }
        value_ = std::move(enumerator);
    }
    // A null node is null.
    template <class N>
    requires std::derived_from<N, Libs::JSON::JSONNode> AnalyticsValue(
        const Libs::JSON::JSONRef<N>& node) {  // NOLINT(google-explicit-constructor)
        if (node) {
            value_ = Libs::JSON::JSONNodeRef(node);
        }
    }

    [[nodiscard]] bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    [[nodiscard]] const Storage& storage() const { return value_; }
    // The value when it is held as exactly a T, else null.
    template <class T>
    [[nodiscard]] const T* TryGet() const {
        return std::get_if<T>(&value_);
    }
    // Readable text of the value, for log lines and tests: null, True/False, numbers, texts as
    // they are, enumeration names (their number without one), JSON as compact text.
    [[nodiscard]] std::string ToString() const;

    // Same kind and equal value (JSON values by content).
    friend bool operator==(const AnalyticsValue& a, const AnalyticsValue& b);

  private:
    Storage value_;
};

class AnalyticsParameters {
  public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParameters() = default;
    // A key given twice keeps the later value, at the place of the first.
    AnalyticsParameters(std::initializer_list<Entry> entries);

    // Replaces the value of a present key in place, else appends.
    void Set(std::string_view key, AnalyticsValue value);
    // Appends when the key is absent; false (and nothing changed) when it is present.
    bool TryAdd(std::string_view key, AnalyticsValue value);
    bool Remove(std::string_view key);
    [[nodiscard]] bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    // The value of the key, or null when absent.
    [[nodiscard]] const AnalyticsValue* Find(std::string_view key) const;
    [[nodiscard]] std::vector<std::string> Keys() const;

    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] auto begin() const { return entries_.cbegin(); }
    [[nodiscard]] auto end() const { return entries_.cend(); }
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

    // "{key: value, ...}" in order, for log lines and test messages.
    [[nodiscard]] std::string ToString() const;

    // Same keys in the same order with equal values.
    friend bool operator==(const AnalyticsParameters&, const AnalyticsParameters&) = default;

  private:
    std::vector<Entry> entries_;
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
