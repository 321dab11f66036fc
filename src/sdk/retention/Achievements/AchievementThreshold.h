#pragma once
// AchievementThreshold: one step of an achievement: the count at which it is reached, its prize
// (a shop product reference) and, once the backend has granted the step, the action token that
// lets the player claim the prize once. Shown as a progress bar: the owning achievement's count
// against the step's value.
//
//   {"xp": 5, "description": "Ten digs", "value": 10,
//    "prize": {"category_id": "boosts", "product_id": "speed_boost", "quantity": 1},
//    "actionToken": {"action_id": "a1", "action_token": "t1"}}
#include <memory>
#include <optional>
#include <string>

#include "sdk/retention/Achievements/AchievementRefs.h"
#include "sdk/shop/ShopRecordRefs.h"
#include "sdk/toolkit/Components/IProgressor.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Achievements {

class AchievementThreshold final : public Libs::JSON::JSONBasedClass,
                                   public UI::Model::IProgressor {
  public:
    AchievementThreshold() = default;
    // A new threshold read from json (null: an empty one).
    [[nodiscard]] static AchievementThresholdPtr Create(const Libs::JSON::JSONObjectRef& json);

    using JSONBasedClass::Init;
    // "xp" and "value" (0 when absent), "description" when present, the token pair of
    // "actionToken" and the "prize" reference when present.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "xp", "description", "value", "prize" (when set) and, only when both the action id and
    // the token are set, "actionToken".
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // The owning achievement's count; 0 without an owner.
    [[nodiscard]] int Progress() const override;
    [[nodiscard]] int Max() const override { return ThresholdValue; }
    // The smaller of 1 and Progress / Max; 1 for a value of 0 or less.
    [[nodiscard]] float Ratio() const override;
    // Reached and holding the token of its claim.
    [[nodiscard]] bool IsComplete() const override {
        return Progress() >= ThresholdValue && HasActionToken();
    }
    // Negative, zero or positive as this step's value is below, at or above other's.
    [[nodiscard]] int CompareTo(const AchievementThreshold& other) const;

    [[nodiscard]] bool HasActionToken() const { return ActionToken.has_value(); }
    // Drops the token (the claim was granted); the action id stays.
    void ClearActionToken() { ActionToken.reset(); }
    void RegisterActionToken(std::string actionId, std::string actionToken);

    // The achievement the step belongs to (null when it belongs to none, or it has gone).
    [[nodiscard]] std::shared_ptr<Achievement> GetAchievement() const;
    // Not written to JSON; the achievement sets it on the steps it holds.
    void SetAchievement(const std::shared_ptr<Achievement>& achievement) {
        m_Achievement = achievement;
    }

    int Xp = 0;
    std::optional<std::string> Description;
    int ThresholdValue = 0;
    std::optional<std::string> ActionId;
    std::optional<std::string> ActionToken;
    Shop::ShopProductRefPtr Prize;

  private:
    // Not owned: the achievement owns its steps.
    std::weak_ptr<Achievement> m_Achievement;
};

}  // namespace Vorlin::Services::Achievements
