/*
 * Sends scores and loads leaderboard pages through a cache keyed by board, type and start index.
 * The three public getters go through SubGetRanks, which records the key of each later page in a
 * list stored beside the board. Send reads those lists through RemoveBoard to drop the cached
 * pages of the board before it posts the new score. The post goes to the request handler unless a
 * replacement route has been set in the process-wide state.
 */
#include "sdk/environment/Ranking/Ranks.h"

#include <cstdint>
#include <utility>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/environment/Signature/Encryption.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::GamingCloud {

using DevTools::DataLoader;
using DevTools::Encryption;
using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using DevTools::Request::RequestHandler;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

struct RouteState {
    Ranks::BackendRoute route;
};
using Routes = Tools::ProcessState<RouteState>;

// The words become part of the cache keys, so changing one orphans the boards already cached under
// it.
const char* TypeWord(RANKS_TYPE type) {
    switch (type) {
        case RANKS_TYPE::GLOBAL:
            return "global";
        case RANKS_TYPE::FRIENDS:
            return "friends";
        case RANKS_TYPE::MIXED:
            return "mixed";
    }
    return "";
}

// An absent, empty or "0" start index all mean the first page, so the three share one cache key.
bool IsFirstPage(const Ranks::OptionalText& startIndex) {
    return !startIndex || startIndex->empty() || *startIndex == "0";
}

// The keys of a board's later pages loaded so far, so that a new score removes them too. Kept in
// the cache beside the board without expiry (a stale page still answers while it refreshes).
std::string PagesKey(const std::string& rankId, RANKS_TYPE type) {
    return Ranks::GetCacheKey(rankId, type) + "_PAGES";
}

// Adds a page key to the board's list by reading the list, extending it and writing it back.
void RememberPage(const std::string& rankId, RANKS_TYPE type, const std::string& pageKey) {
    const std::string key = PagesKey(rankId, type);
    JSONArrayRef pages = DataCache::GetJSONArray(key);
    if (!pages) {
        pages = JSONArray::Create();
    }
    for (const JSONNodeRef& known : pages->Children()) {
        // A page loaded again is already listed; returning here keeps the list free of duplicates
        // and skips the write.
        if (known.ToText() == pageKey) {
            return;
        }
    }
    pages->Add(pageKey);
    DataCache::CacheJSONArray(key, pages, -1, TIME_UNIT::Milliseconds);
}

// Works from the list outwards: the pages are removed first, since their keys are known only from
// the list, then the list itself, then the first page under the plain board key.
void RemoveBoard(const std::string& rankId, RANKS_TYPE type) {
    const std::string pagesKey = PagesKey(rankId, type);
    if (const JSONArrayRef pages = DataCache::GetJSONArray(pagesKey)) {
        for (const JSONNodeRef& page : pages->Children()) {
            DataCache::RemoveOne(page.ToText());
        }
    }
    DataCache::RemoveOne(pagesKey);
    DataCache::RemoveOne(Ranks::GetCacheKey(rankId, type));
}

}  // namespace

void Ranks::SetBackendRoute(BackendRoute route) {
    Routes::Get().route = std::move(route);
}

void Ranks::ResetBackendRoute() {
    Routes::Get().route = nullptr;
}

std::string Ranks::GetCacheKey(const std::string& rankId, RANKS_TYPE type) {
    return "RANKS_" + rankId + "_" + TypeWord(type);
}

std::string Ranks::GetPageCacheKey(const std::string& rankId, RANKS_TYPE type,
                                   const OptionalText& startIndex) {
    std::string key = GetCacheKey(rankId, type);
    // For the board "weekly" of type GLOBAL the first page has the key "RANKS_weekly_global", and
    // start index "20" gives "RANKS_weekly_global_20".
    if (!IsFirstPage(startIndex)) {
        key += "_" + *startIndex;
    }
    return key;
}

Platform::Promise<Ranks::APIResponseRef> Ranks::Send(int score, const std::string& rankId) {
    // One timestamp serves both the encryption of the score and the parameters, so the two must
    // keep coming from this single reading.
    const double timestamp = DataCache::GetTimeStamp();
    std::string scoreKey;
    try {
        scoreKey = Encryption::Encrypt(static_cast<std::int32_t>(score), timestamp);
    } catch (...) {
        // A failed encryption reaches the caller as a rejected promise instead of an exception,
        // and returns before any cached board has been removed.
        return Platform::Promise<APIResponseRef>::Rejected(std::current_exception());
    }
    auto parameters = JSONObject::Create();
    parameters->Add("score", score);
    parameters->Add("timestamp", static_cast<std::int64_t>(timestamp));
    parameters->Add("scoreKey", scoreKey);
    parameters->Add("rank_id", rankId);
    // The same rank id has a separate cached board for each type, so all three go; otherwise one
    // of them could still show the ranking from before this score.
    RemoveBoard(rankId, RANKS_TYPE::FRIENDS);
    RemoveBoard(rankId, RANKS_TYPE::GLOBAL);
    RemoveBoard(rankId, RANKS_TYPE::MIXED);
    // A replacement route receives the same route and parameters as the request handler would, and
    // its promise is returned unchanged.
    if (const BackendRoute& custom = Routes::Get().route) {
        return custom(SendRoute, parameters);
    }
    return RequestHandler::Post(SendRoute, parameters, true);
}

Platform::Promise<RankResponseRef> Ranks::SubGetRanks(const std::string& route, RANKS_TYPE type,
                                                      const std::string& rankId,
                                                      const OptionalText& startIndex) {
    auto parameters = JSONObject::Create();
    parameters->Add("rank_id", rankId);
    // The index is sent whenever it is present, even as "0" or empty, although those values share
    // the first page's cache key.
    if (startIndex) {
        parameters->Add("startIndex", *startIndex);
    }
    const std::string cacheKey = GetPageCacheKey(rankId, type, startIndex);
    // The first page needs no entry in the list because RemoveBoard removes its key directly.
    if (!IsFirstPage(startIndex)) {
        RememberPage(rankId, type, cacheKey);
    }
    // The key passed here must be the one remembered above, or RemoveBoard would miss the page.
    return DataLoader::GetOne<RankResponse>(route, std::nullopt, parameters, cacheKey, true,
                                            std::nullopt, false, false, false, true, nullptr,
                                            CacheHours, TIME_UNIT::Hours);
}

Platform::Promise<RankResponseRef> Ranks::GetRanks(const std::string& rankId,
                                                   const OptionalText& startIndex) {
    // Route and type have to name the same board: the route chooses what is fetched, but only the
    // type enters the cache key, so a mismatch would store one board under another's key.
    return SubGetRanks(MixedRoute, RANKS_TYPE::MIXED, rankId, startIndex);
}

Platform::Promise<RankResponseRef> Ranks::GetGlobalRanks(const std::string& rankId,
                                                         const OptionalText& startIndex) {
    return SubGetRanks(GlobalRoute, RANKS_TYPE::GLOBAL, rankId, startIndex);
}

Platform::Promise<RankResponseRef> Ranks::GetFriendsRanks(const std::string& rankId,
                                                          const OptionalText& startIndex) {
    return SubGetRanks(FriendsRoute, RANKS_TYPE::FRIENDS, rankId, startIndex);
}

}  // namespace Vorlin::Services::GamingCloud
