/*
 * Reads and writes one step of an achievement and measures the player's progress towards it. The
 * count itself is not stored here: Progress fetches it from the owning achievement, so a change to
 * UserValue shows at once in Ratio.
 */
#include "sdk/retention/Achievements/AchievementThreshold.h"

#include <algorithm>
#include <utility>

#include "sdk/retention/Achievements/Achievement.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/shop/ShopRecordFields.h"

namespace Vorlin::Services::Achievements {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
namespace ShopFields = Shop::ShopFields;

AchievementThresholdPtr AchievementThreshold::Create(const JSONObjectRef& json) {
    auto threshold = std::make_shared<AchievementThreshold>();
    threshold->Init(json);
    return threshold;
}

void AchievementThreshold::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    // The number is assigned on each read, as is the value below, whereas description, token and
    // prize keep their old content when their member is absent.
    Xp = ShopFields::Integer(json, "xp");
    if (json->Has("description")) {
        Description = ShopFields::Text(json, "description");
    }
    ThresholdValue = ShopFields::Integer(json, "value");
    if (const JSONObjectRef token = ShopFields::Object(json, "actionToken")) {
        ActionId = ShopFields::Text(token, "action_id");
        ActionToken = ShopFields::Text(token, "action_token");
    }
    if (const JSONObjectRef prize = ShopFields::Object(json, "prize")) {
        Prize = Shop::ShopProductRef::Create(prize);
    }
}

JSONObjectRef AchievementThreshold::ToJSON() const {
    auto json = JSONObject::Create();
    json->Add("xp", Xp);
    ShopFields::Add(json, "description", Description);
    json->Add("value", ThresholdValue);
    if (Prize) {
        json->Add("prize", Prize->ToJSON());
    }
    // A token is written only as a complete pair; with one half missing the whole member is left
    // out.
    if (ActionId && ActionToken) {
        auto token = JSONObject::Create();
        token->Add("action_id", JSONNodeRef(*ActionId));
        token->Add("action_token", JSONNodeRef(*ActionToken));
        json->Add("actionToken", token);
    }
    return json;
}

std::shared_ptr<Achievement> AchievementThreshold::GetAchievement() const {
    // The link back is weak, since the achievement owns its steps and a strong link would form a
    // cycle that is not freed.
    return m_Achievement.lock();
}

int AchievementThreshold::Progress() const {
    const std::shared_ptr<Achievement> achievement = GetAchievement();
    return achievement ? achievement->UserValue : 0;
}

float AchievementThreshold::Ratio() const {
    // Guards the division and shows such a step as full. Otherwise 12 of 50 gives 0.24, and 60 of
    // 50 is capped at 1.
    if (ThresholdValue <= 0) {
        return 1.F;
    }
    return std::min(1.F, static_cast<float>(Progress()) / static_cast<float>(ThresholdValue));
}

// Gives -1, 0 or 1, the last two from the bool converted to int; Achievement::Init sorts by it.
int AchievementThreshold::CompareTo(const AchievementThreshold& other) const {
    // Compared, not subtracted: the difference of two extreme values overflows.
    return ThresholdValue < other.ThresholdValue ? -1 : (ThresholdValue > other.ThresholdValue);
}

void AchievementThreshold::RegisterActionToken(std::string actionId, std::string actionToken) {
    ActionId = std::move(actionId);
    ActionToken = std::move(actionToken);
}

}  // namespace Vorlin::Services::Achievements
