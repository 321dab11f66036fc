#include "sdk/environment/GamingCloud/DailyRewardConfig.h"

namespace Vorlin::Services::DailyReward {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

void DailyRewardConfig::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    if (const auto rewards = json->Get("rewards").As<JSONArray>()) {
        Rewards.emplace();
        for (const auto& element : rewards->Children()) {
            if (const auto reward = element.As<JSONObject>()) {
                Rewards->push_back(reward);
            }
        }
    }
    if (const auto prices = json->Get("restore_price").As<JSONObject>()) {
        RestorePrice.emplace();
        for (const auto& [key, value] : prices->Members()) {
            (*RestorePrice)[key] = value;
        }
    }
}

JSONObjectRef DailyRewardConfig::ToJSON() const {
    auto json = JSONObject::Create();
    if (Rewards) {
        auto rewards = JSONArray::Create();
        for (const auto& reward : *Rewards) {
            rewards->Add(reward);
        }
        json->Add("rewards", rewards);
    }
    if (RestorePrice) {
        auto prices = JSONObject::Create();
        for (const auto& [key, value] : *RestorePrice) {
            prices->Add(key, value);
        }
        json->Add("restore_price", prices);
    }
    return json;
}

}  // namespace Vorlin::Services::DailyReward
