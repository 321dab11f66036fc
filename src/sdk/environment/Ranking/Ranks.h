#pragma once
// Ranks: the leaderboards of the game backend. Send posts a player's score, signed with the
// request signature ("scoreKey") so that the backend can check it; the loads bring one page of
// the global board, the board among friends or the mixed board, cache first through the data
// loader (3 hours).
//
//   Ranks::Send(1200, "weekly");
//   Ranks::GetGlobalRanks("weekly", std::nullopt).Then([](const RankResponseRef& board) { ... });
//
// Each page of a board has its own cache entry: the first page (no start index, or "0") is kept
// under "RANKS_<id>_<type>", a later one under that key, "_" and its start index. Sending a score
// removes every cached page of the board. In the offline account mode the loader refuses the
// ranking routes, so boards come only from the cache, and sending fails with the SDK start-up's
// error. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "platform/promise/Promise.h"
#include "sdk/environment/Ranking/RankResponse.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

enum class RANKS_TYPE { GLOBAL = 0, FRIENDS = 1, MIXED = 2 };

class Ranks {
  public:
    using APIResponseRef = DevTools::Request::APIResponseRef;
    using OptionalText = std::optional<std::string>;

    static constexpr const char* SendRoute = "/ranking/send/score";
    static constexpr const char* MixedRoute = "/ranking/get";
    static constexpr const char* GlobalRoute = "/ranking/get/global";
    static constexpr const char* FriendsRoute = "/ranking/get/friends";
    static constexpr int CacheHours = 3;

    Ranks() = delete;

    // Posts {"score", "timestamp", "scoreKey", "rank_id"}; the board's cached pages are removed
    // first, whatever the request comes to. Without signature settings the score key cannot be
    // made and the call is rejected with the signature's error, nothing sent.
    [[nodiscard]] static Platform::Promise<APIResponseRef> Send(int score,
                                                                const std::string& rankId);

    // One page of a board; startIndex absent: the first page.
    [[nodiscard]] static Platform::Promise<RankResponseRef> GetRanks(
        const std::string& rankId, const OptionalText& startIndex = std::nullopt);
    [[nodiscard]] static Platform::Promise<RankResponseRef> GetGlobalRanks(
        const std::string& rankId, const OptionalText& startIndex = std::nullopt);
    [[nodiscard]] static Platform::Promise<RankResponseRef> GetFriendsRanks(
        const std::string& rankId, const OptionalText& startIndex = std::nullopt);
    // Posts {"rank_id", "startIndex" when given} to the route through the data loader, cached
    // under the page's key for 3 hours.
    [[nodiscard]] static Platform::Promise<RankResponseRef> SubGetRanks(
        const std::string& route, RANKS_TYPE type, const std::string& rankId,
        const OptionalText& startIndex);

    // "RANKS_" + rankId + "_" + "global", "friends" or "mixed" ("" for another value): the key
    // of the board's first page.
    [[nodiscard]] static std::string GetCacheKey(const std::string& rankId, RANKS_TYPE type);
    // The key of one page: GetCacheKey for the first page, else that key, "_" and startIndex.
    [[nodiscard]] static std::string GetPageCacheKey(const std::string& rankId, RANKS_TYPE type,
                                                     const OptionalText& startIndex);

    // The road of Send: route and parameters in, the reply out. By default (and after
    // ResetBackendRoute) the request layer with the player's account; tests set their own.
    using BackendRoute = std::function<Platform::Promise<APIResponseRef>(
        const std::string& route, const Libs::JSON::JSONObjectRef& parameters)>;
    static void SetBackendRoute(BackendRoute route);
    static void ResetBackendRoute();
};

}  // namespace Vorlin::Services::GamingCloud
