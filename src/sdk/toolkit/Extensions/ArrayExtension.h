#pragma once
// ArrayExtension: helpers on arrays (any contiguous range: std::array, built-in arrays,
// std::span, std::vector): first, last and random element with a default for an empty array,
// shuffles, and a one-line text form.
#include <array>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "sdk/toolkit/Extensions/ElementText.h"
#include "sdk/toolkit/Extensions/ListExtension.h"

namespace Vorlin::Tools::Extensions {

namespace ArrayExtension {

template <class R>
concept ArrayLike = std::ranges::contiguous_range<R> && std::ranges::sized_range<R>;

template <ArrayLike R>
using ArrayElement = std::ranges::range_value_t<R>;

// Element 0, or the default value for an empty array.
template <ArrayLike R>
[[nodiscard]] ArrayElement<R> First(const R& array) {
    return std::ranges::empty(array) ? ArrayElement<R>{} : *std::ranges::begin(array);
}

template <ArrayLike R>
[[nodiscard]] ArrayElement<R> Last(const R& array) {
    const auto size = std::ranges::size(array);
    return size == 0 ? ArrayElement<R>{} : std::ranges::data(array)[size - 1];
}

// An element drawn with the engine's random generator, or the default value for an empty array.
template <ArrayLike R>
[[nodiscard]] ArrayElement<R> Random(const R& array) {
    const auto size = std::ranges::size(array);
    if (size == 0) {
        return ArrayElement<R>{};
    }
    return std::ranges::data(array)[Engine::Random::Range(0, static_cast<int>(size))];
}

// Shuffles in place with a new clock-seeded generator.
template <ArrayLike R>
void Shuffle(R&& array) {
    Engine::RandomSource random = ClockSeededRandom();
    auto* data = std::ranges::data(array);
    detail::ShuffleInPlace(data, std::ranges::size(array), random);
}

// A shuffled copy.
template <ArrayLike R>
[[nodiscard]] std::vector<ArrayElement<R>> Shuffled(const R& array) {
    std::vector<ArrayElement<R>> copy(std::ranges::begin(array), std::ranges::end(array));
    Engine::RandomSource random = ClockSeededRandom();
    detail::ShuffleInPlace(copy, copy.size(), random);
    return copy;
}

// "[length]: " followed by the elements separated by ", ".
template <ArrayLike R>
[[nodiscard]] std::string ArrayText(const R& array) {
    std::string text = "[" + std::to_string(std::ranges::size(array)) + "]: ";
    bool first = true;
    for (const auto& element : array) {
        if (!first) {
            text += ", ";
        }
        first = false;
        text += ElementText<ArrayElement<R>>(element);
    }
    return text;
}

// Writes ArrayText to the engine log.
template <ArrayLike R>
void Print(const R& array) {
    Engine::Debug::Log(ArrayText(array));
}

}  // namespace ArrayExtension

}  // namespace Vorlin::Tools::Extensions
