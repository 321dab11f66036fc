#pragma once
// DailyRewardConfig: the application's "daily_reward" module: the rewards of the streak's days
// and the prices of restoring a broken streak.
//
// The record belongs to the retention features but lives here, beside the application record
// that holds it, so that the environment layer never reaches up into the retention layer. The
// rewards are kept as the product references' JSON until the shop's catalogue model types them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DailyReward {

class DailyRewardConfig;
using DailyRewardConfigRef = Libs::JSON::JSONRef<DailyRewardConfig>;

class DailyRewardConfig final : public Libs::JSON::JSONBasedClass {
  public:
    DailyRewardConfig() = default;
    explicit DailyRewardConfig(const Libs::JSON::JSONObjectRef& json) {
        DailyRewardConfig::Init(json);
    }

    using JSONBasedClass::Init;
    // "rewards" (array of product references) and "restore_price" (object of text to price);
    // a null object leaves both unset, elements that are not objects are skipped.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "rewards" and "restore_price", each when set.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    std::optional<std::vector<Libs::JSON::JSONObjectRef>> Rewards;
    std::optional<std::map<std::string, Libs::JSON::JSONNodeRef>> RestorePrice;
};

}  // namespace Vorlin::Services::DailyReward
