#pragma once
// How values appear in log lines: texts as they are, "True"/"False" for flags, numbers in their
// shortest exact form, enumerations by name where they have names, errors by their message, and
// anything with a ToString() through it.
#include <charconv>
#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"

namespace Vorlin::Tools {

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

template <class T>
std::string ToLogText(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<V>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        return std::string(buffer, result.ptr);
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (Engine::EnumNames<V>::defined) {
            for (const auto& [candidate, name] : Engine::EnumNames<V>::Names()) {
                if (candidate == value) {
                    return name;
                }
            }
        }
        return std::to_string(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_same_v<V, std::exception_ptr>) {
        return Engine::ExceptionMessage(value);
    } else if constexpr (std::is_base_of_v<std::exception, V>) {
        return value.what();
    } else if constexpr (HasToString<V>) {
        return value.ToString();
    } else if constexpr (requires { value->ToString(); }) {
        return value ? std::string(value->ToString()) : std::string();
    } else {
        static_assert(sizeof(V) == 0, "no log text for this type");
        return {};
    }
}

// The text followed by each extra value, each preceded by a blank.
template <class Text, class... Extras>
std::string BuildLogMessage(const Text& text, const Extras&... extras) {
    std::string message = ToLogText(text);
    ((message += ' ', message += ToLogText(extras)), ...);
    return message;
}

}  // namespace Vorlin::Tools
