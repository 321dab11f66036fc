/*
 * Keeps JSON values with a lifetime in memory and mirrors them into the saved settings, separately
 * for each environment. A write changes the in-memory entry at once; its text is saved immediately
 * on the main thread and otherwise in a later pass of the executor. A read looks in memory first
 * and falls back to the saved text, keeping what it parsed. Entries and key indexes share one
 * recursive mutex, and the index lists the keys that RemoveAll deletes. Each call settles its
 * environment at the start, so queued work stays with that environment even if the current one
 * changes.
 */
#include "sdk/environment/Cache/DataCache.h"

#include <chrono>
#include <functional>
#include <limits>
#include <utility>

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "sdk/environment/Workspace/SymbolsManager.h"
#include "sdk/toolkit/Extensions/TextKeyed.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::DevTools::Cache {
namespace {

using DevTools::SymbolsManager;
using GamingCloud::WorkspaceSettings;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Tools::ShellLog;
using Tools::Runtime::MainThreadExecutor;

// The keys index of one environment: the stored array and a set for quick membership tests.
struct KeysIndex {
    // The array is what gets saved and gives the order of the keys; the set only answers Contains.
    // Both have to change together.
    JSONArrayRef array = JSONArray::Create();
    Tools::Extensions::TextSet keys;

    [[nodiscard]] bool Contains(std::string_view key) const { return keys.contains(key); }
    void Add(std::string_view key) {
        // The set's answer decides whether the array grows, so adding a listed key again leaves no
        // duplicate.
        if (keys.insert(std::string(key)).second) {
            array->Add(JSONNodeRef(key));
        }
    }
    // Removes the last element equal to the key.
    void Remove(std::string_view key) {
        const auto found = keys.find(key);
        if (found == keys.end()) {
            return;
        }
        keys.erase(found);
        for (int i = array->Count() - 1; i >= 0; --i) {
            if (array->Get(i) == key) {
                array->Remove(i);
                return;
            }
        }
    }
};

// The mutex is recursive because locked methods call each other: GetValue holds it through
// GetJSONObject and Find, and Find may go on to RemoveOne.
struct CacheState {
    std::recursive_mutex mutex;
    // By stored key, so that the entries of different environments never meet.
    Tools::Extensions::TextMap<CachedDataRef> entries;
    // One keys index per environment, loaded on first use.
    std::map<ENVIRONMENT, KeysIndex> indexes;
};

// A clean process for tests: Vorlin::Tools::ResetServiceState() forgets the cache too.
CacheState& State() {
    return Tools::ProcessState<CacheState, &DataCache::Reset>::Get();
}

// An absent environment means the one current at the moment of the call.
ENVIRONMENT Resolve(OptionalEnvironment environment) {
    return environment ? *environment : WorkspaceSettings::GetEnvironment();
}

// Production keys carry no prefix. The two keys named here carry none in any environment, so their
// saved text is shared by all of them.
bool NeedProdKey(std::string_view key, ENVIRONMENT environment) {
    return environment == ENVIRONMENT::PRODUCTION || key == WorkspaceSettings::CACHE_KEY ||
           key == SymbolsManager::CACHE_KEY;
}

// The stored key as a view: the key itself, or the prefixed key built in `buffer`.
std::string_view StoredKeyView(std::string_view key, ENVIRONMENT environment, std::string& buffer) {
    // The result points into either `key` or `buffer`, so both must outlive it and stay unchanged
    // while it is used.
    if (NeedProdKey(key, environment)) {
        return key;
    }
    buffer = WorkspaceSettings::EnvironmentName(environment);
    buffer += '_';
    buffer += key;
    return buffer;
}

std::string StoredKey(std::string_view key, ENVIRONMENT environment) {
    std::string buffer;
    return std::string(StoredKeyView(key, environment, buffer));
}

// Saved settings belong to the running engine; its main thread is the one that writes them.
bool OnMainThread() {
    const Engine::Runtime& runtime = Engine::Runtime::Require();
    return runtime.IsMainThread();
}

// Later calls from other threads queue on the executor, which only the main thread may create.
void EnsureExecutor() {
    if (MainThreadExecutor::instance() == nullptr) {
        MainThreadExecutor::initMainThread(false);
    }
}

// Runs now on the main thread, else in the executor's next frame pass.
void RunOnMainThread(std::function<void()> action) {
    // On the main thread the action has finished when this returns. From another thread it
    // outlives the caller, so it must own what it captures.
    if (OnMainThread()) {
        EnsureExecutor();
        action();
        return;
    }
    MainThreadExecutor::ExecuteInUpdate(std::move(action));
}

// Converts to milliseconds: 2 Hours gives 2 * 3600000 = 7200000, and -1 Days gives -86400000,
// which IsValid treats as never expiring. An overflowing product is clamped to the end of the
// range that keeps its sign.
std::int64_t Lifetime(std::int64_t time, TIME_UNIT timeUnit) {
    const auto unit = static_cast<std::int64_t>(timeUnit);
    std::int64_t product = 0;
    if (__builtin_mul_overflow(time, unit, &product)) {
        // Past the range: the sign says whether it never expires or lives (nearly) for ever.
        return (time < 0) != (unit < 0) ? std::numeric_limits<std::int64_t>::min()
                                        : std::numeric_limits<std::int64_t>::max();
    }
    return product;
}

// The keys index of an environment (caller's lock held), loaded from saved settings on first use.
KeysIndex& Index(ENVIRONMENT environment) {
    // The reference returned stays good while other environments are added, since a std::map does
    // not move its elements; Reset ends its life.
    auto& indexes = State().indexes;
    auto found = indexes.find(environment);
    if (found != indexes.end()) {
        return found->second;
    }
    KeysIndex index;
    const std::string text =
        Engine::PlayerPrefs::GetString(StoredKey(DataCache::KEY_FOR_KEYS, environment));
    if (!text.empty()) {
        // Text that does not parse is logged and leaves an empty index. That index is kept like a
        // good one, so the bad text is not parsed again on the next call.
        try {
            if (auto parsed = JSONNode::Parse(text).As<JSONArray>()) {
                index.array = parsed;
                for (const JSONNodeRef& key : parsed->Elements()) {
                    index.keys.insert(key.ToText());
                }
            }
        } catch (const std::exception& error) {
            ShellLog::LogError(std::string("Error : ") + error.what());
        }
    }
    return indexes.emplace(environment, std::move(index)).first->second;
}

// Writes the whole index as it stands now; the caller holds the lock and is on the main thread.
void StoreIndex(ENVIRONMENT environment) {
    Engine::PlayerPrefs::SetString(StoredKey(DataCache::KEY_FOR_KEYS, environment),
                                   Index(environment).array->ToString());
}

}  // namespace

// Main thread, lock held: writes the entry's text and lists its key in the keys index.
void DataCache::StoreEntry(std::string_view stored, CachedData& entry, std::string_view key,
                           ENVIRONMENT environment, bool keepOnLogout) {
    // The text goes through one buffer per thread rather than a new string per write.
    thread_local std::string text;
    text.clear();
    entry.AppendStoredText(text);
    Engine::PlayerPrefs::SetString(stored, text);
    // A key that is never listed survives RemoveAll, which walks only the index; this is how
    // keepOnLogout takes effect. The entry's own flag spares the index lookup when the same entry
    // is saved again.
    if (keepOnLogout || entry.m_Indexed) {
        return;
    }
    KeysIndex& index = Index(environment);
    // A replaced entry starts with its flag unset although its key may be listed already, so the
    // index is searched before it is changed and saved.
    if (!index.Contains(key)) {
        index.Add(key);
        StoreIndex(environment);
    }
    entry.m_Indexed = true;
}

std::recursive_mutex& DataCache::Mutex() {
    return State().mutex;
}

void DataCache::CacheJSONArray(std::string_view key, const JSONArrayRef& array, std::int64_t time,
                               TIME_UNIT timeUnit, bool keepOnLogout,
                               OptionalEnvironment environment) {
    const ENVIRONMENT env = Resolve(environment);
    std::string buffer;
    const std::string_view stored = StoredKeyView(key, env, buffer);
    // A write makes a new entry instead of changing the old one, so code that still holds the old
    // reference keeps its data and date.
    CachedDataRef entry(
        std::make_shared<CachedData>(JSONNodeRef(array), Lifetime(time, timeUnit), GetTimeStamp()));
    const bool onMainThread = OnMainThread();
    {
        std::lock_guard lock(Mutex());
        (void)Index(env);
        auto& entries = State().entries;
        // The lookup works on the view; a string for the key is only built when the key is new to
        // the map.
        if (const auto found = entries.find(stored); found != entries.end()) {
            found->second = entry;
        } else {
            entries.emplace(std::string(stored), entry);
        }
        if (onMainThread) {
            EnsureExecutor();
            StoreEntry(stored, *entry, key, env, keepOnLogout);
            return;
        }
    }
    // Readers in this process already see the entry; only the saved text waits. The views are
    // copied into strings because the buffers behind them are gone when the action runs.
    MainThreadExecutor::ExecuteInUpdate(
        [stored = std::string(stored), key = std::string(key), env, keepOnLogout] {
            // The entry is looked up again instead of being captured, so after several quick
            // writes to one key each queued action saves the newest one.
            std::lock_guard lock(Mutex());
            auto& entries = State().entries;
            // Removed since: nothing to store, and the key stays out of the index.
            if (const auto found = entries.find(stored); found != entries.end()) {
                StoreEntry(stored, *found->second, key, env, keepOnLogout);
            }
        });
}

void DataCache::CacheJSONObject(std::string_view key, const JSONObjectRef& jsonObj,
                                std::int64_t time, TIME_UNIT timeUnit, bool keepOnLogout,
                                OptionalEnvironment environment) {
    // An object is stored as the only element of an array; GetJSONObject takes element 0 back out.
    auto array = JSONArray::Create();
    array->Add(JSONNodeRef(jsonObj));
    CacheJSONArray(key, array, time, timeUnit, keepOnLogout, environment);
}

// Returns the object inside an entry of the exact shape [{"value": x}] when it can be changed in
// place, else null. Each level, from the entry through the array to the object, must have a use
// count of 1: a higher count means somebody still holds it and would see the change. The caller
// keeps the lock from here until Renew is done.
JSONObject* DataCache::RenewableValue(std::string_view stored) {
    const auto found = State().entries.find(stored);
    if (found == State().entries.end() || found->second.use_count() != 1) {
        return nullptr;
    }
    const JSONNodeRef& data = found->second->Data();
    if (!data || !data->IsArray() || data.use_count() != 1 || data->Count() != 1) {
        return nullptr;
    }
    const JSONNodeRef& element = static_cast<const JSONArray*>(data.get())->Elements()[0];
    if (!element || !element->IsObject() || element.use_count() != 1 || element->Count() != 1) {
        return nullptr;
    }
    auto* object = static_cast<JSONObject*>(element.get());
    return object->Members()[0].first == "value" ? object : nullptr;
}

void DataCache::Renew(std::string_view stored, std::string_view key, std::int64_t time,
                      TIME_UNIT timeUnit, bool keepOnLogout, ENVIRONMENT environment) {
    // The entry must exist, as the result of find is not checked; RenewableValue has just found it
    // under the same lock.
    CachedData& entry = *State().entries.find(stored)->second;
    entry.Renew(Lifetime(time, timeUnit), GetTimeStamp());
    StoreEntry(stored, entry, key, environment, keepOnLogout);
}

void DataCache::CacheValue(std::string_view key, const JSONNodeRef& value, std::int64_t time,
                           TIME_UNIT timeUnit, bool keepOnLogout, OptionalEnvironment environment) {
    // Only values that Add keeps can take the place of the old one, so that the entry reads as
    // a new one would.
    const JSONNode* node = value.get();
    // A null node, an empty string, an array or an object does not qualify and goes through the
    // full rebuild below.
    const bool kept =
        node != nullptr &&
        (node->IsString() ? !static_cast<const Libs::JSON::JSONString*>(node)->Text().empty()
                          : node->IsNumber() || node->IsBoolean());
    // The shortcut saves the text at once through Renew, so it is limited to the main thread.
    if (kept && OnMainThread()) {
        const ENVIRONMENT env = Resolve(environment);
        std::string buffer;
        const std::string_view stored = StoredKeyView(key, env, buffer);
        std::lock_guard lock(Mutex());
        if (JSONObject* object = RenewableValue(stored)) {
            // Index 0 is the "value" member, the only one RenewableValue lets through.
            object->Set(0, value);
            Renew(stored, key, time, timeUnit, keepOnLogout, env);
            return;
        }
    }
    auto object = JSONObject::Create();
    object->Add("value", value);
    CacheJSONObject(key, object, time, timeUnit, keepOnLogout, environment);
}

void DataCache::CacheValueText(std::string_view key, std::string_view text, std::int64_t time,
                               TIME_UNIT timeUnit, bool keepOnLogout,
                               OptionalEnvironment environment) {
    // Empty text is left to CacheValue, which does not renew in place for it either.
    if (!text.empty() && OnMainThread()) {
        const ENVIRONMENT env = Resolve(environment);
        std::string buffer;
        const std::string_view stored = StoredKeyView(key, env, buffer);
        std::lock_guard lock(Mutex());
        if (JSONObject* object = RenewableValue(stored)) {
            const JSONNodeRef& held = object->Members()[0].second;
            // The string node is overwritten only when the entry alone holds it. A node that a
            // caller got earlier keeps its text, because the member then receives a new node.
            if (held && held->IsString() && held.use_count() == 1) {
                held->SetValue(text);
            } else {
                object->Set(0, Libs::JSON::JSONString::Create(std::string(text)));
            }
            Renew(stored, key, time, timeUnit, keepOnLogout, env);
            return;
        }
    }
    CacheValue(key, Libs::JSON::JSONString::Create(std::string(text)), time, timeUnit, keepOnLogout,
               environment);
}

// Expired entries are returned too, so callers check IsValid themselves. `loaded` becomes true
// only when this call parsed the entry from the saved settings.
CachedDataRef DataCache::Find(std::string_view key, OptionalEnvironment environment, bool* loaded) {
    const ENVIRONMENT env = Resolve(environment);
    const std::string stored = StoredKey(key, env);
    std::lock_guard lock(Mutex());
    (void)Index(env);
    if (loaded != nullptr) {
        *loaded = false;
    }
    auto& entries = State().entries;
    if (const auto found = entries.find(stored); found != entries.end()) {
        return found->second;
    }
    if (!Engine::PlayerPrefs::HasKey(stored)) {
        return {};
    }
    const std::string text = Engine::PlayerPrefs::GetString(stored);
    if (text.empty()) {
        return {};
    }
    try {
        // Valid JSON that is not an object is turned into an exception, so it takes the same path
        // as text that does not parse.
        JSONObjectRef json = JSONNode::Parse(text).As<JSONObject>();
        if (!json) {
            throw Libs::JSON::JSONException("the stored text of \"" + stored +
                                            "\" is not a JSON object");
        }
        CachedDataRef record(std::make_shared<CachedData>(json));
        entries.insert_or_assign(stored, record);
        if (loaded != nullptr) {
            *loaded = true;
        }
        return record;
    } catch (const std::exception& error) {
        ShellLog::LogError(std::string("Error : ") + error.what());
        // Removing the unreadable entry also takes its key out of the index. Once the saved text
        // is deleted, later calls find no key and return early instead of logging the same error
        // again.
        RemoveOne(key, env);
        return {};
    }
}

JSONArrayRef DataCache::GetJSONArray(std::string_view key, CachedDataRef& cachedData,
                                     bool forceReset, OptionalEnvironment environment) {
    (void)forceReset;
    // The lock is taken before Find and held to the end, so the entry cannot be changed in place
    // between the validity check and the reading of its array.
    std::lock_guard lock(Mutex());
    bool loaded = false;
    cachedData = Find(key, environment, &loaded);
    if (!cachedData || !cachedData->IsValid()) {
        return {};
    }
    if (loaded) {
        return cachedData->GetJSONArray();
    }
    // A copy, so that changes to the result do not reach the cache.
    const JSONArrayRef array = cachedData->GetJSONArray();
    // The copy is made by writing the array out and parsing it again, so each such call costs time
    // in proportion to its size.
    return array ? JSONNode::Parse(array->ToString()).As<JSONArray>() : JSONArrayRef();
}

JSONArrayRef DataCache::GetJSONArray(std::string_view key, bool forceReset,
                                     OptionalEnvironment environment) {
    CachedDataRef cachedData;
    return GetJSONArray(key, cachedData, forceReset, environment);
}

JSONObjectRef DataCache::GetJSONObject(std::string_view key, CachedDataRef& cachedData,
                                       bool forceReset, OptionalEnvironment environment) {
    (void)forceReset;
    std::lock_guard lock(Mutex());
    cachedData = Find(key, environment);
    if (!cachedData || !cachedData->IsValid()) {
        return {};
    }
    const JSONArrayRef array = cachedData->GetJSONArray();
    if (!array || array->Count() == 0) {
        return {};
    }
    // Unlike GetJSONArray, there is no copy through text here.
    return array->Get(0)->AsObject();
}

JSONObjectRef DataCache::GetJSONObject(std::string_view key, bool forceReset,
                                       OptionalEnvironment environment) {
    CachedDataRef cachedData;
    return GetJSONObject(key, cachedData, forceReset, environment);
}

JSONNodeRef DataCache::GetValue(std::string_view key, const JSONNodeRef& defaultValue,
                                bool forceReset, OptionalEnvironment environment) {
    std::lock_guard lock(Mutex());
    const JSONObjectRef object = GetJSONObject(key, forceReset, environment);
    // The default covers a missing key, an expired entry and an object stored without a "value"
    // member.
    if (!object || !object->Has("value")) {
        return defaultValue;
    }
    return object->Get("value");
}

bool DataCache::HasDataKey(std::string_view key, OptionalEnvironment environment) {
    const ENVIRONMENT env = Resolve(environment);
    {
        std::lock_guard lock(Mutex());
        (void)Index(env);
    }
    // Asks the saved settings alone: an expired entry still counts, and one written from another
    // thread counts once its queued save has run.
    return Engine::PlayerPrefs::HasKey(StoredKey(key, env));
}

// A double holds whole numbers exactly up to 2^53, far above the present count of milliseconds
// since 1970, so no precision is lost.
double DataCache::GetTimeStamp() {
    const auto now = Engine::Time::UtcNow().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The entry leaves memory and the index at once, while the saved settings follow on the main
// thread. The lock is released in between and taken again inside the action, which may run in a
// later frame.
void DataCache::RemoveOne(std::string_view key, OptionalEnvironment environment) {
    const ENVIRONMENT env = Resolve(environment);
    std::string stored = StoredKey(key, env);
    bool indexChanged = false;
    {
        std::lock_guard lock(Mutex());
        KeysIndex& index = Index(env);
        if (index.Contains(key)) {
            index.Remove(key);
            indexChanged = true;
        }
        State().entries.erase(stored);
    }
    RunOnMainThread([stored = std::move(stored), env, indexChanged] {
        std::lock_guard lock(Mutex());
        // Written again since: the new entry stands.
        if (!State().entries.contains(stored) && Engine::PlayerPrefs::HasKey(stored)) {
            Engine::PlayerPrefs::DeleteKey(stored);
        }
        // The index is written as it is when the action runs, so a key added again in the meantime
        // is included.
        if (indexChanged) {
            StoreIndex(env);
        }
    });
}

void DataCache::RemoveAll(OptionalEnvironment environment) {
    const ENVIRONMENT env = Resolve(environment);
    // The keys are copied first because RemoveOne shrinks the very array being read.
    std::vector<std::string> keys;
    {
        std::lock_guard lock(Mutex());
        for (const JSONNodeRef& element : Index(env).array->Elements()) {
            keys.push_back(element.ToText());
        }
    }
    // Going backwards suits KeysIndex::Remove, which searches from the end: with a, b, c each key
    // is found at the first comparison, while going forwards would take three comparisons for a
    // and two for b.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        // One failing removal is logged and the remaining keys are still handled.
        try {
            RemoveOne(*key, env);
        } catch (const std::exception& error) {
            ShellLog::LogError(error.what());
        }
    }
}

void DataCache::ClearLists() {
    std::lock_guard lock(Mutex());
    // Only the in-memory entries go; the indexes and saved texts stay, so the next Find reads an
    // entry back from the settings.
    State().entries.clear();
}

bool DataCache::IsInitiliazed() {
    std::lock_guard lock(Mutex());
    // An index appears on the first use of its environment, so this tells whether the current
    // environment has been used since the start or the last Reset.
    return State().indexes.contains(WorkspaceSettings::GetEnvironment());
}

std::string DataCache::GetCacheKey(std::string_view key, OptionalEnvironment environment) {
    return StoredKey(key, Resolve(environment));
}

// Forgets the indexes as well as the entries but leaves the saved settings alone, so the next use
// loads both again from there.
void DataCache::Reset() {
    std::lock_guard lock(Mutex());
    State().entries.clear();
    State().indexes.clear();
}

}  // namespace Vorlin::Services::DevTools::Cache
