#pragma once
// The JSON conversions of DictionnaryExtensions: dictionaries of plain values or records into JSON
// objects. A static class of extension methods in its origin, it is a namespace here, so that the
// collection helpers may add to it from their own file.
#include <concepts>
#include <ranges>
#include <string>
#include <type_traits>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Tools::Extensions::DictionnaryExtensions {

namespace detail {
template <class V>
struct IsRecordHandle : std::false_type {};
template <class U>
struct IsRecordHandle<Libs::JSON::JSONRef<U>>
    : std::bool_constant<std::is_base_of_v<Libs::JSON::JSONBasedClass, U>> {};
template <class U>
struct IsRecordHandle<std::shared_ptr<U>>
    : std::bool_constant<std::is_base_of_v<Libs::JSON::JSONBasedClass, U>> {};

template <class V>
concept RecordList = std::ranges::input_range<V> &&
    IsRecordHandle<std::remove_cvref_t<std::ranges::range_value_t<V>>>::value;
}  // namespace detail

// For a map text -> T: each value through JSONNode::FromObject (a record gives its ToJSON(), a
// node itself, int / int64 / float / double a number, text a string, bool a bool, other types
// nothing); null-like results are skipped and the rest added under the drop rules, so empty keys
// and empty texts vanish.
// For a map text -> list of records: each key holds a new array of its records' ToJSON(), also
// when the list is empty.
template <class Map>
[[nodiscard]] Libs::JSON::JSONObjectRef ConvertToJSON(const Map& dictionary) {
    auto json = Libs::JSON::JSONObject::Create();
    for (const auto& [key, value] : dictionary) {
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (detail::RecordList<Value>) {
            auto array = Libs::JSON::JSONArray::Create();
            for (const auto& item : value) {
                if (item) {
                    array->Add(item->ToJSON());
                }
            }
            json->Add(key, array);
        } else {
            Libs::JSON::JSONNodeRef node = Libs::JSON::JSONNode::FromObject(value);
            if (!node.IsNullLike()) {
                json->Add(key, node);
            }
        }
    }
    return json;
}

// Null for a null dictionary.
template <class Map>
[[nodiscard]] Libs::JSON::JSONObjectRef ConvertToJSON(const Map* dictionary) {
    return dictionary ? ConvertToJSON(*dictionary) : Libs::JSON::JSONObjectRef();
}

}  // namespace Vorlin::Tools::Extensions::DictionnaryExtensions
