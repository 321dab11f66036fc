#pragma once
// DailyRewardConfig: the application's "daily_reward" module: the rewards of the streak's days
// and the prices of restoring a broken streak, one price per currency key.
//
// The record belongs to the retention features but lives here, beside the application record
// that holds it, so that the environment layer never reaches up into the retention layer. The
// rewards are kept as the product references' JSON; the retention layer reads them as typed
// references (DailyRewards::RewardRefs).
//
//   const auto& price = config.GetRestorePrice(Shop::CURRENCY::PREMIUM);  // "premium_currency"
//   if (price->Active) { ... pay price->Price ... }
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/environment/GamingCloud/Wallet.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DailyReward {

class DailyRewardConfig;
class DailyRewardRestorePriceSingleInfos;
using DailyRewardConfigRef = Libs::JSON::JSONRef<DailyRewardConfig>;
using DailyRewardRestorePriceRef = Libs::JSON::JSONRef<DailyRewardRestorePriceSingleInfos>;

// The price of restoring a missed day in one currency.
class DailyRewardRestorePriceSingleInfos final : public Libs::JSON::JSONBasedClass {
  public:
    DailyRewardRestorePriceSingleInfos() = default;
    explicit DailyRewardRestorePriceSingleInfos(const Libs::JSON::JSONObjectRef& json) {
        DailyRewardRestorePriceSingleInfos::Init(json);
    }

    using JSONBasedClass::Init;
    // "active" (false when missing) and "price" (0 when missing) always; "currency" and "sku"
    // only when present. A null object changes nothing.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "active", "price", then "currency" and "sku" when they hold a text.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // Whether this currency is offered for restoring.
    bool Active = false;
    // Units of the currency to pay.
    int Price = 0;
    // The currency's name; informative only.
    std::optional<std::string> Currency;
    // The store product bought when the purchase currency is chosen.
    std::optional<std::string> Sku;
};

class DailyRewardConfig final : public Libs::JSON::JSONBasedClass {
  public:
    DailyRewardConfig() = default;
    explicit DailyRewardConfig(const Libs::JSON::JSONObjectRef& json) {
        DailyRewardConfig::Init(json);
    }

    // The price key of a currency: "premium_currency", "coins", "iap" (lower case, unlike the
    // currency's own text), and "soft_currency" for SOFT and NONE.
    [[nodiscard]] static std::string RestorePriceKey(Shop::CURRENCY currency);

    using JSONBasedClass::Init;
    // "rewards" (array of product references; elements that are not objects are skipped) and
    // "restore_price" (object of key to price); a missing member reads as empty, a null object
    // changes nothing.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "rewards" and "restore_price", always.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // The restore price of the currency under RestorePriceKey. Throws std::out_of_range naming
    // the key when the map has no entry for it.
    [[nodiscard]] const DailyRewardRestorePriceRef& GetRestorePrice(Shop::CURRENCY currency) const;

    // The calendar as configured, day 1 first: {"category_id", "product_id", "quantity"} each.
    std::vector<Libs::JSON::JSONObjectRef> Rewards;
    std::map<std::string, DailyRewardRestorePriceRef> RestorePrice;
};

}  // namespace Vorlin::Services::DailyReward
