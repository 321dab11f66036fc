#pragma once
// What both purchase services read of the store's product list: a product's localised texts and
// price, and whether a product may be consumed. Shared by the purchase flow's store-backed
// controller and the store purchase service, which answer these questions alike.
#include <optional>
#include <string>

#include "platform/vendors/StorePurchasing.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Monetization::IAP {

// "title", "description", "localizedPrice", "localizedPriceString" and "isoCurrencyCode" of the
// store's product with that id; null when the store does not list it. Without a store (not
// initialised) a warning is logged and null returned.
[[nodiscard]] Libs::JSON::JSONObjectRef StoreLocalizedInfos(const Platform::StoreController* store,
                                                            const std::string& productId);

// The store's product when it may be consumed (consumables and non-consumables), after logging
// "Consuming <id>/<title>"; none, with a warning, for an unknown product or a subscription.
[[nodiscard]] std::optional<Platform::Product> ConsumableStoreProduct(
    const Platform::StoreController& store, const std::string& productId);

}  // namespace Vorlin::Services::Monetization::IAP
