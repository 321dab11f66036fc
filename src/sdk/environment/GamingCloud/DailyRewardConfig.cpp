/*
 * Reads and writes the daily reward module: a list of raw reward objects and a map from currency
 * key to restore price. DailyRewardConfig::Init builds one price object per map entry, and ToJSON
 * reverses this. GetRestorePrice turns a currency into its key with RestorePriceKey, so the keys
 * in the JSON must match those strings exactly.
 */
#include "sdk/environment/GamingCloud/DailyRewardConfig.h"

#include <stdexcept>
#include <string_view>

namespace Vorlin::Services::DailyReward {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

// The member, or null when absent (reading never adds a placeholder to the object read).
JSONNodeRef Member(const JSONObjectRef& json, std::string_view key) {
    return json->Has(key) ? json->Get(key) : JSONNodeRef();
}

void AddText(const JSONObjectRef& json, std::string_view key,
             const std::optional<std::string>& text) {
    if (text) {
        json->Add(key, JSONNodeRef(*text));
    }
}

}  // namespace

// --- one restore price ---

void DailyRewardRestorePriceSingleInfos::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    Active = Member(json, "active").ToBool();
    Price = Member(json, "price").ToInt();
    // Currency and Sku keep their earlier text when the key is absent, whereas Active and Price
    // are set on each Init.
    if (json->Has("currency")) {
        Currency = json->Get("currency").ToText();
    }
    if (json->Has("sku")) {
        Sku = json->Get("sku").ToText();
    }
}

JSONObjectRef DailyRewardRestorePriceSingleInfos::ToJSON() const {
    auto json = JSONObject::Create();
    json->Add("active", Active);
    json->Add("price", Price);
    AddText(json, "currency", Currency);
    AddText(json, "sku", Sku);
    return json;
}

// --- the module ---

std::string DailyRewardConfig::RestorePriceKey(Shop::CURRENCY currency) {
    switch (currency) {
        case Shop::CURRENCY::PREMIUM:
            return "premium_currency";
        case Shop::CURRENCY::COINS:
            return "coins";
        case Shop::CURRENCY::IAP:
            return "iap";
        default:
            return "soft_currency";
    }
}

void DailyRewardConfig::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    Rewards.clear();
    if (const auto rewards = Member(json, "rewards").As<JSONArray>()) {
        for (const auto& element : rewards->Children()) {
            // Skipping an element closes the gap: in ["x", {...}] the object becomes the first
            // reward, so positions follow the valid entries and not the source array.
            if (const auto reward = element.As<JSONObject>()) {
                Rewards.push_back(reward);
            }
        }
    }
    RestorePrice.clear();
    if (const auto prices = Member(json, "restore_price").As<JSONObject>()) {
        for (const auto& [key, value] : prices->Members()) {
            // A value that is not an object still makes an entry: {"coins": 5} yields a "coins"
            // price that is inactive and costs 0, so GetRestorePrice finds it and does not throw.
            const auto entry = value.As<JSONObject>();
            RestorePrice.insert_or_assign(
                key,
                DailyRewardRestorePriceRef(std::make_shared<DailyRewardRestorePriceSingleInfos>(
                    entry ? entry : JSONObject::Create())));
        }
    }
}

JSONObjectRef DailyRewardConfig::ToJSON() const {
    auto json = JSONObject::Create();
    auto rewards = JSONArray::Create();
    for (const auto& reward : Rewards) {
        rewards->Add(reward);
    }
    json->Add("rewards", rewards);
    auto prices = JSONObject::Create();
    for (const auto& [key, price] : RestorePrice) {
        if (price) {
            prices->Add(key, price->ToJSON());
        }
    }
    json->Add("restore_price", prices);
    return json;
}

const DailyRewardRestorePriceRef& DailyRewardConfig::GetRestorePrice(
    Shop::CURRENCY currency) const {
    const std::string key = RestorePriceKey(currency);
    const auto found = RestorePrice.find(key);
    // A null price counts as missing, so a caller can use the result without a null check. The
    // returned reference points into the map and is good only until Init clears it.
    if (found == RestorePrice.end() || !found->second) {
        throw std::out_of_range("No daily reward restore price under \"" + key + "\"");
    }
    return found->second;
}

}  // namespace Vorlin::Services::DailyReward
