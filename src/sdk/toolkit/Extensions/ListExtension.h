#pragma once
// ListExtension: helpers on lists (std::vector): picking by a clamped, looped or ping-ponged index,
// random picks and shuffles, copies of the first items, and text forms.
//
// Random picks and shuffles use the generator they are given, or a new clock-seeded one when
// given none. Operations that need an element throw std::out_of_range on an empty list (and on
// a negative index where the index is not clamped).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "sdk/toolkit/Extensions/ElementText.h"

namespace Vorlin::Tools::Extensions {

// A new generator seeded from the clock (two calls in a row give different seeds).
[[nodiscard]] Engine::RandomSource ClockSeededRandom();

namespace detail {
template <class Container>
void RequireElements(const Container& items, const char* operation) {
    if (items.empty()) {
        throw std::out_of_range(std::string(operation) + ": the list is empty");
    }
}
inline void RequireNotNegative(int index, const char* operation) {
    if (index < 0) {
        throw std::out_of_range(std::string(operation) + ": negative index " +
                                std::to_string(index));
    }
}
// Shuffle: while n > 1, draw k in 0 .. n - 1, decrease n, swap the elements at k and n.
template <class Items>
void ShuffleInPlace(Items& items, std::size_t count, Engine::RandomSource& random) {
    auto n = static_cast<int>(count);
    while (n > 1) {
        const int k = random.Range(0, n);
        --n;
        using std::swap;
        swap(items[static_cast<std::size_t>(k)], items[static_cast<std::size_t>(n)]);
    }
}
}  // namespace detail

namespace ListExtension {

// The element at index clamped into 0 .. count - 1.
template <class T>
[[nodiscard]] typename std::vector<T>::const_reference ClampElement(const std::vector<T>& list,
                                                                    int index) {
    detail::RequireElements(list, "ClampElement");
    const int last = static_cast<int>(list.size()) - 1;
    return list[static_cast<std::size_t>(index < 0 ? 0 : (index > last ? last : index))];
}

// The element at index modulo count.
template <class T>
[[nodiscard]] typename std::vector<T>::const_reference LoopElement(const std::vector<T>& list,
                                                                   int index) {
    detail::RequireElements(list, "LoopElement");
    detail::RequireNotNegative(index, "LoopElement");
    return list[static_cast<std::size_t>(index) % list.size()];
}

// Forward then back: for three elements, indices 0 to 8 give 0, 1, 2, 2, 1, 0, 0, 1, 2.
template <class T>
[[nodiscard]] typename std::vector<T>::const_reference PingPongElement(const std::vector<T>& list,
                                                                       int index) {
    detail::RequireElements(list, "PingPongElement");
    detail::RequireNotNegative(index, "PingPongElement");
    const std::size_t count = list.size();
    const std::size_t r = static_cast<std::size_t>(index) % count;
    const std::size_t q = static_cast<std::size_t>(index) / count;
    return list[q % 2 == 0 ? r : count - 1 - r];
}

template <class T>
[[nodiscard]] typename std::vector<T>::const_reference RandomElement(
    const std::vector<T>& list, Engine::RandomSource* random = nullptr) {
    detail::RequireElements(list, "RandomElement");
    Engine::RandomSource own = random != nullptr ? Engine::RandomSource(0) : ClockSeededRandom();
    Engine::RandomSource& source = random != nullptr ? *random : own;
    return list[static_cast<std::size_t>(source.Range(0, static_cast<int>(list.size())))];
}

template <class T>
void Shuffle(std::vector<T>& list, Engine::RandomSource* random = nullptr) {
    if (random != nullptr) {
        detail::ShuffleInPlace(list, list.size(), *random);
    } else {
        Engine::RandomSource own = ClockSeededRandom();
        detail::ShuffleInPlace(list, list.size(), own);
    }
}

// A shuffled copy; the list is unchanged.
template <class T>
[[nodiscard]] std::vector<T> Shuffled(const std::vector<T>& list,
                                      Engine::RandomSource* random = nullptr) {
    std::vector<T> copy = list;
    Shuffle(copy, random);
    return copy;
}

// A new list of the first count elements (all of them when count is not below the length).
template <class T>
[[nodiscard]] std::vector<T> GetFirstXItem(const std::vector<T>& list, int count) {
    detail::RequireNotNegative(count, "GetFirstXItem");
    if (static_cast<std::size_t>(count) >= list.size()) {
        return list;
    }
    return std::vector<T>(list.begin(), list.begin() + count);
}

template <class T>
[[nodiscard]] bool IsInRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// "[count]: " then the elements, each but the last followed by ",\n\t" and the last by "\n".
template <class T>
[[nodiscard]] std::string GetString(const std::vector<T>& list) {
    std::string text = "[" + std::to_string(list.size()) + "]: ";
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += ElementText<T>(list[i]);
        text += i + 1 < list.size() ? ",\n\t" : "\n";
    }
    return text;
}

// Writes GetString to the engine log.
template <class T>
void Print(const std::vector<T>& list) {
    Engine::Debug::Log(GetString(list));
}

}  // namespace ListExtension

}  // namespace Vorlin::Tools::Extensions
