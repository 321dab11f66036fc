/*
 * Builds the JSON by appending to one growing string, with no node tree in between. The two record
 * functions write the braces and hand their entries to AppendMember, which places the comma, the
 * quoted key and the colon before AppendValue picks the text form from the type the value holds.
 * The helpers share the out string and the first flag, so the order of the calls is the order of
 * the members. Keys are written as they come, without merging equal ones.
 */
#include "sdk/services/Cloud/CloudRecordText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <variant>

#include "sdk/toolkit/JSON/JSONNumber.h"

namespace Vorlin::Cloud::Sdk::CloudRecordText {

namespace {

using Services::ExternalServices::Analytics::AnalyticsValue;

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char character : text) {
        // The unsigned copy matters where char is signed: a UTF-8 byte such as 0xC3 would be
        // negative there and pass for a control character below. Bytes from 0x20 up, quotes and
        // backslashes aside, go through unchanged.
        const auto byte = static_cast<unsigned char>(character);
        switch (character) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[byte >> 4]);
                    out.push_back(kHex[byte & 0x0F]);
                } else {
                    out.push_back(character);
                }
        }
    }
    out.push_back('"');
}

template <class N>
void AppendNumber(std::string& out, N number) {
    if constexpr (std::is_floating_point_v<N>) {
        // to_chars would write "inf" or "nan", which JSON does not know, so this test has to come
        // first.
        if (!std::isfinite(number)) {
            out += "null";
            return;
        }
    }
    // 48 characters hold the shortest form of a double or a 64-bit integer, so the error code is
    // not looked at. No terminator is written; written.ptr marks the end.
    std::array<char, 48> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    out.append(buffer.data(), written.ptr);
}

void AppendMember(std::string& out, bool& first, std::string_view key,
                  const AnalyticsValue& value) {
    // Leaves before first is touched: a null entry followed by a=1 gives {"a":1}, with no comma in
    // front.
    if (value.IsNull()) {
        return;
    }
    if (!first) {
        out.push_back(',');
    }
    first = false;
    AppendString(out, key);
    out.push_back(':');
    AppendValue(out, value);
}

}  // namespace

void AppendValue(std::string& out, const AnalyticsValue& value) {
    std::visit(
        [&out](const auto& held) {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<H, bool>) {
                out += held ? "true" : "false";
            } else if constexpr (std::is_same_v<H, std::string>) {
                AppendString(out, held);
            } else if constexpr (std::is_same_v<H, AnalyticsValue::Enumerator>) {
                AppendNumber(out, held.value);
            } else if constexpr (std::is_same_v<H, Libs::JSON::JSONNodeRef>) {
                out += held ? held->ToString() : "null";
            } else if constexpr (std::is_same_v<H, double>) {
                // The JSON model's own number text (at most 15 significant digits).
                if (!std::isfinite(held)) {
                    out += "null";
                } else {
                    Libs::JSON::JSONNumber::AppendText(out, held);
                }
            } else {
                AppendNumber(out, held);
            }
        },
        value.storage());
}

std::string EventRecordText(const EventTuple& eventTuple) {
    const auto& [name, value, parameters] = eventTuple;
    std::string out;
    // An estimate that saves reallocations: five parameters reserve 264 bytes, and longer text
    // still grows the string.
    out.reserve(64 + parameters.size() * 40);
    out.push_back('{');
    bool first = true;
    AppendMember(out, first, "name", name);
    AppendMember(out, first, "value", value);
    for (const auto& [key, entry] : parameters) {
        AppendMember(out, first, key, entry);
    }
    out.push_back('}');
    return out;
}

std::string UserPropertyRecordText(const CloudProperties& properties) {
    std::string out;
    out.reserve(32 + properties.size() * 40);
    out.push_back('{');
    bool first = true;
    for (const auto& [key, entry] : properties) {
        AppendMember(out, first, key, entry);
    }
    out.push_back('}');
    return out;
}

}  // namespace Vorlin::Cloud::Sdk::CloudRecordText
