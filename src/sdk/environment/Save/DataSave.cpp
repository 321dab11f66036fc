/*
 * Keeps named values as text in memory and in the data cache, and decides at each write whether a
 * push is due. A write goes through SetText, which updates the cache, the memory entry, the name
 * list and the push count in turn. A read looks in memory first and turns to the cache on a miss.
 * The shared state sits in Statics; Instance() makes the store inside it on first use and sets the
 * push limits to their defaults. Push sends the texts held in memory, and Pull writes the reply
 * into memory and cache without counting it as writes.
 */
#include "sdk/environment/Save/DataSave.h"

#include <chrono>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Time.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/toolkit/Extensions/TextKeyed.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::CustomUserData {
namespace {

using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Libs::JSON::JSONString;
using Tools::LogSource;
using Tools::ShellLog;

// What the store knows of one name.
struct Name {
    // "user_data_" + the name.
    std::string cacheKey;
    // The value's text once set, pulled or loaded in this run.
    std::optional<std::string> text;
    // In the name list stored under "data_save_key".
    bool listed = false;
    // Set or pulled in this run.
    bool inRun = false;
};

// The store's one instance, made on first use.
struct Store {
    // Entries are added by At and not erased; forgetting a value only empties its text.
    Tools::Extensions::TextMap<Name> names;
    // The stored name list, then the names added since, in that order.
    std::vector<std::string> listed;
    // The names set or pulled in this run, in first-write order.
    std::vector<std::string> run;

    // On a miss this makes an entry with its cache key but no text, so a known name may still hold
    // nothing. Find makes no entry.
    Name& At(std::string_view key) {
        if (const auto found = names.find(key); found != names.end()) {
            return found->second;
        }
        Name fresh;
        fresh.cacheKey = DataSave::DataCacheKey(key);
        return names.emplace(std::string(key), std::move(fresh)).first->second;
    }
    [[nodiscard]] const Name* Find(std::string_view key) const {
        const auto found = names.find(key);
        return found != names.end() ? &found->second : nullptr;
    }
};

struct Statics {
    std::unique_ptr<Store> instance;
    bool timePushEnabled = true;
    bool setPushEnabled = true;
    int maxTimePush = DataSave::DEFAULT_MAX_TIME_PUSH;
    int maxSetPush = DataSave::DEFAULT_MAX_SET_PUSH;
    // Calls of SetText since a push was last due. A direct Push, or the one made by Clear, leaves
    // it as it is.
    int currentNbSet = 0;
    Engine::WallTime lastPushDateTime{};
    DataSave::BackendRoute pushRoute;
    DataSave::BackendRoute pullRoute;
};

// A clean process for tests: Vorlin::Tools::ResetServiceState() forgets the store too.
using StaticsState = Tools::ProcessState<Statics, nullptr, Tools::ResetStage::Instances>;

Statics& State() {
    return StaticsState::Get();
}

// Making the store overwrites the four push settings. The setters below therefore call this first;
// otherwise a limit set before the first use would be lost when the store is made.
Store& Instance() {
    Statics& statics = State();
    if (!statics.instance) {
        auto store = std::make_unique<Store>();
        if (const JSONArrayRef stored = DataCache::GetJSONArray(DataSave::CACHE_KEY)) {
            for (const JSONNodeRef& element : stored->Elements()) {
                std::string name = element.ToText();
                Name& known = store->At(name);
                // A name stored twice is listed once, at its first position. Listed names get no
                // text here; Text loads it when the name is read.
                if (!known.listed) {
                    known.listed = true;
                    store->listed.push_back(std::move(name));
                }
            }
        }
        statics.timePushEnabled = true;
        statics.setPushEnabled = true;
        statics.maxSetPush = DataSave::DEFAULT_MAX_SET_PUSH;
        statics.maxTimePush = DataSave::DEFAULT_MAX_TIME_PUSH;
        // The time limit counts from here. Left at its initial value, the last push would seem
        // decades old and the first write would be due at once.
        statics.lastPushDateTime = Engine::Time::LocalNow();
        statics.instance = std::move(store);
    }
    return *statics.instance;
}

void CacheNameList(const Store& store, bool keepOnLogout) {
    auto names = JSONArray::Create();
    for (const std::string& name : store.listed) {
        names->Add(JSONNodeRef(name));
    }
    DataCache::CacheJSONArray(DataSave::CACHE_KEY, names, -1, TIME_UNIT::Milliseconds,
                              keepOnLogout);
}

void CacheText(const Name& known, const std::string& text) {
    DataCache::CacheValueText(known.cacheKey, text, -1, TIME_UNIT::Milliseconds, false);
}

// Marks the name as set in this run and lists it (storing the list) when it is new.
void Note(Store& store, Name& known, std::string_view key, bool keepListOnLogout) {
    if (!known.inRun) {
        known.inRun = true;
        store.run.emplace_back(key);
    }
    // The stored list is rewritten only when it grows, so writing a known name again costs no list
    // write.
    if (!known.listed) {
        known.listed = true;
        store.listed.emplace_back(key);
        CacheNameList(store, keepListOnLogout);
    }
}

// Pushes without waiting; writes go on whatever the backend says. Without a backend road the
// push would only be refused on the device, so it is not even tried.
void PushAndForget() {
    // The empty handler drops a failed push and nothing here tries it again. A later push sends
    // the texts in memory anew, so it carries the same values unless they were changed or cleared.
    if (State().pushRoute) {
        DataSave::Push().Catch([](const std::exception_ptr&) {}).Done();
    }
}

}  // namespace

UndefinedKeyException::UndefinedKeyException(std::string_view key)
    : std::runtime_error(
          "YOU ARE TRYING TO ACCESS A KEY THAT DOESN'T EXIST THE SHAMEFUL KEY IS \u2192 " +
          std::string(key)) {}

void DataSave::SetText(std::string_view key, std::string text) {
    Store& store = Instance();
    Statics& statics = State();
    Name& known = store.At(key);
    // The cache write comes first because the next statement moves the text away.
    CacheText(known, text);
    known.text = std::move(text);
    Note(store, known, key, true);
    // Each call counts, even one that writes the same value again. With the default limit of 10,
    // the tenth call is due and the count goes back to 0.
    ++statics.currentNbSet;
    const bool bySets = statics.setPushEnabled && statics.currentNbSet >= statics.maxSetPush;
    const auto now = Engine::Time::LocalNow();
    // Time is checked only during a write; no timer runs. With the default limit, a write 29.9 s
    // after the last push is not due by time, and one at 30 s is.
    const double since = std::chrono::duration<double>(now - statics.lastPushDateTime).count();
    const bool byTime = statics.timePushEnabled && since >= statics.maxTimePush;
    // Either limit restarts both, and this happens even when no route is set and nothing is sent.
    if (bySets || byTime) {
        PushAndForget();
        statics.currentNbSet = 0;
        statics.lastPushDateTime = now;
    }
}

std::optional<std::string> DataSave::Text(std::string_view key) {
    if (!ExistInRam(key) && ExistInCache(key)) {
        (void)RetrieveFromCache(key);
    }
    // Checked again because the cache may have given nothing, or the text "null". A null in memory
    // counts as a miss, so each read of it asks the cache again.
    if (!ExistInRam(key)) {
        return std::nullopt;
    }
    return Instance().Find(key)->text;
}

void DataSave::ReportUnreadable(std::string_view key, const std::exception& error) {
    ShellLog::LogWarning(LogSource::Shell, "DataSave: the value of \"" + std::string(key) +
                                               "\" cannot be read (" + error.what() +
                                               "); the default is used and the value kept");
}

// The cache part tests only for an entry, not its content, so this can be true for a name whose
// Get throws because the entry is null.
bool DataSave::Exist(std::string_view key) {
    return ExistInRam(key) || ExistInCache(key);
}

bool DataSave::ExistInRam(std::string_view key) {
    const Name* known = Instance().Find(key);
    return known != nullptr && known->text && *known->text != "null";
}

bool DataSave::ExistInCache(std::string_view key) {
    return DataCache::HasDataKey(DataCacheKey(key));
}

std::optional<std::string> DataSave::RetrieveFromCache(std::string_view key) {
    Store& store = Instance();
    const JSONNodeRef value = DataCache::GetValue(DataCacheKey(key), JSONNodeRef());
    // A null entry also drops the text in memory. The lookup avoids At, so asking for an unknown
    // name adds nothing to the store.
    if (value.IsNullLike()) {
        if (const auto found = store.names.find(key); found != store.names.end()) {
            found->second.text.reset();
        }
        return std::nullopt;
    }
    std::string text = value->Value();
    store.At(key).text = text;
    return text;
}

// The name "level" gives "user_data_level". The name list's own key lacks this prefix, so no value
// can overwrite the list.
std::string DataSave::DataCacheKey(std::string_view key) {
    std::string cacheKey = VALUE_PREFIX;
    cacheKey += key;
    return cacheKey;
}

// The text is emptied before the push, so the pushed values no longer include this name. Its
// listed and inRun marks stay, so a later write does not add it to either list twice.
void DataSave::Clear(std::string_view key) {
    Store& store = Instance();
    if (const auto found = store.names.find(key); found != store.names.end()) {
        found->second.text.reset();
    }
    DataCache::RemoveOne(DataCacheKey(key));
    PushAndForget();
}

void DataSave::ClearCache() {
    Store& store = Instance();
    // All texts go first because each Clear below pushes what memory holds; otherwise the first
    // one would still send the values about to be cleared. Names merely read in this run lose
    // their text here but keep their cache entry.
    for (auto& [name, known] : store.names) {
        known.text.reset();
    }
    // A copy is walked, so a name added to the run list while a push is under way cannot upset the
    // loop.
    const std::vector<std::string> names = store.run;
    for (const std::string& name : names) {
        Clear(name);
    }
}

Platform::Promise<APIResponseRef> DataSave::Push() {
    const Store& store = Instance();
    const BackendRoute& route = State().pushRoute;
    auto values = JSONObject::Create();
    for (const auto& [name, known] : store.names) {
        // A name that is listed but not yet read or written in this run has no text and is left
        // out. The text goes as a JSON string: the number 5 is sent as "5".
        if (known.text) {
            values->Add(name, JSONString::Create(*known.text));
        }
    }
    auto parameters = JSONObject::Create();
    parameters->Add("custom_user_data", values);
    if (route) {
        return route(PUSH_URL, parameters);
    }
    // The data loader refuses this route on the device ("OFFLINE SELECTED"): it is neither
    // public nor administrative.
    return DevTools::DataLoader::GetOne<DevTools::Request::APIResponse>(
        PUSH_URL, std::nullopt, parameters, std::nullopt, true, std::nullopt, false, false, false,
        true, nullptr, 3, TIME_UNIT::Hours);
}

Platform::Promise<APIResponseRef> DataSave::Pull() {
    (void)Instance();
    auto parameters = JSONObject::Create();
    parameters->Add("containers_id", JSONNodeRef(DataCache::GetJSONArray(CACHE_KEY)));
    const BackendRoute route = State().pullRoute;
    Platform::Promise<APIResponseRef> reply =
        route ? route(PULL_URL, parameters)
              : DevTools::Request::RequestHandler::Post(PULL_URL, parameters, true);
    return reply.Then([](const APIResponseRef& response) {
        // A reply without the values passes through unchanged and the store is not touched.
        if (!response || !response->Data || !response->Data->Has("custom_user_data")) {
            return response;
        }
        const auto values = response->Data->Get("custom_user_data").As<JSONObject>();
        if (!values) {
            throw std::runtime_error(
                "DataSave: \"custom_user_data\" of the reply is not an object");
        }
        // The store is fetched again rather than captured, because a Reset between request and
        // reply would leave a captured reference dangling.
        Store& store = Instance();
        for (const auto& [name, node] : values->Members()) {
            Name& known = store.At(name);
            Note(store, known, name, false);
            // A null in the reply is kept as the text "null", which Text treats as no value.
            // Pulled values replace local ones without comparison.
            std::string text = node ? node->ToString() : std::string("null");
            CacheText(known, text);
            known.text = std::move(text);
        }
        return response;
    });
}

void DataSave::SetMaxTimePush(int timePush) {
    (void)Instance();
    // The largest int means "off" and leaves the stored limit unchanged; another value turns the
    // time limit on again, in seconds.
    if (timePush == std::numeric_limits<int>::max()) {
        DisableTimePush();
        return;
    }
    State().timePushEnabled = true;
    State().maxTimePush = timePush;
}

void DataSave::DisableTimePush() {
    (void)Instance();
    State().timePushEnabled = false;
}

void DataSave::SetMaxSetPush(int setPush) {
    (void)Instance();
    // Same rule as for the time limit. The count is raised before it is compared, so a limit of 1
    // or less makes every write due.
    if (setPush == std::numeric_limits<int>::max()) {
        DisableSetPush();
        return;
    }
    State().setPushEnabled = true;
    State().maxSetPush = setPush;
}

void DataSave::DisableSetPush() {
    (void)Instance();
    State().setPushEnabled = false;
}

bool DataSave::TimePushEnabled() {
    return State().timePushEnabled;
}

bool DataSave::SetPushEnabled() {
    return State().setPushEnabled;
}

int DataSave::MAX_TIME_PUSH() {
    return State().maxTimePush;
}

int DataSave::MAX_SET_PUSH() {
    return State().maxSetPush;
}

// Making the store leaves the routes alone, so this may be called before the first use. An empty
// route selects the default road.
void DataSave::SetPushRoute(BackendRoute route) {
    State().pushRoute = std::move(route);
}

void DataSave::SetPullRoute(BackendRoute route) {
    State().pullRoute = std::move(route);
}

void DataSave::ResetBackend() {
    State().pushRoute = nullptr;
    State().pullRoute = nullptr;
}

void DataSave::Reset() {
    StaticsState::Reset();
}

}  // namespace Vorlin::Services::CustomUserData
