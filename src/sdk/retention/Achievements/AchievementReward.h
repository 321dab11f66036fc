#pragma once
// AchievementReward: what the claim of a step gave: the shop products granted and the player's
// profile after the grant.
//
//   {"products": [{"category_id": "boosts", "product_id": "speed_boost", ...}],
//    "profile": {"id": "p1", ...}}
#include <vector>

#include "sdk/environment/GamingCloud/User.h"
#include "sdk/retention/Achievements/AchievementRefs.h"
#include "sdk/shop/ShopRecordRefs.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Achievements {

class AchievementReward final : public Libs::JSON::JSONBasedClass {
  public:
    AchievementReward() = default;
    AchievementReward(Shop::ShopProductPtr product, GamingCloud::SelfUserRef user);
    AchievementReward(std::vector<Shop::ShopProductPtr> products, GamingCloud::SelfUserRef user);

    using JSONBasedClass::Init;
    // "products" (each a shop product) and "profile"; a missing member reads as empty and is
    // added to the given JSON.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "products" in list order and "profile" (left out without a user).
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    std::vector<Shop::ShopProductPtr> Products;
    GamingCloud::SelfUserRef User;
};

}  // namespace Vorlin::Services::Achievements
