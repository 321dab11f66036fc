#pragma once
// The value an event carries, and how it reaches a listener of a given type T:
// - a value of type T is copied for each listener (so every listener gets its own text, list or
//   record; pointers and shared pointers still lead to the one object);
// - a basic value (flag, number, enumeration, text) of another type goes through the general
//   conversion below, which can fail ("abc" for an int) with an EventConversionError;
// - anything else, and no value at all, gives T's default (0, false, empty, null).
//
// General conversion, between flags, numbers and texts: numbers to integers round half to even
// and must fit; texts are parsed whole (blanks around allowed); flags are 1 and 0 as numbers,
// "True"/"False" as texts (any case when read); numbers are true when not 0.
#include <any>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>

namespace Vorlin::Tools {

class EventConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A flag, a number or a text, as the general conversion sees it.
using BasicValue = std::variant<bool, std::int64_t, std::uint64_t, double, std::string>;

namespace EventConversion {

// The value as the conversion messages quote it.
[[nodiscard]] std::string Describe(const BasicValue& value);
[[noreturn]] void Fail(const BasicValue& value, const std::type_info& target, const char* reason);

[[nodiscard]] bool ToBool(const BasicValue& value);
[[nodiscard]] double ToDouble(const BasicValue& value, const std::type_info& target);
// An integer as a signed or unsigned 64-bit value (doubles rounded half to even).
[[nodiscard]] std::variant<std::int64_t, std::uint64_t> ToInteger(const BasicValue& value,
                                                                  const std::type_info& target);
[[nodiscard]] std::string ToText(const BasicValue& value);

template <class T>
T To(const BasicValue& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return ToBool(value);
    } else if constexpr (std::is_integral_v<T>) {
        const auto integer = ToInteger(value, typeid(T));
        return std::visit(
            [&](auto number) -> T {
                if (!std::in_range<T>(number)) {
                    Fail(value, typeid(T), "out of range");
                }
                return static_cast<T>(number);
            },
            integer);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(ToDouble(value, typeid(T)));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ToText(value);
    } else {
        Fail(value, typeid(T), "no conversion to that type");
    }
}

}  // namespace EventConversion

class EventValue {
  public:
    // No value (null).
    EventValue() = default;
    EventValue(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

    // Texts (std::string, string views, character pointers) are kept as std::string; a null
    // character pointer is no value.
    template <class V>
    requires(!std::same_as<std::remove_cvref_t<V>, EventValue> &&
             !std::same_as<std::remove_cvref_t<V>, std::nullptr_t>)
        EventValue(V&& value) {  // NOLINT(google-explicit-constructor)
        using D = std::decay_t<V>;
        if constexpr (std::is_same_v<D, std::string>) {
            value_ = std::forward<V>(value);
            basic_ = &BasicOf<std::string>;
        } else if constexpr (std::is_pointer_v<D> &&
                             std::is_same_v<std::remove_cv_t<std::remove_pointer_t<D>>, char>) {
            if constexpr (std::is_array_v<std::remove_reference_t<V>>) {
                value_ = std::string(value);  // a literal is never null
                basic_ = &BasicOf<std::string>;
            } else if (value != nullptr) {
                value_ = std::string(value);
                basic_ = &BasicOf<std::string>;
            }
        } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
            value_ = std::string(std::string_view(value));
            basic_ = &BasicOf<std::string>;
        } else {
            static_assert(std::is_copy_constructible_v<D>,
                          "event values are copied to each listener; share move-only values "
                          "through a shared pointer");
            value_ = D(std::forward<V>(value));
            if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>) {
                basic_ = &BasicOf<D>;
            }
        }
    }

    [[nodiscard]] bool IsNull() const { return !value_.has_value(); }
    [[nodiscard]] const std::type_info& type() const { return value_.type(); }
    // The value when it is exactly a T, else null.
    template <class T>
    [[nodiscard]] const T* TryGet() const {
        return std::any_cast<T>(&value_);
    }
    // A flag, number, enumeration or text takes part in the general conversion.
    [[nodiscard]] bool IsBasic() const { return basic_ != nullptr; }
    [[nodiscard]] BasicValue Basic() const { return basic_ != nullptr ? basic_(value_) : false; }

    // The value for a listener of type T; throws EventConversionError when a basic value of
    // another type does not convert.
    template <class T>
    [[nodiscard]] T As() const {
        static_assert(std::is_default_constructible_v<T>, "listener types need a default value");
        if constexpr (std::is_same_v<T, EventValue>) {
            return *this;
        } else {
            if (const T* exact = TryGet<T>()) {
                return *exact;
            }
            if (basic_ != nullptr) {
                return EventConversion::To<T>(basic_(value_));
            }
            return T{};
        }
    }

  private:
    template <class D>
    static BasicValue BasicOf(const std::any& value) {
        const D& held = *std::any_cast<D>(&value);
        if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, bool>) {
            return held;
        } else if constexpr (std::is_enum_v<D>) {
            return BasicOfNumber(static_cast<std::underlying_type_t<D>>(held));
        } else {
            return BasicOfNumber(held);
        }
    }
    template <class N>
    static BasicValue BasicOfNumber(N number) {
        if constexpr (std::is_floating_point_v<N>) {
            return static_cast<double>(number);
        } else if constexpr (std::is_signed_v<N>) {
            return static_cast<std::int64_t>(number);
        } else {
            return static_cast<std::uint64_t>(number);
        }
    }

    std::any value_;
    BasicValue (*basic_)(const std::any&) = nullptr;
};

}  // namespace Vorlin::Tools
