/*
 * Converts counters to and from JSON objects on top of the persistent data cache. A caller loads
 * its object, picks members out with the read functions, and later builds a new object, with
 * WriteIntMap for nested maps, and passes it to Store. Absent data comes back as an empty object,
 * the fallback or an empty map, so a first run needs no special case.
 */
#include "sdk/services/Analytics/Events/CounterStore.h"

#include "sdk/environment/Cache/DataCache.h"

namespace Vorlin::Services::ExternalServices::Analytics::CounterStore {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Services::DevTools::Cache::DataCache;
using Services::DevTools::Cache::TIME_UNIT;

JSONObjectRef Load(std::string_view key) {
    if (JSONObjectRef stored = DataCache::GetJSONObject(key)) {
        return stored;
    }
    return JSONObject::Create();
}

void Store(std::string_view key, const JSONObjectRef& object, bool keepOnLogout) {
    DataCache::CacheJSONObject(key, object, -1, TIME_UNIT::Milliseconds, keepOnLogout);
}

int ReadInt(const JSONObjectRef& object, std::string_view member, int fallback) {
    if (!object || !object->Has(member)) {
        return fallback;
    }
    return object->Get(member)->AsInt();
}

std::map<std::string, int> ReadIntMap(const JSONObjectRef& object, std::string_view member) {
    std::map<std::string, int> map;
    if (!object || !object->Has(member)) {
        return map;
    }
    const JSONNodeRef node = object->Get(member);
    if (!node || !node->IsObject()) {
        return map;
    }
    for (const auto& [key, value] : *node.As<JSONObject>()) {
        // A null value keeps its key and counts as 0, so {"a": null} becomes a map with a = 0.
        map[key] = value ? value->AsInt() : 0;
    }
    return map;
}

JSONObjectRef WriteIntMap(const std::map<std::string, int>& map) {
    auto object = JSONObject::Create();
    for (const auto& [key, value] : map) {
        object->Set(key, JSONNodeRef(value));
    }
    return object;
}

}  // namespace Vorlin::Services::ExternalServices::Analytics::CounterStore
