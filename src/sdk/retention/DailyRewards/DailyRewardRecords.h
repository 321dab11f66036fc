#pragma once
// The daily check-in's records on the player's side: one day of the reward calendar as the player
// sees it (DailyRewardProduct, with its STATE), the check-in status kept on the device
// (DailyRewardCheckinResponse) and the result of resetting a series (DailyRewardResetResponse).
// The application's configuration of the feature is DailyRewardConfig, beside the application
// record; RewardRefs reads its calendar as typed product references.
//
//   DailyRewardProduct day(json);            // {"category_id", "product_id", "quantity", ...}
//   auto token = day.CreateActionToken();    // earned: claimable until the claim consumes it
//   day.ConsumeActionToken();                // claimed
#include <string>
#include <string_view>
#include <vector>

#include "sdk/environment/GamingCloud/DailyRewardConfig.h"
#include "sdk/environment/Security/ActionToken.h"
#include "sdk/shop/ShopRecordRefs.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DailyReward {

// The configured calendar as product references, day 1 first.
[[nodiscard]] std::vector<Shop::ShopProductRefPtr> RewardRefs(const DailyRewardConfig& config);

class DailyRewardProduct final : public Libs::JSON::JSONBasedClass {
  public:
    enum class STATE : int { CLAIMABLE = 0, CLAIMED = 1, UNAVAILABLE = 2, MISSED = 3 };

    static constexpr const char* ACTION_ID = "daily_reward";

    // "claimable", "claimed", "unavailable", "missed".
    [[nodiscard]] static std::string_view StateText(STATE state);

    // An empty reference, no token, CLAIMABLE.
    DailyRewardProduct();
    explicit DailyRewardProduct(const Libs::JSON::JSONObjectRef& json);

    using JSONBasedClass::Init;
    // The reference's members from the object itself, "action_token" when present, "state" when
    // it is one of the four texts exactly (any other text leaves the state as it was).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // The reference's JSON, "action_token" while a token is held, then "state".
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    [[nodiscard]] bool IsClaimable() const { return static_cast<bool>(ActionToken); }
    // A new token for "daily_reward" without data; the day becomes CLAIMABLE.
    Security::ActionTokenRef CreateActionToken();
    // Holds the given token; the day becomes CLAIMABLE.
    Security::ActionTokenRef CreateActionToken(const Security::ActionTokenRef& actionToken);
    // Drops the token; the day becomes CLAIMED.
    void ConsumeActionToken();
    void SetState(STATE state) { State = state; }

    // The reward; never null.
    Shop::ShopProductRefPtr Product;
    // Held while the day's reward is earned and not yet claimed.
    Security::ActionTokenRef ActionToken;
    STATE State = STATE::CLAIMABLE;
};
using DailyRewardProductRef = Libs::JSON::JSONRef<DailyRewardProduct>;

// The check-in status the service keeps on the device.
class DailyRewardCheckinResponse final : public Libs::JSON::JSONBasedClass {
  public:
    DailyRewardCheckinResponse() = default;
    explicit DailyRewardCheckinResponse(const Libs::JSON::JSONObjectRef& json) {
        DailyRewardCheckinResponse::Init(json);
    }

    using JSONBasedClass::Init;
    // "should_restore", "should_claim" and "action_token", each only when present.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "should_restore", "should_claim", and "action_token" while a token is held.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    void SetShouldRestore(bool value) { ShouldRestore = value; }
    void SetShouldClaim(bool value) { ShouldClaim = value; }
    // Holds the token and returns it.
    Security::ActionTokenRef CreateActionToken(const Security::ActionTokenRef& actionToken);
    // ShouldClaim false, token dropped.
    void ConsumeActionToken();

    // A day was missed: restore or reset before checking in again.
    bool ShouldRestore = false;
    // The calendar's last day holds an unclaimed reward: claim before the series goes on.
    bool ShouldClaim = false;
    Security::ActionTokenRef ActionToken;
};
using DailyRewardCheckinResponseRef = Libs::JSON::JSONRef<DailyRewardCheckinResponse>;

// The result of resetting a series.
class DailyRewardResetResponse final : public Libs::JSON::JSONBasedClass {
  public:
    // No products and an empty token.
    DailyRewardResetResponse();
    explicit DailyRewardResetResponse(const Libs::JSON::JSONObjectRef& json);

    using JSONBasedClass::Init;
    // "products" (plain products, each with its category resolved by the shop) and
    // "action_token" (read from an empty object when missing).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "products" and "action_token".
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    void SetProducts(std::vector<Shop::ShopProductPtr> products) { Products = std::move(products); }

    // The products granted by the reset.
    std::vector<Shop::ShopProductPtr> Products;
    // The token of the check-in that opens the new series; never null.
    Security::ActionTokenRef ActionToken;
};
using DailyRewardResetResponseRef = Libs::JSON::JSONRef<DailyRewardResetResponse>;

}  // namespace Vorlin::Services::DailyReward
