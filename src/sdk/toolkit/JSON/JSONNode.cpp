/*
 * Implements the shared parts of the JSON node model: plain values into nodes and back, equality,
 * slots, the default behaviour of the node base class, and teardown without recursion. A slot
 * stores a node and a key or index and resolves them through the node's virtual indexer on each
 * use, then forwards the call to what it found. The base typed accessors are layered: the int,
 * long and float forms go through AsDouble, which parses Value(), so a subclass that overrides
 * those two changes the rest. Destruction works on a pending list that each thread keeps for
 * reuse: take it with SparePending, drain it with ReleaseAll, hand it back with ReturnPending.
 */
#include "sdk/toolkit/JSON/JSONNode.h"

#include <cmath>
#include <limits>

#include "sdk/toolkit/JSON/JSONArray.h"
#include "sdk/toolkit/JSON/JSONBasedClass.h"
#include "sdk/toolkit/JSON/JSONBinary.h"
#include "sdk/toolkit/JSON/JSONBool.h"
#include "sdk/toolkit/JSON/JSONNumber.h"
#include "sdk/toolkit/JSON/JSONObject.h"
#include "sdk/toolkit/JSON/JSONString.h"

namespace Vorlin::Libs::JSON {

namespace {

// Converting an out-of-range or NaN double to int is undefined behaviour, so these cases are
// settled before the cast. NaN gives 0, 3e9 gives 2147483647, and -2.9 passes through and
// truncates to -2.
int SaturateInt(double aValue) {
    if (std::isnan(aValue)) {
        return 0;
    }
    if (aValue >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (aValue <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(aValue);
}

std::int64_t SaturateLong(double aValue) {
    if (std::isnan(aValue)) {
        return 0;
    }
    // 2^63 is exactly representable; every double below it converts.
    constexpr double kTwo63 = 9223372036854775808.0;
    // The int64 maximum, 2^63 - 1, has no exact double and would round up to 2^63, so the test is
    // against 2^63 itself, with >= because that value no longer fits.
    if (aValue >= kTwo63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (aValue <= -kTwo63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(aValue);
}

// Values beyond the float range become infinities, for example 1e39 gives +infinity. NaN fails
// both comparisons and stays NaN through the cast.
float NarrowFloat(double aValue) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (aValue > kMax) {
        return std::numeric_limits<float>::infinity();
    }
    if (aValue < -kMax) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(aValue);
}

}  // namespace

// ---- plain values into nodes ------------------------------------------------------------------

namespace detail {

JSONNodeRef MakeNumber(double value) {
    return std::make_shared<JSONNumber>(value);
}
JSONNodeRef MakeString(std::string value) {
    return std::make_shared<JSONString>(std::move(value));
}
JSONNodeRef MakeBool(bool value) {
    return std::make_shared<JSONBool>(value);
}
JSONNodeRef MakeBinary(const JSONBytes& bytes) {
    return std::make_shared<JSONBinary>(bytes);
}

void ThrowNullNode() {
    throw JSONException("JSON: access through a null node");
}

bool IsNullLike(const JSONNode* node) {
    return node == nullptr || node->m_Kind == JSONNode::Kind::NullValue ||
           node->m_Kind == JSONNode::Kind::None;
}

// Equality runs in a fixed order: identity, then null-likeness, then the left node's own rule.
// Past the null test both pointers are known to be non-null, which EqualsNode(*b) relies on.
bool Equals(const JSONNode* a, const JSONNode* b) {
    if (a == b) {
        return true;
    }
    const bool aNull = IsNullLike(a);
    const bool bNull = IsNullLike(b);
    if (aNull || bNull) {
        return aNull && bNull;
    }
    return a->EqualsNode(*b);
}

// The kind test must come before the static_cast, which is unchecked. It also keeps the comparison
// typed: a number node is not equal to text, even when its digits match.
bool EqualsText(const JSONNode* a, std::string_view b) {
    return a != nullptr && a->IsString() && static_cast<const JSONString*>(a)->Text() == b;
}

bool EqualsNumber(const JSONNode* a, double b) {
    return a != nullptr && a->IsNumber() && static_cast<const JSONNumber*>(a)->Data() == b;
}

bool EqualsBool(const JSONNode* a, bool b) {
    return a != nullptr && a->IsBoolean() && static_cast<const JSONBool*>(a)->Data() == b;
}

// ---- nodes into plain values (never modify the document) --------------------------------------

std::string ToText(JSONNode* node) {
    // Null-like nodes leave first, so a null pointer is not dereferenced by the switch.
    if (IsNullLike(node)) {
        return {};
    }
    switch (node->m_Kind) {
        case JSONNode::Kind::Object:
        case JSONNode::Kind::Array:
        // Containers and records give their compact JSON; the other kinds give their bare Value()
        // without going through the writer.
        case JSONNode::Kind::Record: {
            std::string text;
            node->WriteToStringBuilder(text, 0, 0, JSON_TEXTMODE::Compact);
            return text;
        }
        default:
            return node->Value();
    }
}

// The null-like test does more than guard the pointer: calling AsDouble on a placeholder would
// attach a default to the document, so placeholders are answered here. The conversions below
// follow the same pattern.
double ToDouble(JSONNode* node) {
    return IsNullLike(node) ? 0.0 : node->AsDouble();
}
float ToFloat(JSONNode* node) {
    return IsNullLike(node) ? 0.0F : node->AsFloat();
}
int ToInt(JSONNode* node) {
    return IsNullLike(node) ? 0 : node->AsInt();
}
std::int64_t ToLong(JSONNode* node) {
    return IsNullLike(node) ? 0 : node->AsLong();
}
bool ToBool(JSONNode* node) {
    return IsNullLike(node) ? false : node->AsBool();
}
JSONBytes ToBytes(JSONNode* node) {
    return IsNullLike(node) ? JSONBytes{} : node->AsBytes();
}

JSONNodeRef FromNode(const JSONNodeRef& node) {
    if (node && node->m_Kind == JSONNode::Kind::Record) {
        return JSONNodeRef(static_cast<const JSONBasedClass*>(node.get())->ToJSON());
    }
    return node;
}

}  // namespace detail

// ---- slot
// ----------------------------------------------------------------------------------------

JSONSlot::JSONSlot(JSONNodeRef aNode, std::string_view aKey)
    : m_Node(std::move(aNode)), m_Key(aKey), m_ByKey(true) {}

JSONSlot::JSONSlot(JSONNodeRef aNode, int aIndex)
    : m_Node(std::move(aNode)), m_Index(aIndex), m_ByKey(false) {}

// Nothing is cached, so two calls on a missing member can return two different placeholders. The
// string_view wrapper selects the text indexer.
JSONNodeRef JSONSlot::Get() const {
    if (!m_Node) {
        return {};
    }
    return m_ByKey ? m_Node->Get(std::string_view(m_Key)) : m_Node->Get(m_Index);
}

// Returns a handle by value, not a raw pointer: the temporary keeps a freshly made placeholder
// alive until the end of the calling expression.
JSONNodeRef JSONSlot::operator->() const {
    JSONNodeRef node = Get();
    if (!node) {
        detail::ThrowNullNode();
    }
    return node;
}

// Writes into the container and does not rebind the slot, which keeps its node and key. With a
// null node the assignment is dropped silently.
JSONSlot& JSONSlot::operator=(const JSONNodeRef& aValue) {
    if (m_Node) {
        if (m_ByKey) {
            m_Node->Set(std::string_view(m_Key), aValue);
        } else {
            m_Node->Set(m_Index, aValue);
        }
    }
    return *this;
}

// The local handle may be the only owner of a new placeholder, so it has to outlive the call on
// it. The forwarding methods below hold one for the same reason.
std::string JSONSlot::Value() const {
    JSONNodeRef node = Get();
    return node ? node->Value() : std::string();
}
void JSONSlot::SetValue(std::string_view aValue) const {
    if (JSONNodeRef node = Get()) {
        node->SetValue(aValue);
    }
}
int JSONSlot::Count() const {
    JSONNodeRef node = Get();
    return node ? node->Count() : 0;
}
double JSONSlot::AsDouble() const {
    JSONNodeRef node = Get();
    return node ? node->AsDouble() : 0.0;
}
int JSONSlot::AsInt() const {
    JSONNodeRef node = Get();
    return node ? node->AsInt() : 0;
}
std::int64_t JSONSlot::AsLong() const {
    JSONNodeRef node = Get();
    return node ? node->AsLong() : 0;
}
float JSONSlot::AsFloat() const {
    JSONNodeRef node = Get();
    return node ? node->AsFloat() : 0.0F;
}
std::string JSONSlot::AsString() const {
    JSONNodeRef node = Get();
    return node ? node->AsString() : std::string();
}
bool JSONSlot::AsBool() const {
    JSONNodeRef node = Get();
    return node ? node->AsBool() : false;
}
JSONArrayRef JSONSlot::AsArray() const {
    JSONNodeRef node = Get();
    return node ? node->AsArray() : JSONArrayRef();
}
JSONObjectRef JSONSlot::AsObject() const {
    JSONNodeRef node = Get();
    return node ? node->AsObject() : JSONObjectRef();
}
JSONBytes JSONSlot::AsBytes() const {
    JSONNodeRef node = Get();
    return node ? node->AsBytes() : JSONBytes();
}
// The setters are const because they change the node found, not the slot.
void JSONSlot::SetAsDouble(double aValue) const {
    if (JSONNodeRef node = Get()) {
        node->SetAsDouble(aValue);
    }
}
void JSONSlot::SetAsInt(int aValue) const {
    if (JSONNodeRef node = Get()) {
        node->SetAsInt(aValue);
    }
}
void JSONSlot::SetAsLong(std::int64_t aValue) const {
    if (JSONNodeRef node = Get()) {
        node->SetAsLong(aValue);
    }
}
void JSONSlot::SetAsFloat(float aValue) const {
    if (JSONNodeRef node = Get()) {
        node->SetAsFloat(aValue);
    }
}
void JSONSlot::SetAsString(std::string_view aValue) const {
    if (JSONNodeRef node = Get()) {
        node->SetAsString(aValue);
    }
}
void JSONSlot::SetAsBool(bool aValue) const {
    if (JSONNodeRef node = Get()) {
        node->SetAsBool(aValue);
    }
}

// ---- base behaviour -----------------------------------------------------------------------------

JSONNodeRef JSONNode::Get(int) {
    return {};
}
// A node type that does not override the indexer sets ignores the write without an error.
void JSONNode::Set(int, const JSONNodeRef&) {}
JSONNodeRef JSONNode::Get(std::string_view) {
    return {};
}
void JSONNode::Set(std::string_view, const JSONNodeRef&) {}
std::string JSONNode::Value() const {
    return {};
}
void JSONNode::SetValue(std::string_view) {}
int JSONNode::Count() const {
    return 0;
}

void JSONNode::Add(std::string_view, const JSONNodeRef&) {}
// Forwards with an empty key to the virtual keyed overload, so a subclass that overrides just that
// one handles both forms.
void JSONNode::Add(const JSONNodeRef& aItem) {
    Add(std::string_view(), aItem);
}

// Returns this node so that calls can be chained; the result is null if no shared_ptr owns the
// node.
JSONNodeRef JSONNode::Accumulate(std::string_view aKey, const JSONNodeRef& aItem) {
    Add(aKey, aItem);
    return Self();
}

// A null-like item is skipped, but the node is still returned, so a chain continues.
JSONNodeRef JSONNode::SafeAccumulate(std::string_view aKey, const JSONNodeRef& aItem) {
    if (!detail::IsNullLike(aItem.get())) {
        return Accumulate(aKey, aItem);
    }
    return Self();
}

JSONNodeRef JSONNode::Remove(std::string_view) {
    return {};
}
JSONNodeRef JSONNode::Remove(int) {
    return {};
}
JSONNodeRef JSONNode::Remove(const JSONNodeRef& aNode) {
    return aNode;
}
std::vector<JSONNodeRef> JSONNode::Children() const {
    return {};
}

std::string JSONNode::ToString() const {
    std::string text;
    WriteToStringBuilder(text, 0, 0, JSON_TEXTMODE::Compact);
    return text;
}

std::string JSONNode::ToString(int aIndent) const {
    std::string text;
    WriteToStringBuilder(text, 0, aIndent, JSON_TEXTMODE::Indent);
    return text;
}

// Records report themselves as objects, so the public tag does not tell the two apart.
JSONNODE_TYPE JSONNode::Tag() const {
    switch (m_Kind) {
        case Kind::Array:
            return JSONNODE_TYPE::Array;
        case Kind::Object:
        case Kind::Record:
            return JSONNODE_TYPE::Object;
        case Kind::String:
            return JSONNODE_TYPE::String;
        case Kind::Number:
            return JSONNODE_TYPE::Number;
        case Kind::NullValue:
            return JSONNODE_TYPE::NullValue;
        case Kind::Boolean:
            return JSONNODE_TYPE::Boolean;
        case Kind::None:
            return JSONNODE_TYPE::None;
        case Kind::Binary:
            return JSONNODE_TYPE::Binary;
    }
    return JSONNODE_TYPE::None;
}

// Text that does not parse as a number reads as 0. AsInt builds on this: the text "3.7" parses to
// 3.7 and truncates to 3.
double JSONNode::AsDouble() {
    return JSONNumber::TryParse(Value()).value_or(0.0);
}
void JSONNode::SetAsDouble(double aValue) {
    SetValue(JSONNumber::ToText(aValue));
}
int JSONNode::AsInt() {
    return SaturateInt(AsDouble());
}
void JSONNode::SetAsInt(int aValue) {
    SetAsDouble(aValue);
}
std::int64_t JSONNode::AsLong() {
    return SaturateLong(AsDouble());
}
// Goes through double, so integers beyond 2^53 in magnitude can lose their low digits:
// 9007199254740993 is stored as 9007199254740992.
void JSONNode::SetAsLong(std::int64_t aValue) {
    SetAsDouble(static_cast<double>(aValue));
}
float JSONNode::AsFloat() {
    return NarrowFloat(AsDouble());
}
void JSONNode::SetAsFloat(float aValue) {
    SetAsDouble(aValue);
}
std::string JSONNode::AsString() {
    return Value();
}
void JSONNode::SetAsString(std::string_view aValue) {
    SetValue(aValue);
}

// A recognised bool literal decides the result; other text counts as true unless it is empty.
bool JSONNode::AsBool() {
    const std::string text = Value();
    if (const auto literal = JSONBool::TryParse(text)) {
        return *literal;
    }
    return !text.empty();
}

void JSONNode::SetAsBool(bool aValue) {
    SetValue(aValue ? "true" : "false");
}
JSONArrayRef JSONNode::AsArray() {
    return {};
}
JSONObjectRef JSONNode::AsObject() {
    return {};
}
JSONBytes JSONNode::AsBytes() {
    return {};
}

// Equals has already accepted the same object, so returning false here leaves a type with identity
// equality.
bool JSONNode::EqualsNode(const JSONNode&) const {
    return false;
}

// Locking the weak pointer gives null for a node without a shared owner, where shared_from_this
// would throw.
JSONNodeRef JSONNode::Self() const {
    return JSONNodeRef(std::const_pointer_cast<JSONNode>(weak_from_this().lock()));
}

// ---- iterative release --------------------------------------------------------------------------

void JSONNode::TakeChildren(std::vector<JSONNodeRef>&) noexcept {}

namespace {
// Trivially destructible, so that it can still be read after the thread's spare list is gone.
thread_local bool tSpareGone = false;

// The destructor raises the flag at thread exit, since nodes held by other thread-local or static
// objects may still be destroyed afterwards.
struct SpareList {
    std::vector<JSONNodeRef> list;
    ~SpareList() { tSpareGone = true; }
};

SpareList* Spare() noexcept {
    // This test must precede any use of tSpare, which may not be touched once destroyed. Callers
    // then get null and work without reuse.
    if (tSpareGone) {
        return nullptr;
    }
    thread_local SpareList tSpare;
    return &tSpare;
}
}  // namespace

// The exchange leaves an empty list behind, so a destructor that starts while another is draining
// gets its own list and does not disturb the outer one.
std::vector<JSONNodeRef> JSONNode::SparePending() noexcept {
    SpareList* const spare = Spare();
    return spare != nullptr ? std::exchange(spare->list, {}) : std::vector<JSONNodeRef>();
}

void JSONNode::ReturnPending(std::vector<JSONNodeRef>&& aPending) noexcept {
    constexpr std::size_t kKept = 4096;
    SpareList* const spare = Spare();
    // Keeps the storage only if it holds no nodes, has room for at most 4096 handles and is larger
    // than what is already kept. A list with capacity 5000 is thus freed, so one huge document
    // does not pin memory for the thread.
    if (spare != nullptr && aPending.empty() && aPending.capacity() <= kKept &&
        aPending.capacity() > spare->list.capacity()) {
        spare->list = std::move(aPending);
    }
}

void JSONNode::ReleaseAll(std::vector<JSONNodeRef>& aPending) noexcept {
    while (!aPending.empty()) {
        // The handle is moved out before the pop because TakeChildren appends to this same vector,
        // which may reallocate and invalidate a reference to its last element.
        JSONNodeRef node = std::move(aPending.back());
        aPending.pop_back();
        // Only the last owner may strip a node of its children; a node shared elsewhere just loses
        // this reference and stays intact. For a chain A, B, C owned here alone, A hands B to the
        // list and dies empty, then B does the same with C, so the stack depth stays constant.
        if (node.use_count() == 1) {
            node->TakeChildren(aPending);
        }
        // `node` goes here, owning nothing that could recurse.
    }
}

}  // namespace Vorlin::Libs::JSON
