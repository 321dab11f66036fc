#pragma once
// DictionnaryExtensions: helpers on dictionaries (std::map, std::unordered_map and the like):
// merging, fusing with the earliest value winning, clearing the lists of a dictionary of lists,
// and a text form. Entries are visited in the dictionary's own order. The JSON conversions of
// the same namespace are in JSON/DictionnaryExtensions.h.
#include <concepts>
#include <initializer_list>
#include <ranges>
#include <string>
#include <utility>

#include "sdk/toolkit/Extensions/ElementText.h"

namespace Vorlin::Tools::Extensions::DictionnaryExtensions {

template <class M>
concept Dictionary = requires(M map, const typename M::key_type& key,
                              const typename M::mapped_type& value) {
    map.try_emplace(key, value);
    map.insert_or_assign(key, value);
    { map.begin()->first } -> std::convertible_to<const typename M::key_type&>;
};

// Copies every entry of other into dict; a key already present is overwritten only when replace
// holds.
template <Dictionary M>
void Add(M& dict, const M& other, bool replace) {
    for (const auto& [key, value] : other) {
        if (replace) {
            dict.insert_or_assign(key, value);
        } else {
            dict.try_emplace(key, value);
        }
    }
}

// The union of the dictionaries' keys; for a key in several, the earliest dictionary's value.
template <std::ranges::input_range R>
requires Dictionary<std::ranges::range_value_t<R>>
[[nodiscard]] std::ranges::range_value_t<R> Fuse(const R& dictionaries) {
    std::ranges::range_value_t<R> fused;
    for (const auto& dictionary : dictionaries) {
        for (const auto& [key, value] : dictionary) {
            fused.try_emplace(key, value);
        }
    }
    return fused;
}
template <Dictionary M>
[[nodiscard]] M Fuse(std::initializer_list<M> dictionaries) {
    return Fuse<std::initializer_list<M>>(dictionaries);
}

// Empties every list and keeps the keys.
template <Dictionary M>
requires requires(typename M::mapped_type& list) {
    list.clear();
}
void DeepClear(M& dict) {
    for (auto& entry : dict) {
        entry.second.clear();
    }
}

// "Directory<Key, Value> :" then "\nKey : <key> - Value : <value>" for each entry.
template <Dictionary M>
[[nodiscard]] std::string IntoString(const M& dict) {
    std::string text = "Directory<" + ElementTypeName<typename M::key_type>() + ", " +
                       ElementTypeName<typename M::mapped_type>() + "> :";
    for (const auto& [key, value] : dict) {
        text += "\nKey : " + ElementText(key) + " - Value : " + ElementText(value);
    }
    return text;
}

}  // namespace Vorlin::Tools::Extensions::DictionnaryExtensions
