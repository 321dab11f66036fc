#include "sdk/environment/Save/DataSave.h"

#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/Time.h"
#include "sdk/environment/Cache/DataCache.h"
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

constexpr const char* kOffline = "OFFLINE SELECTED";

// A list of names in first-write order, with a fast membership test.
class NameList {
  public:
    // Whether the name was new.
    bool Add(const std::string& name) {
        if (!seen_.insert(name).second) {
            return false;
        }
        names_.push_back(name);
        return true;
    }
    [[nodiscard]] const std::vector<std::string>& Names() const { return names_; }

  private:
    std::vector<std::string> names_;
    std::unordered_set<std::string> seen_;
};

// The store's one instance, made on first use.
struct Store {
    // Name -> JSON text of the value.
    std::map<std::string, std::string, std::less<>> cachedData;
    // Every name listed under "data_save_key": the stored list, then the names added since.
    NameList cachedKey;
    // The names set or pulled in this run.
    NameList runKeys;
};

struct Statics {
    std::unique_ptr<Store> instance;
    bool timePushEnabled = true;
    bool setPushEnabled = true;
    int maxTimePush = DataSave::DEFAULT_MAX_TIME_PUSH;
    int maxSetPush = DataSave::DEFAULT_MAX_SET_PUSH;
    int currentNbSet = 0;
    Engine::WallTime lastPushDateTime{};
    DataSave::BackendRoute pushRoute;
    DataSave::BackendRoute pullRoute;
};

Statics& State() {
    static Statics statics;
    return statics;
}

Store& Instance() {
    Statics& statics = State();
    if (!statics.instance) {
        auto store = std::make_unique<Store>();
        if (const JSONArrayRef stored = DataCache::GetJSONArray(DataSave::CACHE_KEY)) {
            for (const JSONNodeRef& name : stored->Elements()) {
                store->cachedKey.Add(name.ToText());
            }
        }
        statics.timePushEnabled = true;
        statics.setPushEnabled = true;
        statics.maxSetPush = DataSave::DEFAULT_MAX_SET_PUSH;
        statics.maxTimePush = DataSave::DEFAULT_MAX_TIME_PUSH;
        statics.lastPushDateTime = Engine::Time::LocalNow();
        statics.instance = std::move(store);
    }
    return *statics.instance;
}

void CacheNameList(const Store& store, bool keepOnLogout) {
    auto names = JSONArray::Create();
    for (const std::string& name : store.cachedKey.Names()) {
        names->Add(JSONNodeRef(name));
    }
    DataCache::CacheJSONArray(DataSave::CACHE_KEY, names, -1, TIME_UNIT::Milliseconds,
                              keepOnLogout);
}

void CacheText(std::string_view key, const std::string& text) {
    DataCache::CacheValue(DataSave::DataCacheKey(key), JSONString::Create(text), -1,
                          TIME_UNIT::Milliseconds, false);
}

Platform::Promise<APIResponseRef> Refused() {
    return Platform::Promise<APIResponseRef>::Rejected(std::runtime_error(kOffline));
}

// Pushes without waiting; the refusal of the push road is only worth a plain log line.
void PushAndForget() {
    DataSave::Push()
        .Catch([](const std::exception_ptr& error) {
            ShellLog::Log(LogSource::Shell, "DataSave push:", error);
        })
        .Done();
}

}  // namespace

UndefinedKeyException::UndefinedKeyException(std::string_view key)
    : std::runtime_error(
          "YOU ARE TRYING TO ACCESS A KEY THAT DOESN'T EXIST THE SHAMEFUL KEY IS \u2192 " +
          std::string(key)) {}

void DataSave::SetText(std::string_view key, std::string text) {
    Store& store = Instance();
    Statics& statics = State();
    const std::string name(key);
    CacheText(name, text);
    store.cachedData.insert_or_assign(name, std::move(text));
    store.runKeys.Add(name);
    if (store.cachedKey.Add(name)) {
        CacheNameList(store, true);
    }
    ++statics.currentNbSet;
    const bool bySets = statics.setPushEnabled && statics.currentNbSet >= statics.maxSetPush;
    const auto now = Engine::Time::LocalNow();
    const double since = std::chrono::duration<double>(now - statics.lastPushDateTime).count();
    const bool byTime = statics.timePushEnabled && since >= statics.maxTimePush;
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
    if (!ExistInRam(key)) {
        return std::nullopt;
    }
    return Instance().cachedData.find(key)->second;
}

void DataSave::ReportUnreadable(std::string_view key, const std::exception& error) {
    ShellLog::LogWarning(LogSource::Shell, "DataSave: the value of \"" + std::string(key) +
                                               "\" cannot be read (" + error.what() +
                                               "); the default is used and the value kept");
}

bool DataSave::Exist(std::string_view key) {
    return ExistInRam(key) || ExistInCache(key);
}

bool DataSave::ExistInRam(std::string_view key) {
    const Store& store = Instance();
    const auto found = store.cachedData.find(key);
    return found != store.cachedData.end() && found->second != "null";
}

bool DataSave::ExistInCache(std::string_view key) {
    return DataCache::HasDataKey(DataCacheKey(key));
}

std::optional<std::string> DataSave::RetrieveFromCache(std::string_view key) {
    Store& store = Instance();
    const JSONNodeRef value = DataCache::GetValue(DataCacheKey(key), JSONNodeRef());
    if (value.IsNullLike()) {
        store.cachedData.erase(std::string(key));
        return std::nullopt;
    }
    std::string text = value->Value();
    store.cachedData.insert_or_assign(std::string(key), text);
    return text;
}

std::string DataSave::DataCacheKey(std::string_view key) {
    std::string cacheKey = VALUE_PREFIX;
    cacheKey += key;
    return cacheKey;
}

void DataSave::Clear(std::string_view key) {
    Store& store = Instance();
    if (const auto found = store.cachedData.find(key); found != store.cachedData.end()) {
        store.cachedData.erase(found);
    }
    DataCache::RemoveOne(DataCacheKey(key));
    PushAndForget();
}

void DataSave::ClearCache() {
    Store& store = Instance();
    store.cachedData.clear();
    const std::vector<std::string> names = store.runKeys.Names();
    for (const std::string& name : names) {
        Clear(name);
    }
}

Platform::Promise<APIResponseRef> DataSave::Push() {
    const Store& store = Instance();
    auto values = JSONObject::Create();
    for (const auto& [name, text] : store.cachedData) {
        values->Add(name, JSONString::Create(text));
    }
    auto parameters = JSONObject::Create();
    parameters->Add("custom_user_data", values);
    const BackendRoute route = State().pushRoute;
    if (!route) {
        return Refused();
    }
    return route(PUSH_URL, parameters);
}

Platform::Promise<APIResponseRef> DataSave::Pull() {
    (void)Instance();
    auto parameters = JSONObject::Create();
    parameters->Add("containers_id", JSONNodeRef(DataCache::GetJSONArray(CACHE_KEY)));
    const BackendRoute route = State().pullRoute;
    Platform::Promise<APIResponseRef> reply = route ? route(PULL_URL, parameters) : Refused();
    return reply.Then([](const APIResponseRef& response) {
        if (!response || !response->Data || !response->Data->Has("custom_user_data")) {
            return response;
        }
        const auto values = response->Data->Get("custom_user_data").As<JSONObject>();
        if (!values) {
            throw std::runtime_error(
                "DataSave: \"custom_user_data\" of the reply is not an object");
        }
        Store& store = Instance();
        for (const auto& [name, node] : values->Members()) {
            store.runKeys.Add(name);
            if (store.cachedKey.Add(name)) {
                CacheNameList(store, false);
            }
            std::string text = node ? node->ToString() : std::string("null");
            CacheText(name, text);
            store.cachedData.insert_or_assign(name, std::move(text));
        }
        return response;
    });
}

void DataSave::SetMaxTimePush(int timePush) {
    (void)Instance();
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
    State() = Statics{};
}

}  // namespace Vorlin::Services::CustomUserData
