#pragma once
// Small reads and writes shared by the account records: optional texts of JSON members.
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

}  // namespace Vorlin::Services::GamingCloud::Fields
