/*
 * Keeps an array's child nodes in order, with reads and writes that accept an index outside the
 * list: such a read gives a placeholder tied to the array, and such a write appends. Set and Add
 * drop null-like values on the way in. Teardown passes the children through a pending list instead
 * of leaving them to the vector's own destructor.
 */
#include "sdk/toolkit/JSON/JSONArray.h"

#include "sdk/toolkit/JSON/JSONLazyCreator.h"

namespace Vorlin::Libs::JSON {

JSONArray::~JSONArray() {
    if (m_List.empty()) {
        return;
    }
    // Element by element, in the order they were made.
    std::vector<JSONNodeRef> pending = SparePending();
    for (JSONNodeRef& element : m_List) {
        Release(element, pending);
        ReleaseAll(pending);
    }
    ReturnPending(std::move(pending));
}

void JSONArray::TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept {
    for (JSONNodeRef& element : m_List) {
        Release(element, aOut);
    }
    // The emptied list makes the destructor return at its first check.
    m_List.clear();
}

JSONNodeRef JSONArray::Get(int aIndex) {
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= m_List.size()) {
        // The index is not kept: on an array of 2, a value attached through Get(7) lands at index
        // 2.
        return std::make_shared<JSONLazyCreator>(Self(), std::nullopt);
    }
    return m_List[static_cast<std::size_t>(aIndex)];
}

void JSONArray::Set(int aIndex, const JSONNodeRef& aValue) {
    if (detail::IsNullLike(aValue.get())) {
        return;
    }
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= m_List.size()) {
        m_List.push_back(aValue);
        return;
    }
    // Holds the old element until the slot has its new value, so whatever its release sets off
    // finds the array already updated.
    JSONNodeRef previous = std::exchange(m_List[static_cast<std::size_t>(aIndex)], aValue);
}

JSONNodeRef JSONArray::Get(std::string_view) {
    return std::make_shared<JSONLazyCreator>(Self(), std::nullopt);
}

void JSONArray::Set(std::string_view, const JSONNodeRef& aValue) {
    Add(aValue);
}

std::string JSONArray::Value() const {
    return ToString();
}

void JSONArray::Add(std::string_view, const JSONNodeRef& aItem) {
    Add(aItem);
}

void JSONArray::Add(const JSONNodeRef& aItem) {
    if (!detail::IsNullLike(aItem.get())) {
        m_List.push_back(aItem);
    }
}

JSONNodeRef JSONArray::Remove(int aIndex) {
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= m_List.size()) {
        return {};
    }
    JSONNodeRef removed = std::move(m_List[static_cast<std::size_t>(aIndex)]);
    m_List.erase(m_List.begin() + aIndex);
    return removed;
}

// Duplicates stay: removing 1 from [1, 1] leaves [1]. The result is aNode with or without a match,
// so it does not tell whether anything was removed.
JSONNodeRef JSONArray::Remove(const JSONNodeRef& aNode) {
    for (std::size_t i = 0; i < m_List.size(); ++i) {
        if (detail::Equals(m_List[i].get(), aNode.get())) {
            JSONNodeRef removed = std::move(m_List[i]);
            m_List.erase(m_List.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return aNode;
}

JSONArrayRef JSONArray::AsArray() {
    return JSONArrayRef(Self().As<JSONArray>());
}

bool JSONArray::Contains(const JSONNodeRef& aNode) const {
    for (const JSONNodeRef& element : m_List) {
        if (detail::Equals(element.get(), aNode.get())) {
            return true;
        }
    }
    return false;
}

}  // namespace Vorlin::Libs::JSON
