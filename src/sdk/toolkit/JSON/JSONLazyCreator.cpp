/*
 * Stands in for a node that is not there yet and builds it on first use. Each placeholder holds
 * its parent and perhaps a key; Get only lengthens this chain, while adds, sets and typed reads
 * make a real node and hand it to Attach, which carries it up to the nearest real container.
 * Attaching clears the parent links it follows, so a placeholder takes effect once and later
 * attaches through it do nothing.
 */
#include "sdk/toolkit/JSON/JSONLazyCreator.h"

#include "sdk/toolkit/JSON/JSONArray.h"
#include "sdk/toolkit/JSON/JSONBool.h"
#include "sdk/toolkit/JSON/JSONNumber.h"
#include "sdk/toolkit/JSON/JSONObject.h"

namespace Vorlin::Libs::JSON {

JSONLazyCreator::~JSONLazyCreator() {
    if (!m_Node) {
        return;
    }
    std::vector<JSONNodeRef> pending;
    // Each placeholder owns its parent, so a long chain is collected into a list rather than left
    // to nested destructor calls.
    CollectOwned(m_Node, pending);
    ReleaseAll(pending);
}

void JSONLazyCreator::TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept {
    CollectOwned(m_Node, aOut);
    m_Node.reset();
}

// Climbs in a loop, wrapping the value once per placeholder passed. For 0 at key "b", below a
// placeholder with key "a" in a real object, it builds {"b": 0} and then adds that to the object
// as "a".
void JSONLazyCreator::Attach(const JSONNodeRef& aValue) {
    JSONNodeRef value = aValue;
    JSONLazyCreator* current = this;
    JSONNodeRef keepAlive;  // the parent placeholder `current` points to
    while (true) {
        JSONNodeRef parent = std::move(current->m_Node);
        current->m_Node.reset();
        if (!parent) {
            return;
        }
        if (parent->m_Kind != Kind::None) {
            if (current->m_Key) {
                parent->Add(*current->m_Key, value);
            } else {
                parent->Add(value);
            }
            return;
        }
        // Adding to a placeholder builds the container that holds the value and attaches that.
        if (current->m_Key) {
            auto object = std::make_shared<JSONObject>();
            object->Add(*current->m_Key, value);
            value = JSONNodeRef(std::move(object));
        } else {
            auto array = std::make_shared<JSONArray>();
            array->Add(value);
            value = JSONNodeRef(std::move(array));
        }
        // The pointer is taken before the move empties parent; keepAlive then lets go of the
        // previous placeholder, which is no longer in use.
        current = static_cast<JSONLazyCreator*>(parent.get());
        keepAlive = std::move(parent);
    }
}

JSONNodeRef JSONLazyCreator::Get(int) {
    return std::make_shared<JSONLazyCreator>(Self(), std::nullopt);
}

void JSONLazyCreator::Set(int, const JSONNodeRef& aValue) {
    Add(aValue);
}

JSONNodeRef JSONLazyCreator::Get(std::string_view aKey) {
    return std::make_shared<JSONLazyCreator>(Self(), std::string(aKey));
}

void JSONLazyCreator::Set(std::string_view aKey, const JSONNodeRef& aValue) {
    auto object = std::make_shared<JSONObject>();
    object->Set(aKey, aValue);
    Attach(JSONNodeRef(std::move(object)));
}

void JSONLazyCreator::Add(std::string_view aKey, const JSONNodeRef& aItem) {
    auto object = std::make_shared<JSONObject>();
    object->Add(aKey, aItem);
    Attach(JSONNodeRef(std::move(object)));
}

void JSONLazyCreator::Add(const JSONNodeRef& aItem) {
    auto array = std::make_shared<JSONArray>();
    // A null-like item is skipped by the array, yet the empty array is still attached.
    array->Add(aItem);
    Attach(JSONNodeRef(std::move(array)));
}

double JSONLazyCreator::AsDouble() {
    // Reading counts as use: the tree gains a 0 where the value was missing.
    Attach(detail::MakeNumber(0.0));
    return 0.0;
}
void JSONLazyCreator::SetAsDouble(double aValue) {
    Attach(detail::MakeNumber(aValue));
}
int JSONLazyCreator::AsInt() {
    Attach(detail::MakeNumber(0.0));
    return 0;
}
void JSONLazyCreator::SetAsInt(int aValue) {
    Attach(detail::MakeNumber(aValue));
}
std::int64_t JSONLazyCreator::AsLong() {
    Attach(detail::MakeNumber(0.0));
    return 0;
}
void JSONLazyCreator::SetAsLong(std::int64_t aValue) {
    // Numbers travel as double, which is exact for whole numbers up to 2^53.
    Attach(detail::MakeNumber(static_cast<double>(aValue)));
}
float JSONLazyCreator::AsFloat() {
    Attach(detail::MakeNumber(0.0));
    return 0.0F;
}
void JSONLazyCreator::SetAsFloat(float aValue) {
    Attach(detail::MakeNumber(aValue));
}
bool JSONLazyCreator::AsBool() {
    Attach(detail::MakeBool(false));
    return false;
}
void JSONLazyCreator::SetAsBool(bool aValue) {
    Attach(detail::MakeBool(aValue));
}

JSONArrayRef JSONLazyCreator::AsArray() {
    auto array = std::make_shared<JSONArray>();
    // Attach gets its own reference, so the caller still receives the array even when the
    // placeholder is already spent.
    Attach(JSONNodeRef(array));
    return JSONArrayRef(std::move(array));
}

JSONObjectRef JSONLazyCreator::AsObject() {
    auto object = std::make_shared<JSONObject>();
    Attach(JSONNodeRef(object));
    return JSONObjectRef(std::move(object));
}

}  // namespace Vorlin::Libs::JSON
