#pragma once
// JSONObject: the object node, members in insertion order with lookup by key.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/toolkit/Extensions/TextKeyed.h"
#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Libs::JSON {

class JSONObject final : public JSONNode {
  public:
    using Member = std::pair<std::string, JSONNodeRef>;

    JSONObject() noexcept : JSONNode(Kind::Object) {}
    ~JSONObject() override;

    [[nodiscard]] static JSONObjectRef Create() { return std::make_shared<JSONObject>(); }

    using JSONNode::Get;
    using JSONNode::Remove;
    using JSONNode::Set;

    // Value of the i-th member; null when out of range.
    JSONNodeRef Get(int aIndex) override;
    // Replaces the i-th member's value; null-like values and indices out of range are ignored.
    void Set(int aIndex, const JSONNodeRef& aValue) override;
    // The member, else a placeholder that can create it.
    JSONNodeRef Get(std::string_view aKey) override;
    // Replaces or appends the member; only null-like values are ignored (an empty text is kept).
    void Set(std::string_view aKey, const JSONNodeRef& aValue) override;

    [[nodiscard]] std::string Value() const override;
    [[nodiscard]] int Count() const override { return static_cast<int>(m_Dict.size()); }

    // Drops a null-like item, an empty key and an item whose text is empty; else replaces the
    // value of an existing key in place or appends the member.
    void Add(std::string_view aKey, const JSONNodeRef& aItem) override;
    using JSONNode::Add;
    JSONNodeRef Remove(std::string_view aKey) override;
    JSONNodeRef Remove(int aIndex) override;
    // Removes the first member whose value equals aNode; returns aNode, or null when none does.
    JSONNodeRef Remove(const JSONNodeRef& aNode) override;
    [[nodiscard]] std::vector<JSONNodeRef> Children() const override;

    double AsDouble() override { return 0.0; }
    bool AsBool() override { return true; }
    JSONObjectRef AsObject() override;

    [[nodiscard]] bool Has(std::string_view aKey) const { return Find(aKey) >= 0; }
    [[nodiscard]] std::vector<std::string> Keys() const;
    // The member's AsBool when the key is present, else aDefaultValue.
    [[nodiscard]] bool GetBool(std::string_view aKey, bool aDefaultValue);
    // Adds (drop rules apply) a string member holding the item's Stringified text.
    void AddStringified(std::string_view aKey, const JSONNodeRef& aItem);

    // Written compact, with everything inside it, also inside an indented document.
    [[nodiscard]] bool Inline() const noexcept { return m_Inline; }
    void SetInline(bool aInline) noexcept { m_Inline = aInline; }

    // The members as (key, value) pairs in order.
    [[nodiscard]] const std::vector<Member>& Members() const noexcept { return m_Dict; }
    [[nodiscard]] auto begin() const noexcept { return m_Dict.cbegin(); }
    [[nodiscard]] auto end() const noexcept { return m_Dict.cend(); }

  protected:
    void TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept override;

  private:
    friend class JSONParser;
    friend class JSONWriter;
    using Index = Tools::Extensions::TextMap<std::size_t>;

    [[nodiscard]] std::ptrdiff_t Find(std::string_view aKey) const;
    void Put(std::string_view aKey, const JSONNodeRef& aValue);
    void Put(std::string_view aKey, JSONNodeRef&& aValue);
    // A member the parser has read: its name (in the text, or in the parser's own copy) and value.
    using ReadMember = std::pair<std::string_view, JSONNodeRef>;
    // Moves in each member in turn as Put does, skipping those without a name.
    void PutAll(std::vector<ReadMember>::iterator aFirst, std::vector<ReadMember>::iterator aLast);
    JSONNodeRef EraseAt(std::size_t aPosition);
    void RebuildIndex();

    bool m_Inline = false;  // first, where it fits in the padding after the base's fields
    std::vector<Member> m_Dict;
    std::unique_ptr<Index> m_Index;  // built once the object is too large for a linear scan
};

}  // namespace Vorlin::Libs::JSON
