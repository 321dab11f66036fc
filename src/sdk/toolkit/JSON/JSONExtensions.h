#pragma once
// JSONExtensions: typed lists and dictionaries of records from JSON arrays and objects and back,
// and the fuse and merge of JSON objects. A static class of extension methods in its origin, it is
// a namespace here, so that other files may add to it.
//
// T is a record type: derived from JSONBasedClass with a parameterless constructor. Lists are
// std::vector<JSONRef<T>>; a list that may be absent is a std::optional of one. Dictionaries are
// std::map by default (pass another map type as the second template argument to keep another
// order); dictionary sources are read in member order.
#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/graphics/Texture.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Tools::Extensions::JSONExtensions {

template <class T>
concept JSONRecord =
    std::derived_from<T, Libs::JSON::JSONBasedClass> && std::default_initializable<T>;

template <class T>
using RecordList = std::vector<Libs::JSON::JSONRef<T>>;

// A new T; when json is not null, `Init(json, id)` on it.
template <JSONRecord T>
[[nodiscard]] Libs::JSON::JSONRef<T> ConvertInto(const Libs::JSON::JSONObjectRef& json,
                                                 std::string_view id = {}) {
    auto record = std::make_shared<T>();
    if (json) {
        static_cast<Libs::JSON::JSONBasedClass&>(*record).Init(json, id);
    }
    return Libs::JSON::JSONRef<T>(std::move(record));
}

// One new record per element (a non-object element gives a record never initialised), each put in
// place of its element; nullopt when array is null-like or not an array.
template <JSONRecord T>
std::optional<RecordList<T>> ConvertIntoList(const Libs::JSON::JSONNodeRef& array) {
    auto source = array.As<Libs::JSON::JSONArray>();
    if (!source) {
        return std::nullopt;
    }
    RecordList<T> list;
    list.reserve(static_cast<std::size_t>(source->Count()));
    for (int i = 0; i < source->Count(); ++i) {
        Libs::JSON::JSONNodeRef element = source->Get(i);
        auto record = ConvertInto<T>(element->AsObject());
        source->Set(i, record);
        list.push_back(std::move(record));
    }
    return list;
}

// The elements that already are T records, in order.
template <JSONRecord T>
[[nodiscard]] RecordList<T> SetIntoList(const Libs::JSON::JSONNodeRef& array) {
    RecordList<T> list;
    if (auto source = array.As<Libs::JSON::JSONArray>()) {
        for (const Libs::JSON::JSONNodeRef& element : source->Children()) {
            if (auto record = element.As<T>()) {
                list.push_back(std::move(record));
            }
        }
    }
    return list;
}

// key -> ConvertInto of the member's AsObject with the key as id.
template <JSONRecord T, class Map = std::map<std::string, Libs::JSON::JSONRef<T>>>
[[nodiscard]] Map ConvertIntoDictionary(const Libs::JSON::JSONNodeRef& jsonObject) {
    Map dictionary;
    if (auto source = jsonObject.As<Libs::JSON::JSONObject>()) {
        const std::vector<Libs::JSON::JSONObject::Member> members = source->Members();
        for (const auto& [key, value] : members) {
            dictionary.insert_or_assign(key, ConvertInto<T>(value->AsObject(), key));
        }
    }
    return dictionary;
}

// The members that already are T records, by key.
template <JSONRecord T, class Map = std::map<std::string, Libs::JSON::JSONRef<T>>>
[[nodiscard]] Map SetIntoDictionary(const Libs::JSON::JSONNodeRef& jsonObject) {
    Map dictionary;
    if (auto source = jsonObject.As<Libs::JSON::JSONObject>()) {
        for (const auto& [key, value] : source->Members()) {
            if (auto record = value.template As<T>()) {
                dictionary.insert_or_assign(key, std::move(record));
            }
        }
    }
    return dictionary;
}

// key -> records of every element of a non-empty array member (elements stay in place).
template <JSONRecord T, class Map = std::map<std::string, RecordList<T>>>
[[nodiscard]] Map ConvertIntoListedDictionary(const Libs::JSON::JSONNodeRef& jsonObject) {
    Map dictionary;
    if (auto source = jsonObject.As<Libs::JSON::JSONObject>()) {
        const std::vector<Libs::JSON::JSONObject::Member> members = source->Members();
        for (const auto& [key, value] : members) {
            if (!value->IsArray() || value->Count() == 0) {
                continue;
            }
            RecordList<T> list;
            for (const Libs::JSON::JSONNodeRef& element : value->Children()) {
                list.push_back(ConvertInto<T>(element->AsObject()));
            }
            dictionary.insert_or_assign(key, std::move(list));
        }
    }
    return dictionary;
}

// key -> the elements of an array member that already are T records; empty lists give no entry.
template <JSONRecord T, class Map = std::map<std::string, RecordList<T>>>
[[nodiscard]] Map SetIntoListedDictionary(const Libs::JSON::JSONNodeRef& jsonObject) {
    Map dictionary;
    if (auto source = jsonObject.As<Libs::JSON::JSONObject>()) {
        for (const auto& [key, value] : source->Members()) {
            if (!value->IsArray()) {
                continue;
            }
            RecordList<T> list = SetIntoList<T>(value);
            if (!list.empty()) {
                dictionary.insert_or_assign(key, std::move(list));
            }
        }
    }
    return dictionary;
}

// A new empty object for a null record, else its ToJSON().
template <class T>
requires std::derived_from<T, Libs::JSON::JSONBasedClass>
[[nodiscard]] Libs::JSON::JSONObjectRef ToJSONSecure(const Libs::JSON::JSONRef<T>& obj) {
    return obj ? obj->ToJSON() : Libs::JSON::JSONObject::Create();
}
template <class T>
requires std::derived_from<T, Libs::JSON::JSONBasedClass>
[[nodiscard]] Libs::JSON::JSONObjectRef ToJSONSecure(const std::shared_ptr<T>& obj) {
    return ToJSONSecure(Libs::JSON::JSONRef<T>(obj));
}

// A new array of ToJSONSecure of every non-null record (fresh objects, not the records).
template <std::ranges::input_range List>
[[nodiscard]] Libs::JSON::JSONArrayRef ConvertIntoJSONArray(const List& list) {
    auto array = Libs::JSON::JSONArray::Create();
    for (const auto& item : list) {
        if (item) {
            array->Add(ToJSONSecure(item));
        }
    }
    return array;
}
template <class List>
[[nodiscard]] Libs::JSON::JSONArrayRef ConvertIntoJSONArray(const std::optional<List>& list) {
    return list ? ConvertIntoJSONArray(*list) : Libs::JSON::JSONArray::Create();
}

// A new array holding the live records themselves (null items dropped).
template <std::ranges::input_range List>
[[nodiscard]] Libs::JSON::JSONArrayRef SetIntoJSONArray(const List& list) {
    auto array = Libs::JSON::JSONArray::Create();
    for (const auto& item : list) {
        array->Add(Libs::JSON::JSONNodeRef(item));
    }
    return array;
}
template <class List>
[[nodiscard]] Libs::JSON::JSONArrayRef SetIntoJSONArray(const std::optional<List>& list) {
    return list ? SetIntoJSONArray(*list) : Libs::JSON::JSONArrayRef();
}

// A new object receiving Add(key, value) for every member of every object in order.
[[nodiscard]] Libs::JSON::JSONObjectRef Fuse(
    const std::vector<Libs::JSON::JSONObjectRef>& enumerable);

// Merges newObject into baseObject in place and returns baseObject: missing keys are taken, objects
// merge member by member, arrays merge when replace is false, other values are replaced when
// replace is true and kept otherwise. Null arguments change nothing.
Libs::JSON::JSONObjectRef Merge(const Libs::JSON::JSONObjectRef& baseObject,
                                const Libs::JSON::JSONObjectRef& newObject, bool replace);
// Objects at equal positions merge; otherwise the new element replaces (replace true, appending
// past the end) or is appended (replace false).
Libs::JSON::JSONArrayRef Merge(const Libs::JSON::JSONArrayRef& baseArray,
                               const Libs::JSON::JSONArrayRef& newArray, bool replace);

// An image texture as {"width": pixel width, "height": pixel height, "texture": Base64 text of its
// PNG encoding}. Throws std::runtime_error when the texture cannot be encoded (its pixels cannot
// be read).
[[nodiscard]] Libs::JSON::JSONObjectRef ConvertToJSON(const Engine::Texture2D& texture);
// A new texture loaded from the Base64-decoded "texture" bytes; it takes the image's size ("width"
// and "height" are read with AsInt). Null for a null object, text that is not Base64, or bytes
// that are not a PNG or JPEG image.
[[nodiscard]] std::shared_ptr<Engine::Texture2D> ConvertToTexture(
    const Libs::JSON::JSONObjectRef& json);

}  // namespace Vorlin::Tools::Extensions::JSONExtensions
