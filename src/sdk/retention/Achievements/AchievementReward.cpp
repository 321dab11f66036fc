/*
 * Converts a claim's reward, the granted products and the player's profile, between its record and
 * JSON. Init replaces the whole content and does not merge, while ToJSON leaves out what is not
 * there.
 */
#include "sdk/retention/Achievements/AchievementReward.h"

#include <memory>
#include <utility>

#include "sdk/shop/ShopProduct.h"

namespace Vorlin::Services::Achievements {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

AchievementReward::AchievementReward(Shop::ShopProductPtr product, GamingCloud::SelfUserRef user)
    : Products{std::move(product)}, User(std::move(user)) {}

AchievementReward::AchievementReward(std::vector<Shop::ShopProductPtr> products,
                                     GamingCloud::SelfUserRef user)
    : Products(std::move(products)), User(std::move(user)) {}

void AchievementReward::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    // Cleared before reading, so a second Init does not append to the products of the first. A
    // null json returns earlier and keeps them.
    Products.clear();
    if (const auto products = json->Get("products")->AsArray()) {
        for (const JSONNodeRef& element : products->Children()) {
            // Elements that are not objects are skipped, so list positions may differ from those
            // in the JSON.
            if (const auto object = element.As<JSONObject>()) {
                Products.push_back(Shop::ShopProduct::Create(object, nullptr));
            }
        }
    }
    User = std::make_shared<GamingCloud::SelfUser>(json->Get("profile")->AsObject());
}

JSONObjectRef AchievementReward::ToJSON() const {
    auto json = JSONObject::Create();
    auto products = JSONArray::Create();
    for (const Shop::ShopProductPtr& product : Products) {
        // Constructors accept null product handles, so they are filtered out here.
        if (product) {
            products->Add(product->ToJSON());
        }
    }
    json->Add("products", products);
    if (User) {
        json->Add("profile", User->ToJSON());
    }
    return json;
}

}  // namespace Vorlin::Services::Achievements
