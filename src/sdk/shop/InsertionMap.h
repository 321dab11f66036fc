#pragma once
// InsertionMap: a map from text keys to values that enumerates its entries in the order they
// were first inserted, with hashed lookup. The shop's catalogue, categories and the product maps
// they hand out keep the order of the data they were read from.
//
//   InsertionMap<int> map;
//   map.Set("b", 1);
//   map.Set("a", 2);
//   map.Set("b", 3);          // replaces in place: still first
//   for (const auto& [key, value] : map) { ... }   // b=3, a=2
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/toolkit/Extensions/TextKeyed.h"

namespace Vorlin::Services::Shop {

template <class V>
class InsertionMap {
  public:
    using Entry = std::pair<std::string, V>;

    [[nodiscard]] std::size_t size() const noexcept { return m_Entries.size(); }
    [[nodiscard]] bool empty() const noexcept { return m_Entries.empty(); }
    [[nodiscard]] auto begin() const noexcept { return m_Entries.cbegin(); }
    [[nodiscard]] auto end() const noexcept { return m_Entries.cend(); }
    [[nodiscard]] auto begin() noexcept { return m_Entries.begin(); }
    [[nodiscard]] auto end() noexcept { return m_Entries.end(); }

    [[nodiscard]] bool Contains(std::string_view key) const {
        return m_Index.find(key) != m_Index.end();
    }
    // The value under the key, or null.
    [[nodiscard]] const V* Find(std::string_view key) const {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? nullptr : &m_Entries[found->second].second;
    }
    [[nodiscard]] V* Find(std::string_view key) {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? nullptr : &m_Entries[found->second].second;
    }
    // The value under the key, or a default V.
    [[nodiscard]] V Get(std::string_view key) const {
        const V* value = Find(key);
        return value ? *value : V{};
    }
    // Replaces the value of an existing key in its place, else appends the entry.
    void Set(std::string_view key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        m_Index.emplace(std::string(key), m_Entries.size());
        m_Entries.emplace_back(std::string(key), std::move(value));
    }
    // Adds the entry unless the key is taken; tells whether it was added.
    bool TryAdd(std::string_view key, V value) {
        if (Contains(key)) {
            return false;
        }
        Set(key, std::move(value));
        return true;
    }
    // Removes the entry; tells whether it was there. Later entries keep their order.
    bool Remove(std::string_view key) {
        const auto found = m_Index.find(key);
        if (found == m_Index.end()) {
            return false;
        }
        const std::size_t position = found->second;
        m_Index.erase(found);
        m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& [text, index] : m_Index) {
            if (index > position) {
                --index;
            }
        }
        return true;
    }
    void Clear() noexcept {
        m_Entries.clear();
        m_Index.clear();
    }
    void Reserve(std::size_t count) {
        m_Entries.reserve(count);
        m_Index.reserve(count);
    }

  private:
    std::vector<Entry> m_Entries;
    Tools::Extensions::TextMap<std::size_t> m_Index;
};

}  // namespace Vorlin::Services::Shop
