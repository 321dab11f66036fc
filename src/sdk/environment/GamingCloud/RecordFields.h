#pragma once
// Small reads and writes shared by the account records: optional texts of JSON members and
// whole numbers written as text.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud::Fields {

// The member's text; none when the object is null or the member absent or JSON null.
[[nodiscard]] inline std::optional<std::string> Text(const Libs::JSON::JSONObjectRef& json,
                                                     std::string_view key) {
    if (!json) {
        return std::nullopt;
    }
    const Libs::JSON::JSONNodeRef node = json->Get(key);
    if (node == nullptr) {
        return std::nullopt;
    }
    return node.ToText();
}

// Adds the text under the key (the object drops absent and empty texts).
inline void Add(const Libs::JSON::JSONObjectRef& json, std::string_view key,
                const std::optional<std::string>& text) {
    if (text) {
        json->Add(key, Libs::JSON::JSONNodeRef(*text));
    }
}

// The text as a decimal 32-bit integer; none unless the whole text is one.
[[nodiscard]] inline std::optional<int> Integer(std::string_view text) {
    int value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Vorlin::Services::GamingCloud::Fields
