/*
 * Reads the store's product list for two questions: which texts and price to show for a product
 * id, and whether that product may be consumed. Neither function changes the store; the caller
 * does the consuming with the product it gets back.
 */
#include "sdk/services/Monetization/IAP/StoreProducts.h"

#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Monetization::IAP {

using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Tools::LogSource;
using Tools::ShellLog;

JSONObjectRef StoreLocalizedInfos(const Platform::StoreController* store,
                                  const std::string& productId) {
    if (store == nullptr) {
        ShellLog::LogWarning(LogSource::IAP,
                             "IAPManager is not initialized or failed to initialized.");
        return {};
    }
    const auto products = store->products();
    // An id the store does not list gives null without a warning here, unlike in
    // ConsumableStoreProduct, so a caller may probe for ids.
    const Platform::Product* product = products.WithID(productId);
    if (product == nullptr) {
        return {};
    }
    auto infos = JSONObject::Create();
    infos->Set("title", product->metadata.localizedTitle);
    infos->Set("description", product->metadata.localizedDescription);
    infos->Set("localizedPrice", product->metadata.localizedPrice);
    infos->Set("localizedPriceString", product->metadata.localizedPriceString);
    infos->Set("isoCurrencyCode", product->metadata.isoCurrencyCode);
    return infos;
}

std::optional<Platform::Product> ConsumableStoreProduct(const Platform::StoreController& store,
                                                        const std::string& productId) {
    const auto products = store.products();
    const Platform::Product* product = products.WithID(productId);
    if (product == nullptr) {
        ShellLog::LogWarning(LogSource::IAP,
                             "Can't consume " + productId + ": the store does not know it.");
        return std::nullopt;
    }
    // Only the two non-subscription types pass; a subscription ends here with a warning and no
    // product.
    if (product->definition.type != Platform::ProductType::Consumable &&
        product->definition.type != Platform::ProductType::NonConsumable) {
        ShellLog::LogWarning(
            LogSource::IAP,
            "Can't consume " + productId + ": product is not from type Consumable/NonConsumable.");
        return std::nullopt;
    }
    ShellLog::Log(LogSource::IAP,
                  "Consuming " + productId + "/" + product->metadata.localizedTitle);
    // Returned as a copy inside the optional, so the caller's product does not depend on the local
    // list, which ends with this call.
    return *product;
}

}  // namespace Vorlin::Services::Monetization::IAP
