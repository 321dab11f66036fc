#pragma once
// DataLoader: the one road by which the SDK's services load data records from backend routes,
// cache first.
//
// A load names a route, where the records lie in the reply's data (dataKey), a cache key and a
// lifetime, and optionally a default file shipped in the streaming assets:
// - a valid cache entry answers at once and nothing is posted;
// - an expired entry answers at once with its old records while the backend refreshes it;
// - without an entry the default file answers (and is cached with the requested lifetime) while
//   the backend is asked; without a usable default file the load waits for the backend.
// Fresh records are merged into the records already handed out (IsSame / Update), so objects
// that callers hold stay current; a cached record takes the values of at most one fresh record.
//
// Only administrative requests and routes that contain "public" leave the device; every other
// route is refused locally with "OFFLINE SELECTED" ("SETUP NO INTERNET" for maps), unless the
// offline account mode is switched off (AccountMode.h). A load with
// poolRequest replays the pooled-request queue first and is posted whatever that replay comes
// to; it is queued itself when it fails for want of an answer (no reply, a time-out, HTTP 408,
// 429 or 5xx; see RequestsPool::Classify).
//
//   DataLoader::GetList<Promo>("/public/promos/get", "promos", nullptr, "PROMOS", false,
//                              "promos.json", false, false, false, false, nullptr, 3,
//                              TIME_UNIT::Hours)
//       .Then([](const RecordList<Promo>& promos) { ... });
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/environment/Request/RequestsPool.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/toolkit/JSON/JSON.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"

namespace Vorlin::Services::DevTools {

class DataLoader {
  public:
    DataLoader() = delete;

    template <class T>
    using RecordList = Tools::Extensions::JSONExtensions::RecordList<T>;
    template <class T>
    using RecordMap = std::map<std::string, Libs::JSON::JSONRef<T>>;
    using OptionalText = std::optional<std::string>;
    using OptionalEnvironment = std::optional<GamingCloud::ENVIRONMENT>;
    using TIME_UNIT = Cache::TIME_UNIT;
    using FormFileRef = Request::FormFileRef;

    static constexpr const char* OFFLINE_SELECTED = "OFFLINE SELECTED";
    static constexpr const char* SETUP_NO_INTERNET = "SETUP NO INTERNET";
    static constexpr const char* NO_DATA_KEY = "dataKey should be defined";
    static constexpr const char* HOST_UNRESOLVED = "Cannot resolve destination host";

    // Element 0 of the loaded list, or null when it is empty.
    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONRef<T>> GetOne(
        const std::string& route, const OptionalText& dataKey,
        const Libs::JSON::JSONObjectRef& parameters, const OptionalText& cacheKey, bool useAppSlug,
        const OptionalText& pathInStreamingAssets, bool adminUse, bool poolRequest, bool forceReset,
        bool needSDKInitialized, const FormFileRef& file, int nbCacheTime, TIME_UNIT timeUnit,
        OptionalEnvironment environment = std::nullopt);

    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    [[nodiscard]] static Platform::Promise<RecordList<T>> GetList(
        const std::string& route, const OptionalText& dataKey,
        const Libs::JSON::JSONObjectRef& parameters, const OptionalText& cacheKey, bool useAppSlug,
        const OptionalText& pathInStreamingAssets, bool adminUse, bool poolRequest, bool forceReset,
        bool needSDKInitialized, const FormFileRef& file, int nbCacheTime, TIME_UNIT timeUnit,
        OptionalEnvironment environment = std::nullopt) {
        return GetData<T>(route, dataKey, parameters, cacheKey, useAppSlug, true,
                          pathInStreamingAssets, adminUse, poolRequest, forceReset,
                          needSDKInitialized, file, nbCacheTime, timeUnit, environment);
    }

    // The common body of GetList (isList true) and GetOne (false).
    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    [[nodiscard]] static Platform::Promise<RecordList<T>> GetData(
        const std::string& route, const OptionalText& dataKey,
        const Libs::JSON::JSONObjectRef& parameters, const OptionalText& cacheKey, bool useAppSlug,
        bool isList, const OptionalText& pathInStreamingAssets, bool adminUse, bool poolRequest,
        bool forceReset, bool needSDKInitialized, const FormFileRef& file, int nbCacheTime,
        TIME_UNIT timeUnit, OptionalEnvironment environment = std::nullopt);

    // The same road on raw JSON arrays, always as a list load, without conversion or merging.
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONArrayRef> GetJSONArray(
        const std::string& route, const OptionalText& dataKey,
        const Libs::JSON::JSONObjectRef& parameters, const OptionalText& cacheKey, bool useAppSlug,
        const OptionalText& pathInStreamingAssets, bool adminUse, bool poolRequest, bool forceReset,
        bool needSDKInitialized, const FormFileRef& file, int nbCacheTime, TIME_UNIT timeUnit,
        OptionalEnvironment environment = std::nullopt);

    // Records keyed by the members of one JSON object. An expired entry counts as none.
    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    [[nodiscard]] static Platform::Promise<RecordMap<T>> GetMap(
        const std::string& route, const OptionalText& dataKey,
        const Libs::JSON::JSONObjectRef& parameters, const OptionalText& cacheKey, bool useAppSlug,
        const OptionalText& pathInStreamingAssets, bool adminUse, bool poolRequest,
        bool needSDKInitialized, bool forceReset, int nbCacheTime, TIME_UNIT timeUnit,
        OptionalEnvironment environment = std::nullopt);

    // The online parts: the reply's records as an array (a list load takes the data's member
    // dataKey, a single load the data object or its member dataKey) or as an object.
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONArrayRef> GetInternetArray(
        const std::string& route, const OptionalText& dataKey,
        const Libs::JSON::JSONObjectRef& parameters, bool useAppSlug, bool isList, bool adminUse,
        bool poolRequest, bool needSDKInitialized, const FormFileRef& file);
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONObjectRef> GetInternetObject(
        const std::string& route, const OptionalText& dataKey,
        const Libs::JSON::JSONObjectRef& parameters, bool useAppSlug, bool adminUse,
        bool poolRequest, bool needSDKInitialized, const FormFileRef& file);

    // Replays the pooled-request queue (the SDK start-up calls it with isSDKInit true).
    [[nodiscard]] static Platform::Promise<bool> FlushRequestsPool(bool isSDKInit);
    // The one queue, made from the cache on first use.
    [[nodiscard]] static Request::RequestsPool& REQUESTS_POOL();
    // Back to a fresh process: the queue is read again from the cache on next use.
    static void Reset();

  private:
    // Whether the route may leave the device in the offline account mode.
    [[nodiscard]] static bool MayGoOnline(const std::string& route, bool adminUse);
    // The post of a load: with poolRequest, the queue replayed first and the request queued
    // when it fails transiently.
    [[nodiscard]] static Platform::Promise<Request::APIResponseRef> PostOnline(
        const std::string& route, const Libs::JSON::JSONObjectRef& parameters, bool useAppSlug,
        bool adminUse, bool poolRequest, bool needSDKInitialized, const FormFileRef& file);

    // What the steps of one typed load share.
    template <class T>
    struct LoadState {
        OptionalText cacheKey;
        int nbCacheTime = 0;
        TIME_UNIT timeUnit = TIME_UNIT::Hours;
        OptionalEnvironment environment;
        std::optional<RecordList<T>> list;
        bool cached = false;
    };

    template <class T>
    static void CacheRecords(const LoadState<T>& state, const RecordList<T>& list) {
        if (state.cacheKey) {
            Cache::DataCache::CacheList<T>(*state.cacheKey, list, state.nbCacheTime, state.timeUnit,
                                           false, state.environment);
        }
    }

    // Fresh records in reply order, each matched cached record (at most once) updated in place
    // and put in its fresh counterpart's place; cached, then marked as cached.
    template <class T>
    static RecordList<T> MergeFresh(LoadState<T>& state, const Libs::JSON::JSONArrayRef& fresh);
};

template <Tools::Extensions::JSONExtensions::JSONRecord T>
Platform::Promise<Libs::JSON::JSONRef<T>> DataLoader::GetOne(
    const std::string& route, const OptionalText& dataKey,
    const Libs::JSON::JSONObjectRef& parameters, const OptionalText& cacheKey, bool useAppSlug,
    const OptionalText& pathInStreamingAssets, bool adminUse, bool poolRequest, bool forceReset,
    bool needSDKInitialized, const FormFileRef& file, int nbCacheTime, TIME_UNIT timeUnit,
    OptionalEnvironment environment) {
    return GetData<T>(route, dataKey, parameters, cacheKey, useAppSlug, false,
                      pathInStreamingAssets, adminUse, poolRequest, forceReset, needSDKInitialized,
                      file, nbCacheTime, timeUnit, environment)
        .Then([](const RecordList<T>& list) {
            return list.empty() ? Libs::JSON::JSONRef<T>() : list.front();
        });
}

template <class T>
DataLoader::RecordList<T> DataLoader::MergeFresh(LoadState<T>& state,
                                                 const Libs::JSON::JSONArrayRef& fresh) {
    namespace Ext = Tools::Extensions::JSONExtensions;
    RecordList<T> list = Ext::ConvertIntoList<T>(fresh).value_or(RecordList<T>{});
    if (state.cacheKey) {
        Cache::CachedDataRef entry;
        (void)Cache::DataCache::GetJSONArray(*state.cacheKey, entry, false, state.environment);
        std::optional<RecordList<T>> cached;
        if (entry) {
            cached = entry->template ConvertToList<T>();
        }
        if (cached) {
            std::vector<bool> taken(cached->size(), false);
            for (auto& record : list) {
                for (std::size_t i = 0; i < cached->size(); ++i) {
                    auto& old = (*cached)[i];
                    if (taken[i] || !old || !record->IsSame(old)) {
                        continue;
                    }
                    old->Update(record);
                    record = old;
                    taken[i] = true;
                    break;
                }
            }
        }
        CacheRecords(state, list);
    }
    state.list = list;
    state.cached = true;
    return list;
}

template <Tools::Extensions::JSONExtensions::JSONRecord T>
Platform::Promise<DataLoader::RecordList<T>> DataLoader::GetData(
    const std::string& route, const OptionalText& dataKey,
    const Libs::JSON::JSONObjectRef& parameters, const OptionalText& cacheKey, bool useAppSlug,
    bool isList, const OptionalText& pathInStreamingAssets, bool adminUse, bool poolRequest,
    bool forceReset, bool needSDKInitialized, const FormFileRef& file, int nbCacheTime,
    TIME_UNIT timeUnit, OptionalEnvironment environment) {
    namespace Ext = Tools::Extensions::JSONExtensions;
    using Result = Platform::Promise<RecordList<T>>;
    const bool skip = adminUse && forceReset;
    auto state = std::make_shared<LoadState<T>>();
    state->cacheKey = cacheKey;
    state->nbCacheTime = nbCacheTime;
    state->timeUnit = timeUnit;
    state->environment = environment;

    Cache::CachedDataRef entry;
    if (!skip && cacheKey) {
        if (auto valid = Cache::DataCache::GetList<T>(*cacheKey, entry, false, environment)) {
            return Result::Resolved(std::move(*valid));
        }
    }

    Result online = GetInternetArray(route, dataKey, parameters, useAppSlug, isList, adminUse,
                                     poolRequest, needSDKInitialized, file)
                        .Then([state](const Libs::JSON::JSONArrayRef& fresh) {
                            return MergeFresh<T>(*state, fresh);
                        });
    // A refresh nobody waits for may fail quietly.
    online.Catch([](const std::exception_ptr&) {});

    if (entry) {
        if (auto stale = entry->template ConvertToList<T>()) {
            return Result::Resolved(std::move(*stale));
        }
    }
    if (!pathInStreamingAssets || skip) {
        return online;
    }
    auto useDefault = [state, online](const Libs::JSON::JSONArrayRef& array) -> Result {
        if (!array) {
            return online;
        }
        if (state->list) {
            return Result::Resolved(*state->list);
        }
        RecordList<T> list = Ext::ConvertIntoList<T>(array).value_or(RecordList<T>{});
        if (!state->cached) {
            CacheRecords(*state, list);
        }
        return Result::Resolved(std::move(list));
    };
    return Tools::Runtime::StreamingAssets::GetArray(*pathInStreamingAssets, environment)
        .Then(useDefault, [online](const std::exception_ptr&) -> Result { return online; });
}

template <Tools::Extensions::JSONExtensions::JSONRecord T>
Platform::Promise<DataLoader::RecordMap<T>> DataLoader::GetMap(
    const std::string& route, const OptionalText& dataKey,
    const Libs::JSON::JSONObjectRef& parameters, const OptionalText& cacheKey, bool useAppSlug,
    const OptionalText& pathInStreamingAssets, bool adminUse, bool poolRequest,
    bool needSDKInitialized, bool forceReset, int nbCacheTime, TIME_UNIT timeUnit,
    OptionalEnvironment environment) {
    namespace Ext = Tools::Extensions::JSONExtensions;
    using Result = Platform::Promise<RecordMap<T>>;
    const bool skip = adminUse && forceReset;
    if (!skip && cacheKey) {
        Cache::CachedDataRef entry;
        if (Cache::DataCache::GetJSONObject(*cacheKey, entry, false, environment)) {
            return Result::Resolved(
                Cache::DataCache::GetDictionary<T>(*cacheKey, false, environment));
        }
    }
    struct MapState {
        bool cached = false;
    };
    auto state = std::make_shared<MapState>();
    auto cacheMap = [cacheKey, nbCacheTime, timeUnit, environment](const RecordMap<T>& map) {
        if (cacheKey) {
            Cache::DataCache::CacheDictionary(*cacheKey, map, nbCacheTime, timeUnit, false,
                                              environment);
        }
    };
    Result online = GetInternetObject(route, dataKey, parameters, useAppSlug, adminUse, poolRequest,
                                      needSDKInitialized, nullptr)
                        .Then([state, cacheMap](const Libs::JSON::JSONObjectRef& object) {
                            RecordMap<T> map = Ext::ConvertIntoDictionary<T>(object);
                            cacheMap(map);
                            state->cached = true;
                            return map;
                        });
    online.Catch([](const std::exception_ptr&) {});
    if (!pathInStreamingAssets || skip) {
        return online;
    }
    auto useDefault = [state, online, cacheMap, cacheKey,
                       environment](const Libs::JSON::JSONObjectRef& object) -> Result {
        if (!object) {
            return online;
        }
        if (state->cached && cacheKey) {
            return Result::Resolved(
                Cache::DataCache::GetDictionary<T>(*cacheKey, false, environment));
        }
        RecordMap<T> map = Ext::ConvertIntoDictionary<T>(object);
        cacheMap(map);
        return Result::Resolved(std::move(map));
    };
    return Tools::Runtime::StreamingAssets::GetObject(*pathInStreamingAssets, environment)
        .Then(useDefault, [online](const std::exception_ptr&) -> Result { return online; });
}

}  // namespace Vorlin::Services::DevTools
