/*
 * Turns typed values into JSON text and back through one template, picked at compile time by the
 * type of the value. Scalars, strings and dates go to the helpers in detail, while arrays and
 * optionals call ValueText again for what they hold, so nested types work as soon as the innermost
 * one is covered. Records go through their own JSON objects and plain structs through nlohmann.
 * Each specialisation offers a static Write and a static Read, and no state is kept between calls.
 */
#pragma once
// ValueText<T>: how the save store writes a value of T as JSON text and reads it back.
//
// | type                       | text                                                        |
// |----------------------------|-------------------------------------------------------------|
// | int, std::int64_t          | decimal digits                                              |
// | float (double)             | 7 (15) significant digits, 9 (17) when they do not read     |
// |                            | back; ".0" when neither "." nor an exponent shows; "NaN",   |
// |                            | "Infinity" and "-Infinity" as quoted strings                |
// | bool                       | true / false                                                |
// | std::string                | quoted, with backslash escapes for '"', '\' and controls   |
// | DateTime                   | quoted ISO 8601 text                                        |
// | std::vector<T>             | an array of the elements' texts                             |
// | std::optional<T>           | null when empty                                             |
// | JSONRef<R> (R a record)    | the record's ToJSON() object; null for a null record        |
// | types with nlohmann        | the object that to_json makes (public fields)               |
// |   to_json / from_json      |                                                             |
//
// Read throws ValueTextError when the text is not a value of T. Add a specialisation for
// another type.
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/environment/Save/DateTime.h"
#include "sdk/toolkit/JSON/JSON.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"

namespace Vorlin::Services::CustomUserData {

class ValueTextError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The general template has no body, so using a type that none of the specialisations matches is a
// compile error, not a wrong text at run time.
template <class T>
struct ValueText;

namespace detail {

[[nodiscard]] std::string WriteInteger(std::int64_t value);
[[nodiscard]] std::string WriteFloat(float value);
[[nodiscard]] std::string WriteDouble(double value);
[[nodiscard]] std::string WriteString(std::string_view text);

[[nodiscard]] std::int64_t ReadInteger(std::string_view text, std::int64_t low, std::int64_t high);
[[nodiscard]] double ReadNumber(std::string_view text);
[[nodiscard]] float ReadSingle(std::string_view text);
[[nodiscard]] bool ReadBool(std::string_view text);
[[nodiscard]] std::string ReadString(std::string_view text);
// The texts of the elements of an array text.
[[nodiscard]] std::vector<std::string_view> ReadArray(std::string_view text);
[[nodiscard]] bool IsNull(std::string_view text);
// Being [[noreturn]], it may stand as the last statement of a Read that has a result, with no
// return after it.
[[noreturn]] void Fail(std::string_view what, std::string_view text);

template <class T>
struct IsRecordRef : std::false_type {};
template <class R>
struct IsRecordRef<Libs::JSON::JSONRef<R>>
    : std::bool_constant<std::is_base_of_v<Libs::JSON::JSONBasedClass, R>> {};

// A class with to_json and from_json callable on it. Record references are shut out because they
// have a specialisation of their own, and a type that matched both would be ambiguous.
template <class T>
concept NlohmannObject =
    std::is_class_v<T> && !IsRecordRef<T>::value &&
    requires(const T& value, T& target, nlohmann::json& json, const nlohmann::json& source) {
    // Both calls are unqualified, so argument-dependent lookup finds functions declared in the
    // namespace of T.
    to_json(json, value);
    from_json(source, target);
};

}  // namespace detail

template <>
struct ValueText<int> {
    static std::string Write(int value) { return detail::WriteInteger(value); }
    static int Read(std::string_view text) {
        // The cast from 64 bits keeps the number only within these bounds, so they have to stay
        // the limits of int.
        return static_cast<int>(detail::ReadInteger(text, INT32_MIN, INT32_MAX));
    }
};

template <>
struct ValueText<std::int64_t> {
    static std::string Write(std::int64_t value) { return detail::WriteInteger(value); }
    static std::int64_t Read(std::string_view text) {
        return detail::ReadInteger(text, INT64_MIN, INT64_MAX);
    }
};

template <>
struct ValueText<float> {
    static std::string Write(float value) { return detail::WriteFloat(value); }
    static float Read(std::string_view text);
};

template <>
struct ValueText<double> {
    static std::string Write(double value) { return detail::WriteDouble(value); }
    static double Read(std::string_view text) { return detail::ReadNumber(text); }
};

template <>
struct ValueText<bool> {
    static std::string Write(bool value) { return value ? "true" : "false"; }
    static bool Read(std::string_view text) { return detail::ReadBool(text); }
};

template <>
struct ValueText<std::string> {
    static std::string Write(std::string_view value) { return detail::WriteString(value); }
    static std::string Read(std::string_view text) { return detail::ReadString(text); }
};

template <>
struct ValueText<DateTime> {
    static std::string Write(const DateTime& value) {
        return detail::WriteString(value.ToIsoText());
    }
    static DateTime Read(std::string_view text) {
        const std::string iso = detail::ReadString(text);
        if (auto date = DateTime::ParseIso(iso)) {
            return *date;
        }
        detail::Fail("a date and time", text);
    }
};

template <class T>
struct ValueText<std::vector<T>> {
    // Joins the elements with a comma before each one but the first: {1, 2, 3} gives [1,2,3], an
    // empty vector gives [].
    static std::string Write(const std::vector<T>& values) {
        std::string text = "[";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += ValueText<T>::Write(values[i]);
        }
        return text + "]";
    }
    static std::vector<T> Read(std::string_view text) {
        std::vector<T> values;
        // The elements are views that own no characters, so the text must stay alive through the
        // loop. An element that cannot be read throws, and no partly filled vector is returned.
        for (std::string_view element : detail::ReadArray(text)) {
            values.push_back(ValueText<T>::Read(element));
        }
        return values;
    }
};

template <class T>
struct ValueText<std::optional<T>> {
    static std::string Write(const std::optional<T>& value) {
        return value ? ValueText<T>::Write(*value) : "null";
    }
    static std::optional<T> Read(std::string_view text) {
        // Null is taken here before T sees the text. Where T itself writes null, as a null record
        // does, an optional holding it therefore reads back as empty.
        if (detail::IsNull(text)) {
            return std::nullopt;
        }
        return ValueText<T>::Read(text);
    }
};

template <class R>
requires std::is_base_of_v<Libs::JSON::JSONBasedClass, R>
struct ValueText<Libs::JSON::JSONRef<R>> {
    static std::string Write(const Libs::JSON::JSONRef<R>& record) {
        if (!record) {
            return "null";
        }
        const Libs::JSON::JSONObjectRef json = record->ToJSON();
        return json ? json->ToString() : "null";
    }
    static Libs::JSON::JSONRef<R> Read(std::string_view text) {
        if (detail::IsNull(text)) {
            return {};
        }
        // Null was dealt with above, so a text that does not give an object here is an error and
        // not a missing record.
        auto json = Libs::JSON::JSONNode::Parse(text).template As<Libs::JSON::JSONObject>();
        if (!json) {
            detail::Fail("a record object", text);
        }
        return Tools::Extensions::JSONExtensions::ConvertInto<R>(json);
    }
};

template <detail::NlohmannObject T>
struct ValueText<T> {
    static std::string Write(const T& value) {
        nlohmann::json json;
        to_json(json, value);
        // Indent -1 gives compact text on one line, as in {"x":1}. Characters beyond ASCII stay as
        // they are, and bytes that are not valid UTF-8 become U+FFFD, where nlohmann's default
        // handler would throw.
        return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    static T Read(std::string_view text) {
        try {
            // T needs a default constructor. A member that from_json leaves alone keeps the value
            // it gets here.
            T value{};
            from_json(nlohmann::json::parse(text), value);
            return value;
        } catch (const nlohmann::json::exception& error) {
            // Both malformed JSON and the nlohmann errors thrown inside from_json end up here, so
            // the caller has one error type to catch.
            throw ValueTextError(std::string("Cannot read the value text: ") + error.what());
        }
    }
};

}  // namespace Vorlin::Services::CustomUserData
