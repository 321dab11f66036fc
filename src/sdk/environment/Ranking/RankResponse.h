#pragma once
// RankResponse: one loaded page of a leaderboard: its entries in board order and the player's
// own entry, read from the reply's data {"ranks": [...], "my_rank": {...}}.
//
//   RankResponse board(data);
//   for (const UserRankRef& entry : board.Ranks) show(entry);
#include <vector>

#include "sdk/environment/Ranking/UserRank.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

class RankResponse;
using RankResponseRef = Libs::JSON::JSONRef<RankResponse>;

class RankResponse final : public DevTools::Request::APIResponse {
  public:
    RankResponse() = default;
    explicit RankResponse(const Libs::JSON::JSONObjectRef& json) { RankResponse::Init(json); }

    using APIResponse::Init;
    // The envelope members, then "ranks" (elements that are not objects give default entries)
    // and "my_rank" (absent: an entry with default values).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // The envelope members, "ranks" and "my_rank" (an empty object when there is none).
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // Not implemented, as for every record without a paging key: throws std::logic_error.
    [[nodiscard]] std::string GetPageIndex(std::string_view pageIndexKey) const override;

    std::vector<UserRankRef> Ranks;
    UserRankRef MyRank;
};

}  // namespace Vorlin::Services::GamingCloud
