/*
 * Keeps an object's members in a vector in insertion order and, past a small size, a hash index
 * from key to position beside it. Lookups by key go through Find, which uses the index when there
 * is one and scans otherwise. Writes by key end in Put, which replaces a value in place or
 * appends, so keys stay unique; the direct path of PutAll appends by itself after checking the
 * names. Code that shifts or clears the vector must rebuild or drop the index too, because the
 * index stores positions.
 */
#include "sdk/toolkit/JSON/JSONObject.h"

#include "sdk/toolkit/JSON/JSONLazyCreator.h"
#include "sdk/toolkit/JSON/JSONString.h"

namespace Vorlin::Libs::JSON {

namespace {
// Below this many members a linear scan beats hashing the key.
constexpr std::size_t kIndexThreshold = 16;

// The kind is tested first because Value() on an object writes out its whole tree; kinds other
// than text and binary never count as empty.
bool HasEmptyText(const JSONNode& aItem) {
    return (aItem.IsString() || aItem.IsBinary()) && aItem.Value().empty();
}
}  // namespace

JSONObject::~JSONObject() {
    if (m_Dict.empty()) {
        return;
    }
    // Member by member, in the order they were made.
    std::vector<JSONNodeRef> pending = SparePending();
    for (Member& member : m_Dict) {
        Release(member.second, pending);
        ReleaseAll(pending);
    }
    ReturnPending(std::move(pending));
}

void JSONObject::TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept {
    for (Member& member : m_Dict) {
        Release(member.second, aOut);
    }
    // Both go together: index entries left behind would point past the end of the emptied vector.
    m_Dict.clear();
    m_Index.reset();
}

std::ptrdiff_t JSONObject::Find(std::string_view aKey) const {
    if (m_Index) {
        const auto found = m_Index->find(aKey);
        return found == m_Index->end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    }
    for (std::size_t i = 0; i < m_Dict.size(); ++i) {
        if (m_Dict[i].first == aKey) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

void JSONObject::RebuildIndex() {
    // Sixteen members are still scanned and the seventeenth brings the index; erasing back down to
    // sixteen drops it again.
    if (m_Dict.size() <= kIndexThreshold) {
        m_Index.reset();
        return;
    }
    auto index = std::make_unique<Index>();
    index->reserve(m_Dict.size());
    for (std::size_t i = 0; i < m_Dict.size(); ++i) {
        index->emplace(m_Dict[i].first, i);
    }
    m_Index = std::move(index);
}

// Copies the handle before m_Dict is touched, so aValue may even refer to a slot of m_Dict that
// growth or the exchange would disturb.
void JSONObject::Put(std::string_view aKey, const JSONNodeRef& aValue) {
    Put(aKey, JSONNodeRef(aValue));
}

void JSONObject::Put(std::string_view aKey, JSONNodeRef&& aValue) {
    const std::ptrdiff_t position = Find(aKey);
    if (position >= 0) {
        JSONNodeRef previous =
            std::exchange(m_Dict[static_cast<std::size_t>(position)].second, std::move(aValue));
        return;  // `previous` goes after the member holds its new value
    }
    m_Dict.emplace_back(std::string(aKey), std::move(aValue));
    if (m_Index) {
        m_Index->emplace(m_Dict.back().first, m_Dict.size() - 1);
    } else if (m_Dict.size() > kIndexThreshold) {
        RebuildIndex();
    }
}

void JSONObject::PutAll(std::vector<ReadMember>::iterator aFirst,
                        std::vector<ReadMember>::iterator aLast) {
    const auto count = static_cast<std::size_t>(aLast - aFirst);
    m_Dict.reserve(m_Dict.size() + count);
    // Into an empty object, a few members with distinct names go in as they are.
    const auto distinct = [&] {
        for (auto member = aFirst; member != aLast; ++member) {
            if (member->first.empty()) {
                return false;
            }
            for (auto before = aFirst; before != member; ++before) {
                if (before->first == member->first) {
                    return false;
                }
            }
        }
        return true;
    };
    // The size test comes before distinct(), which compares names pairwise, so that costs at most
    // 120 comparisons. No index is needed at this size. Names "a", "b", "a" fail the test and go
    // through Put, which leaves "a" first with the third value, then "b".
    if (m_Dict.empty() && count <= kIndexThreshold && distinct()) {
        for (auto member = aFirst; member != aLast; ++member) {
            m_Dict.emplace_back(std::string(member->first), std::move(member->second));
        }
        return;
    }
    for (auto member = aFirst; member != aLast; ++member) {
        if (!member->first.empty()) {
            Put(member->first, std::move(member->second));
        }
    }
}

JSONNodeRef JSONObject::EraseAt(std::size_t aPosition) {
    JSONNodeRef value = std::move(m_Dict[aPosition].second);
    // Erasing moves later members down by one: with 20 members, removing position 3 turns 4 to 19
    // into 3 to 18. Each of those index entries would be off by one, hence the full rebuild, which
    // makes an indexed erase linear in the member count.
    m_Dict.erase(m_Dict.begin() + static_cast<std::ptrdiff_t>(aPosition));
    if (m_Index) {
        RebuildIndex();
    }
    return value;
}

JSONNodeRef JSONObject::Get(int aIndex) {
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= m_Dict.size()) {
        return {};
    }
    return m_Dict[static_cast<std::size_t>(aIndex)].second;
}

void JSONObject::Set(int aIndex, const JSONNodeRef& aValue) {
    // Only the value changes, so keys and positions hold and the index needs no update.
    if (detail::IsNullLike(aValue.get()) || aIndex < 0 ||
        static_cast<std::size_t>(aIndex) >= m_Dict.size()) {
        return;
    }
    JSONNodeRef previous = std::exchange(m_Dict[static_cast<std::size_t>(aIndex)].second, aValue);
}

JSONNodeRef JSONObject::Get(std::string_view aKey) {
    const std::ptrdiff_t position = Find(aKey);
    if (position >= 0) {
        return m_Dict[static_cast<std::size_t>(position)].second;
    }
    // A missing key adds nothing to m_Dict here; the placeholder gets this object and its own copy
    // of the key, as aKey may not outlive the call.
    return std::make_shared<JSONLazyCreator>(Self(), std::string(aKey));
}

void JSONObject::Set(std::string_view aKey, const JSONNodeRef& aValue) {
    if (detail::IsNullLike(aValue.get())) {
        return;
    }
    Put(aKey, aValue);
}

std::string JSONObject::Value() const {
    return ToString();
}

void JSONObject::Add(std::string_view aKey, const JSONNodeRef& aItem) {
    if (detail::IsNullLike(aItem.get()) || aKey.empty() || HasEmptyText(*aItem)) {
        return;
    }
    Put(aKey, aItem);
}

JSONNodeRef JSONObject::Remove(std::string_view aKey) {
    const std::ptrdiff_t position = Find(aKey);
    return position < 0 ? JSONNodeRef() : EraseAt(static_cast<std::size_t>(position));
}

JSONNodeRef JSONObject::Remove(int aIndex) {
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= m_Dict.size()) {
        return {};
    }
    return EraseAt(static_cast<std::size_t>(aIndex));
}

JSONNodeRef JSONObject::Remove(const JSONNodeRef& aNode) {
    for (std::size_t i = 0; i < m_Dict.size(); ++i) {
        // Matches by equality, so the stored node may be a different one from aNode. The caller
        // gets its own handle back, and the object's handle to the stored node goes when `removed`
        // leaves scope.
        if (detail::Equals(m_Dict[i].second.get(), aNode.get())) {
            JSONNodeRef removed = EraseAt(i);
            return aNode;
        }
    }
    return {};
}

std::vector<JSONNodeRef> JSONObject::Children() const {
    std::vector<JSONNodeRef> children;
    children.reserve(m_Dict.size());
    for (const Member& member : m_Dict) {
        children.push_back(member.second);
    }
    return children;
}

JSONObjectRef JSONObject::AsObject() {
    return JSONObjectRef(Self().As<JSONObject>());
}

std::vector<std::string> JSONObject::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_Dict.size());
    for (const Member& member : m_Dict) {
        keys.push_back(member.first);
    }
    return keys;
}

bool JSONObject::GetBool(std::string_view aKey, bool aDefaultValue) {
    // Uses Find rather than Get, so a missing key gives the default without making a placeholder.
    const std::ptrdiff_t position = Find(aKey);
    return position < 0 ? aDefaultValue
                        : m_Dict[static_cast<std::size_t>(position)].second->AsBool();
}

void JSONObject::AddStringified(std::string_view aKey, const JSONNodeRef& aItem) {
    if (detail::IsNullLike(aItem.get())) {
        return;
    }
    Add(aKey, detail::MakeString(aItem->Stringified()));
}

}  // namespace Vorlin::Libs::JSON
