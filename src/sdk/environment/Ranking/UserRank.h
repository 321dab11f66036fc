#pragma once
// UserRank: one entry of a leaderboard, a player's public profile with the player's best score
// and rank on that board.
//
//   UserRank entry(json);            // the User members plus "best_score", "rank", "rank_id"
//   double shown = entry.ScoreDouble(2);   // 1234 -> 12.34
#include <optional>
#include <string>

#include "sdk/environment/GamingCloud/User.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

class UserRank;
using UserRankRef = Libs::JSON::JSONRef<UserRank>;

class UserRank final : public User {
  public:
    UserRank() = default;
    explicit UserRank(const Libs::JSON::JSONObjectRef& json) { UserRank::Init(json); }

    using User::Init;
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // BestScore divided by 10 to the power nbDigits.
    [[nodiscard]] double ScoreDouble(int nbDigits) const;

    int BestScore = 0;
    int Rank = 0;
    std::optional<std::string> RankId;
};

}  // namespace Vorlin::Services::GamingCloud
