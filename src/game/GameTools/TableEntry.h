#pragma once
// A level's entry in a table authored per level (prices, capacities): entry `level`, or the last
// entry for a level past the table's end (a level stored while the table was longer); null for
// an empty table.
#include <algorithm>
#include <vector>

namespace Dunmere {

template <class T>
[[nodiscard]] const T* EntryOrLast(const std::vector<T>& table, int level) {
    if (table.empty()) {
        return nullptr;
    }
    const int last = static_cast<int>(table.size()) - 1;
    return &table[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace Dunmere
