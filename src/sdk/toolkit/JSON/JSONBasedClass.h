#pragma once
// JSONBasedClass: base of every data record. A record is a node of its own: stored in a tree it
// stands for its current content and is written as the object its ToJSON() returns at that time.
// Every other node operation is inert on a record (indexers give null, sets and Add do nothing,
// the numeric reads give 0, AsBool false, the Is* queries false although its Tag is Object).
//
// A record is created with std::make_shared and is usable after its constructor and one Init.
// Derived records that override one Init should add `using JSONBasedClass::Init;` to keep the other
// visible.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/toolkit/JSON/JSONNode.h"
#include "sdk/toolkit/JSON/JSONObject.h"

namespace Vorlin::Libs::JSON {

class JSONBasedClass : public JSONNode {
  public:
    JSONBasedClass() noexcept : JSONNode(Kind::Record) {}

    // Reads the record's fields from json.
    virtual void Init(const JSONObjectRef& json) = 0;
    // Reads with the key under which the record stood in its parent object (empty from list
    // conversions). The default ignores the id.
    virtual void Init(const JSONObjectRef& json, std::string_view id);
    // Writes the record as a new JSON object.
    [[nodiscard]] virtual JSONObjectRef ToJSON() const = 0;
    // The record's paging or map key; the default throws std::logic_error (not implemented).
    [[nodiscard]] virtual std::string GetPageIndex(std::string_view pageIndexKey) const;
    // Whether other stands for the same record; default false.
    [[nodiscard]] virtual bool IsSame(const JSONRef<JSONBasedClass>& other) const;
    // Copies other's content into this record; tells whether anything changed (default true).
    virtual bool Update(const JSONRef<JSONBasedClass>& other);

    // The node operations as a record answers them.
    using JSONNode::Get;
    using JSONNode::Remove;
    using JSONNode::Set;
    JSONNodeRef Get(int) final { return {}; }
    void Set(int, const JSONNodeRef&) final {}
    JSONNodeRef Get(std::string_view) final { return {}; }
    void Set(std::string_view, const JSONNodeRef&) final {}
    // The compact text of ToJSON() (ToString too, unless a record gives itself another text).
    [[nodiscard]] std::string Value() const final;
    void SetValue(std::string_view) final {}
    [[nodiscard]] int Count() const final { return 0; }
    void Add(std::string_view, const JSONNodeRef&) final {}
    void Add(const JSONNodeRef&) final {}
    JSONNodeRef Accumulate(std::string_view, const JSONNodeRef&) final { return {}; }
    JSONNodeRef SafeAccumulate(std::string_view, const JSONNodeRef&) final { return {}; }
    JSONNodeRef Remove(std::string_view) final { return {}; }
    JSONNodeRef Remove(int) final { return {}; }
    JSONNodeRef Remove(const JSONNodeRef&) final { return {}; }
    [[nodiscard]] std::vector<JSONNodeRef> Children() const final { return {}; }
    double AsDouble() final { return 0.0; }
    void SetAsDouble(double) final {}
    int AsInt() final { return 0; }
    void SetAsInt(int) final {}
    std::int64_t AsLong() final { return 0; }
    void SetAsLong(std::int64_t) final {}
    float AsFloat() final { return 0.0F; }
    void SetAsFloat(float) final {}
    std::string AsString() final { return {}; }
    void SetAsString(std::string_view) final {}
    bool AsBool() final { return false; }
    void SetAsBool(bool) final {}
    JSONArrayRef AsArray() final { return {}; }
    JSONObjectRef AsObject() final { return ToJSON(); }
    JSONBytes AsBytes() final { return {}; }
};

}  // namespace Vorlin::Libs::JSON
