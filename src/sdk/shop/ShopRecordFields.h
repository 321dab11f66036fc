#pragma once
// Reads and writes of JSON members shared by the shop's records: optional texts, whole numbers
// and flags under the model's truth test (a present number is true, 0 included).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop::ShopFields {

// The member, or null when the object is null or has no such member (never a placeholder: the
// records read many absent keys, and a placeholder is an allocation each).
[[nodiscard]] inline Libs::JSON::JSONNodeRef Member(const Libs::JSON::JSONObjectRef& json,
                                                    std::string_view key) {
    if (!json || !json->Has(key)) {
        return nullptr;
    }
    return json->Get(key);
}

// The member's text; none when the object is null or the member absent or JSON null.
[[nodiscard]] inline std::optional<std::string> Text(const Libs::JSON::JSONObjectRef& json,
                                                     std::string_view key) {
    const Libs::JSON::JSONNodeRef node = Member(json, key);
    if (node == nullptr) {
        return std::nullopt;
    }
    return node.ToText();
}

// The member as a 32-bit integer (truncated toward zero); 0 when absent.
[[nodiscard]] inline int Integer(const Libs::JSON::JSONObjectRef& json, std::string_view key) {
    return Member(json, key).ToInt();
}

// The member under the truth test; false when absent or JSON null.
[[nodiscard]] inline bool Flag(const Libs::JSON::JSONObjectRef& json, std::string_view key) {
    return Member(json, key).ToBool();
}

// The member when it is present and an array, else null.
[[nodiscard]] inline Libs::JSON::JSONArrayRef Array(const Libs::JSON::JSONObjectRef& json,
                                                    std::string_view key) {
    return Member(json, key).As<Libs::JSON::JSONArray>();
}

// The member when it is present and an object, else null.
[[nodiscard]] inline Libs::JSON::JSONObjectRef Object(const Libs::JSON::JSONObjectRef& json,
                                                      std::string_view key) {
    return Member(json, key).As<Libs::JSON::JSONObject>();
}

// The texts of an array's elements.
[[nodiscard]] inline std::vector<std::string> Texts(const Libs::JSON::JSONArrayRef& array) {
    std::vector<std::string> texts;
    if (array) {
        for (const Libs::JSON::JSONNodeRef& element : array->Children()) {
            texts.push_back(element.ToText());
        }
    }
    return texts;
}

// A new array of the texts.
[[nodiscard]] inline Libs::JSON::JSONArrayRef TextArray(const std::vector<std::string>& texts) {
    auto array = Libs::JSON::JSONArray::Create();
    for (const std::string& text : texts) {
        array->Add(Libs::JSON::JSONNodeRef(text));
    }
    return array;
}

// Adds the text under the key (the object drops absent and empty texts).
inline void Add(const Libs::JSON::JSONObjectRef& json, std::string_view key,
                const std::optional<std::string>& text) {
    if (text) {
        json->Add(key, Libs::JSON::JSONNodeRef(*text));
    }
}

}  // namespace Vorlin::Services::Shop::ShopFields
