#pragma once
// Helpers on enumerations. The values come from the enumeration's Engine::EnumNames
// specialisation (FieldTraits.h), in ascending numeric order.
//
//   for (CURRENCY currency : EnumUtils<CURRENCY>::GetValues()) { ... }
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Random.h"

namespace Vorlin::Tools::Extensions {

template <class E>
requires std::is_enum_v<E>
struct EnumUtils {
    // Every value in ascending numeric order; the argument is not read.
    [[nodiscard]] static std::vector<E> GetValues(E /*unused*/ = E{}) {
        static_assert(Engine::EnumNames<E>::defined,
                      "give the enumeration an Engine::EnumNames specialisation");
        std::vector<E> values;
        for (const auto& entry : Engine::EnumNames<E>::Names()) {
            values.push_back(entry.first);
        }
        std::stable_sort(values.begin(), values.end(), [](E a, E b) {
            return static_cast<std::underlying_type_t<E>>(a) <
                   static_cast<std::underlying_type_t<E>>(b);
        });
        return values;
    }
    [[nodiscard]] static std::vector<E> GetEnumValues(E value = E{}) { return GetValues(value); }
    [[nodiscard]] static std::vector<E> GetValuesAsList() { return GetValues(); }

    // The value at index modulo the number of values; std::out_of_range for a negative index.
    [[nodiscard]] static E LoopElement(int index) {
        const auto values = GetValues();
        if (index < 0 || values.empty()) {
            throw std::out_of_range("EnumUtils::LoopElement: index " + std::to_string(index));
        }
        return values[static_cast<std::size_t>(index) % values.size()];
    }

    // A value drawn with the engine's random generator.
    [[nodiscard]] static E RandomElement() {
        const auto values = GetValues();
        if (values.empty()) {
            throw std::out_of_range("EnumUtils::RandomElement: the enumeration has no values");
        }
        return values[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(values.size())))];
    }

    // (me AND flag) == flag, on 32-bit integers.
    [[nodiscard]] static bool HasFlag(E me, E flag) {
        const auto bits = static_cast<std::int32_t>(flag);
        return (static_cast<std::int32_t>(me) & bits) == bits;
    }
};

}  // namespace Vorlin::Tools::Extensions
