#pragma once
// How the collection helpers write elements and element types: values with a log text (texts,
// numbers, flags, named enumerations, anything with ToString()) as LogText.h writes them, other
// values as their type's full name; basic types by their SDK names ("String", "Int32", ...).
#include <concepts>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "sdk/toolkit/LogText.h"
#include "sdk/toolkit/Services/TypeName.h"

namespace Vorlin::Tools::Extensions {

template <class T>
concept HasLogText = std::is_convertible_v<const T&, std::string_view> || std::is_arithmetic_v<T> ||
    std::is_enum_v<T> || std::is_same_v<T, std::exception_ptr> ||
    std::is_base_of_v<std::exception, T> || HasToString<T> || requires(const T& value) {
    value->ToString();
};

template <class T>
[[nodiscard]] std::string ElementText(const T& value) {
    if constexpr (HasLogText<T>) {
        return ToLogText(value);
    } else {
        return FullTypeName<T>();
    }
}

template <class T>
[[nodiscard]] std::string ElementTypeName() {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<V, std::string>) {
        return "String";
    } else if constexpr (std::is_same_v<V, bool>) {
        return "Boolean";
    } else if constexpr (std::is_same_v<V, char>) {
        return "Char";
    } else if constexpr (std::is_same_v<V, float>) {
        return "Single";
    } else if constexpr (std::is_same_v<V, double>) {
        return "Double";
    } else if constexpr (std::is_integral_v<V>) {
        if constexpr (sizeof(V) == 1) {
            return std::is_signed_v<V> ? "SByte" : "Byte";
        } else {
            const std::string bits = std::to_string(sizeof(V) * 8);
            return (std::is_signed_v<V> ? "Int" : "UInt") + bits;
        }
    } else {
        return ShortTypeName<V>();
    }
}

}  // namespace Vorlin::Tools::Extensions
