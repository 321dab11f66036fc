#pragma once
// JSONArray: the array node, elements in order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Libs::JSON {

class JSONArray final : public JSONNode {
  public:
    JSONArray() noexcept : JSONNode(Kind::Array) {}
    ~JSONArray() override;

    [[nodiscard]] static JSONArrayRef Create() { return std::make_shared<JSONArray>(); }

    using JSONNode::Get;
    using JSONNode::Remove;
    using JSONNode::Set;

    // The element; a placeholder that appends when out of range.
    JSONNodeRef Get(int aIndex) override;
    // Null-like values are ignored; in range replaces, otherwise (negative too) appends.
    void Set(int aIndex, const JSONNodeRef& aValue) override;
    // A placeholder that appends (the key is ignored).
    JSONNodeRef Get(std::string_view aKey) override;
    // Appends a value that is not null-like (the key is ignored).
    void Set(std::string_view aKey, const JSONNodeRef& aValue) override;

    [[nodiscard]] std::string Value() const override;
    [[nodiscard]] int Count() const override { return static_cast<int>(m_List.size()); }

    void Add(std::string_view aKey, const JSONNodeRef& aItem) override;
    void Add(const JSONNodeRef& aItem) override;
    JSONNodeRef Remove(int aIndex) override;
    // Removes the first element equal to aNode (model equality) and returns aNode.
    JSONNodeRef Remove(const JSONNodeRef& aNode) override;
    [[nodiscard]] std::vector<JSONNodeRef> Children() const override { return m_List; }

    double AsDouble() override { return 0.0; }
    bool AsBool() override { return true; }
    JSONArrayRef AsArray() override;

    // Whether an element equals aNode under the model's equality.
    [[nodiscard]] bool Contains(const JSONNodeRef& aNode) const;

    [[nodiscard]] bool Inline() const noexcept { return m_Inline; }
    void SetInline(bool aInline) noexcept { m_Inline = aInline; }

    [[nodiscard]] const std::vector<JSONNodeRef>& Elements() const noexcept { return m_List; }
    [[nodiscard]] auto begin() const noexcept { return m_List.cbegin(); }
    [[nodiscard]] auto end() const noexcept { return m_List.cend(); }

  protected:
    void TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept override;

  private:
    friend class JSONParser;
    friend class JSONWriter;
    bool m_Inline = false;  // first, where it fits in the padding after the base's fields
    std::vector<JSONNodeRef> m_List;
};

}  // namespace Vorlin::Libs::JSON
