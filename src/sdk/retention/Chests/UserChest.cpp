/*
 * Reads an owned chest from JSON, writes it back, and turns its activation clock into a remaining
 * wait and a currency price. Create runs Init, which settles the ownership id before reading the
 * rest. SetActivatedAt starts the clock that GetTimeRemaining reads, and the accelerate price
 * divides that remaining wait by the rate TimePerCurrency takes from the application's module.
 */
#include "sdk/retention/Chests/UserChest.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Security/ActionToken.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/shop/ShopRecordFields.h"

namespace Vorlin::Services::Chest {

using DevTools::Cache::DataCache;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
namespace ShopFields = Shop::ShopFields;

UserChestRef UserChest::Create(const JSONObjectRef& json, const Shop::ShopCategoryPtr& category) {
    auto chest = std::make_shared<UserChest>();
    chest->Init(json, category);
    return chest;
}

void UserChest::Init(const JSONObjectRef& json, const Shop::ShopCategoryPtr& category) {
    ChestProduct::Init(json, category);
    // A non-null json without the id gives the chest a new identity even if it already had one.
    // With a null json an existing id is kept, and a GUID is made only when the id is still empty.
    if (json && json->Has("user_category_product_ownership_id")) {
        UserCategoryProductOwnerShipId = json->Get("user_category_product_ownership_id").ToText();
    } else if (json || UserCategoryProductOwnerShipId.empty()) {
        UserCategoryProductOwnerShipId = Security::ActionToken::NewGuid();
    }
    if (!json) {
        return;
    }
    UserCategoryActivatedId = ShopFields::Text(json, "user_category_activated_id");
    ActivatedAt = ShopFields::Member(json, "activatedAt").ToDouble();
    // An array fills Products, skipping elements that are not objects. A "products" member of
    // another type gives an empty list, and an absent one leaves Products as it was.
    if (const auto products = ShopFields::Array(json, "products")) {
        Products.emplace();
        for (const JSONNodeRef& element : products->Children()) {
            if (const auto reference = element.As<JSONObject>()) {
                Products->push_back(Shop::ShopProductRef::Create(reference));
            }
        }
    } else if (json->Has("products")) {
        Products.emplace();
    }
}

JSONObjectRef UserChest::ToJSON() const {
    JSONObjectRef json = ChestProduct::ToJSON();
    json->Add("user_category_product_ownership_id", JSONNodeRef(UserCategoryProductOwnerShipId));
    ShopFields::Add(json, "user_category_activated_id", UserCategoryActivatedId);
    json->Add("activatedAt", ActivatedAt);
    return json;
}

void UserChest::SetActivatedAt(double time) {
    // Passing 0 puts the chest back to not activated, since IsActivated tests for a value above 0.
    ActivatedAt = time == -1 ? DataCache::GetTimeStamp() : time;
}

double UserChest::GetTimeRemaining() const {
    // Activated at 1,000,000 with a wait of 60,000, a chest read at 1,045,000 has 15,000 left.
    // With ActivatedAt at 0 the elapsed time is the whole timestamp, far beyond a normal wait, so
    // the clamp gives 0.
    const double elapsed = DataCache::GetTimeStamp() - ActivatedAt;
    return std::max(static_cast<double>(ActivationTime) - elapsed, 0.0);
}

const JSONObjectRef& UserChest::ChestsModule(const GamingCloud::Application& app) {
    // A null entry counts as no module. The returned reference points into the application's own
    // map, so it must not outlive app or that entry.
    const auto found = app.ModulesConfig.find(MODULE);
    if (found == app.ModulesConfig.end() || !found->second) {
        throw std::out_of_range("The application has no \"chests\" module");
    }
    return found->second;
}

double UserChest::TimePerCurrency(const GamingCloud::Application& app) {
    const double timePerCurrency =
        ShopFields::Member(ChestsModule(app), "timePerCurrency").ToDouble();
    // Not above 0 (NaN included): no price can be computed from it.
    if (!(timePerCurrency > 0.0)) {
        throw std::invalid_argument("The chests module's timePerCurrency must be above 0");
    }
    return timePerCurrency;
}

double UserChest::GetNbCurrencyToOpen(const GamingCloud::Application& app) const {
    // Rounding up charges a started unit in full: a wait of 3,600,000 at 600,000 per unit costs 6,
    // and one of 3,700,000 costs 7.
    return std::ceil(static_cast<double>(ActivationTime) / TimePerCurrency(app));
}

double UserChest::GetNbCurrencyToAccelerate(const GamingCloud::Application& app) const {
    return std::ceil(GetTimeRemaining() / TimePerCurrency(app));
}

}  // namespace Vorlin::Services::Chest
