#pragma once
// JSONLazyCreator: the placeholder for a member or element that does not exist. It compares equal
// to null and writes "null"; the typed getters (but AsString), typed sets, indexer sets and Add
// create the value and attach it to the parent once, through any chain of placeholders.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Libs::JSON {

class JSONLazyCreator final : public JSONNode {
  public:
    // A member placeholder (with a key) or an index placeholder (without).
    JSONLazyCreator(JSONNodeRef aNode, std::optional<std::string> aKey) noexcept
        : JSONNode(Kind::None), m_Node(std::move(aNode)), m_Key(std::move(aKey)) {}
    ~JSONLazyCreator() override;

    using JSONNode::Get;
    using JSONNode::Set;

    JSONNodeRef Get(int aIndex) override;
    void Set(int aIndex, const JSONNodeRef& aValue) override;
    JSONNodeRef Get(std::string_view aKey) override;
    void Set(std::string_view aKey, const JSONNodeRef& aValue) override;

    void Add(std::string_view aKey, const JSONNodeRef& aItem) override;
    void Add(const JSONNodeRef& aItem) override;

    double AsDouble() override;
    void SetAsDouble(double aValue) override;
    int AsInt() override;
    void SetAsInt(int aValue) override;
    std::int64_t AsLong() override;
    void SetAsLong(std::int64_t aValue) override;
    float AsFloat() override;
    void SetAsFloat(float aValue) override;
    std::string AsString() override { return {}; }
    void SetAsString(std::string_view) override {}
    bool AsBool() override;
    void SetAsBool(bool aValue) override;
    JSONArrayRef AsArray() override;
    JSONObjectRef AsObject() override;
    JSONBytes AsBytes() override { return {}; }

    // Whether the placeholder still has a parent to attach to.
    [[nodiscard]] bool IsPending() const noexcept { return m_Node != nullptr; }

  protected:
    void TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept override;

  private:
    // Attaches aValue to the parent (building the containers of parent placeholders on the way),
    // then forgets the parent.
    void Attach(const JSONNodeRef& aValue);

    JSONNodeRef m_Node;
    std::optional<std::string> m_Key;
};

}  // namespace Vorlin::Libs::JSON
