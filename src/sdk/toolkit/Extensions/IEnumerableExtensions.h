#pragma once
// IEnumerableExtensions: helpers on sequences and lists: appending to a copy, random index and
// element with the engine's random generator (tolerating a missing or empty list), and filtered
// removal and replacement in place.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace Vorlin::Tools::Extensions::IEnumerableExtensions {

// A new list holding the sequence's elements in order, then newElem; bas is unchanged.
template <std::ranges::input_range R>
[[nodiscard]] std::vector<std::ranges::range_value_t<R>> Add(
    const R& bas, std::ranges::range_value_t<R> newElem) {
    std::vector<std::ranges::range_value_t<R>> result(std::ranges::begin(bas),
                                                      std::ranges::end(bas));
    result.push_back(std::move(newElem));
    return result;
}

// 0 for a missing or empty list, else an index in 0 .. count - 1.
template <class X>
[[nodiscard]] int GetRandomIndex(const std::vector<X>* list) {
    if (list == nullptr || list->empty()) {
        return 0;
    }
    return Engine::Random::Range(0, static_cast<int>(list->size()));
}
template <class X>
[[nodiscard]] int GetRandomIndex(const std::vector<X>& list) {
    return GetRandomIndex(&list);
}

// The default value for a missing or empty list, else the element at GetRandomIndex.
template <class X>
[[nodiscard]] X GetRandomElement(const std::vector<X>* list) {
    if (list == nullptr || list->empty()) {
        return X{};
    }
    return (*list)[static_cast<std::size_t>(GetRandomIndex(list))];
}
template <class X>
[[nodiscard]] X GetRandomElement(const std::vector<X>& list) {
    return GetRandomElement(&list);
}

// Walking from the last element to the first, each element the filter accepts is removed (the
// first element equal to it goes). Returns the same list.
template <class X, std::predicate<const X&> F>
std::vector<X>& RemoveFilter(std::vector<X>& list, F filter) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i < list.size() && std::invoke(filter, std::as_const(list[i]))) {
            const X match = list[i];
            list.erase(std::find(list.begin(), list.end(), match));
        }
    }
    return list;
}

// Walking from the last element to the first, each element the filter accepts is removed (the
// first element equal to it goes) and newElement is appended. Returns the same list.
template <class X, std::predicate<const X&> F>
std::vector<X>& ReplaceFilter(std::vector<X>& list, const X& newElement, F filter) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (i < list.size() && std::invoke(filter, std::as_const(list[i]))) {
            const X match = list[i];
            list.erase(std::find(list.begin(), list.end(), match));
            list.push_back(newElement);
        }
    }
    return list;
}

}  // namespace Vorlin::Tools::Extensions::IEnumerableExtensions
