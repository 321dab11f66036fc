/*
 * Loads JSON data from the cache, the backend or the bundled streaming assets. GetJSONArray
 * chooses among the three, while GetInternetArray and GetInternetObject go to the backend only and
 * shape its reply. Both check MayGoOnline first and then send through PostOnline, which can replay
 * a queue of earlier failed requests before the new one. That queue is the one state shared
 * between calls, and it lives until Reset.
 */
#include "sdk/environment/Loader/DataLoader.h"

#include <memory>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "sdk/environment/SDK/AccountMode.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::DevTools {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

std::unique_ptr<Request::RequestsPool>& Pool() {
    return Tools::ProcessState<std::unique_ptr<Request::RequestsPool>, &DataLoader::Reset,
                               Tools::ResetStage::Instances>::Get();
}

}  // namespace

// Built on first use and again after a Reset, which destroys the old pool, so a reference obtained
// here must not be kept across a Reset.
Request::RequestsPool& DataLoader::REQUESTS_POOL() {
    auto& pool = Pool();
    if (!pool) {
        pool = std::make_unique<Request::RequestsPool>();
    }
    return *pool;
}

void DataLoader::Reset() {
    Pool().reset();
}

// Offline mode blocks only routes that are neither for admin use nor contain "public" anywhere in
// their text: "public/news" still goes out, "user/news" does not.
bool DataLoader::MayGoOnline(const std::string& route, bool adminUse) {
    return adminUse || route.find("public") != std::string::npos || !AccountMode::IsOffline();
}

Platform::Promise<bool> DataLoader::FlushRequestsPool(bool isSDKInit) {
    return REQUESTS_POOL().Flush(isSDKInit);
}

namespace {

using Request::APIResponseRef;

}  // namespace

Platform::Promise<APIResponseRef> DataLoader::PostOnline(const std::string& route,
                                                         const JSONObjectRef& parameters,
                                                         bool useAppSlug, bool adminUse,
                                                         bool poolRequest, bool needSDKInitialized,
                                                         const FormFileRef& file) {
    // Captures by value because with pooling this runs only after the flush settles, when the
    // caller's arguments may no longer exist.
    auto post = [=]() {
        return adminUse
                   ? Request::RequestHandler::PostAsAdmin(route, parameters, useAppSlug, false,
                                                          file)
                   : Request::RequestHandler::Post(route, parameters, needSDKInitialized, file);
    };
    // Without pooling nothing is replayed first, and a failed post is not queued either.
    if (!poolRequest) {
        return post();
    }
    // The queue is replayed first. Whatever that replay comes to (a failed one keeps its
    // requests for the next flush), the load itself is then posted; when it fails in a way worth
    // sending again, it joins the queue behind the older requests.
    return FlushRequestsPool(false)
        .Then([post](bool) { return post(); }, [post](const std::exception_ptr&) { return post(); })
        .Catch([route, parameters,
                useAppSlug](const std::exception_ptr& error) -> Platform::Promise<APIResponseRef> {
            if (Request::RequestsPool::Classify(error) ==
                Request::RequestsPool::Failure::Transient) {
                (void)REQUESTS_POOL().AddRequest(
                    std::make_shared<Request::APIRequest>(route, parameters, useAppSlug));
            }
            // The caller still sees the failure even when the request was queued, so its own
            // fallback can take over without waiting for a replay.
            return Platform::Promise<APIResponseRef>::Rejected(error);
        });
}

Platform::Promise<JSONArrayRef> DataLoader::GetInternetArray(
    const std::string& route, const OptionalText& dataKey, const JSONObjectRef& parameters,
    bool useAppSlug, bool isList, bool adminUse, bool poolRequest, bool needSDKInitialized,
    const FormFileRef& file) {
    // Refused before anything is posted or queued, and reported as a rejection rather than a
    // throw, so callers handle it like any other failed load.
    if (!MayGoOnline(route, adminUse)) {
        return Platform::Promise<JSONArrayRef>::Rejected(std::runtime_error(OFFLINE_SELECTED));
    }
    return PostOnline(route, parameters, useAppSlug, adminUse, poolRequest, needSDKInitialized,
                      file)
        .Then([dataKey, isList](const APIResponseRef& reply) {
            const JSONObjectRef data = reply->Data ? reply->Data : JSONObject::Create();
            if (isList) {
                // Checked only once the reply is in, so a list request without a key is still
                // posted and then rejects.
                if (!dataKey) {
                    throw std::runtime_error(NO_DATA_KEY);
                }
                auto array = data->Get(*dataKey).As<JSONArray>();
                // A missing member or one of another kind counts as an empty list, not as an
                // error.
                return array ? array : JSONArray::Create();
            }
            auto array = JSONArray::Create();
            // A single record is wrapped so that both modes return an array: with the key "user",
            // a reply of {"user": {"id": 1}} becomes [{"id": 1}]. Without a key the whole data
            // object is the element.
            array->Add(dataKey ? JSONNodeRef(data->Get(*dataKey).As<JSONObject>())
                               : JSONNodeRef(data));
            return array;
        });
}

Platform::Promise<JSONObjectRef> DataLoader::GetInternetObject(
    const std::string& route, const OptionalText& dataKey, const JSONObjectRef& parameters,
    bool useAppSlug, bool adminUse, bool poolRequest, bool needSDKInitialized,
    const FormFileRef& file) {
    if (!MayGoOnline(route, adminUse)) {
        return Platform::Promise<JSONObjectRef>::Rejected(std::runtime_error(SETUP_NO_INTERNET));
    }
    return PostOnline(route, parameters, useAppSlug, adminUse, poolRequest, needSDKInitialized,
                      file)
        .Then([dataKey](const APIResponseRef& reply) {
            const JSONObjectRef data = reply->Data ? reply->Data : JSONObject::Create();
            if (!dataKey) {
                return data;
            }
            auto object = data->Get(*dataKey).As<JSONObject>();
            // A missing or non-object member gives a new empty object, so a fulfilled promise
            // never carries an empty reference.
            return object ? object : JSONObject::Create();
        });
}

// Tries the sources in order: a valid cache entry, an expired one, the bundled file, then the
// backend's reply. Past a valid entry the request is started in every case, so even a call
// answered with older data refreshes the cache for the next one.
Platform::Promise<JSONArrayRef> DataLoader::GetJSONArray(
    const std::string& route, const OptionalText& dataKey, const JSONObjectRef& parameters,
    const OptionalText& cacheKey, bool useAppSlug, const OptionalText& pathInStreamingAssets,
    bool adminUse, bool poolRequest, bool forceReset, bool needSDKInitialized,
    const FormFileRef& file, int nbCacheTime, TIME_UNIT timeUnit, OptionalEnvironment environment) {
    using Result = Platform::Promise<JSONArrayRef>;
    // forceReset counts only together with adminUse. The pair bypasses the cached and bundled
    // data, yet the reply is still written to the cache.
    const bool skip = adminUse && forceReset;
    Cache::CachedDataRef entry;
    if (!skip && cacheKey) {
        (void)Cache::DataCache::GetJSONArray(*cacheKey, entry, false, environment);
    }
    if (entry && entry->IsValid()) {
        return Result::Resolved(entry->GetJSONArray());
    }
    // Shared by the backend and bundled-file callbacks, which can finish in either order, and
    // outlives this call through the shared pointer.
    struct RawState {
        bool cached = false;
    };
    auto state = std::make_shared<RawState>();
    auto cacheArray = [cacheKey, nbCacheTime, timeUnit, environment](const JSONArrayRef& array) {
        if (cacheKey) {
            Cache::DataCache::CacheJSONArray(*cacheKey, array, nbCacheTime, timeUnit, false,
                                             environment);
        }
    };
    // Asks for a list, so dataKey must be set for the reply to be usable.
    Result online = GetInternetArray(route, dataKey, parameters, useAppSlug, true, adminUse,
                                     poolRequest, needSDKInitialized, file)
                        .Then([state, cacheArray](const JSONArrayRef& fresh) {
                            cacheArray(fresh);
                            state->cached = true;
                            return fresh;
                        });
    // Gives a failure a handler when older data is returned and nobody else listens. The promise
    // itself stays rejected for the paths below that return it.
    online.Catch([](const std::exception_ptr&) {});
    if (entry) {
        // An expired entry that holds no array falls through to the remaining sources.
        if (auto stale = entry->GetJSONArray()) {
            return Result::Resolved(stale);
        }
    }
    if (!pathInStreamingAssets || skip) {
        return online;
    }
    return Tools::Runtime::StreamingAssets::GetArray(*pathInStreamingAssets, environment)
        .Then(
            [state, online, cacheArray](const JSONArrayRef& array) -> Result {
                if (!array) {
                    return online;
                }
                // Keeps the bundled array from overwriting a fresher reply. If the file is read
                // first, it is cached and the reply replaces it later; if the reply came first,
                // the cache is left alone, though this call still returns the bundled array.
                if (!state->cached) {
                    cacheArray(array);
                }
                return Result::Resolved(array);
            },
            [online](const std::exception_ptr&) -> Result { return online; });
}

}  // namespace Vorlin::Services::DevTools
