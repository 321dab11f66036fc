#pragma once
// ExternalServices::IAP::IAPManager: the store purchase service. It buys one store product by its
// store id and answers each purchase with one promise; the shop's real-money buys and the paid
// restore of the daily streak go through it.
//
//   auto* iap = ExternalServices::IAP::IAPManager::Instance();
//   iap->BuyProductID("com.dunmere.gems").Then([](Platform::PurchaseProcessingResult) { ... });
//
// Until Init has run, every operation answers as "not initialised" (BuyProductID rejects with
// "BuyProductID FAIL. Not initialized."). Main thread only.
#include <string>

#include "platform/promise/Promise.h"
#include "platform/vendors/StorePurchasing.h"

namespace Vorlin::Services::ExternalServices::IAP {

class IAPManager {
  public:
    // Keys of the default listener pool under which purchases are posted.
    static constexpr const char* ProductPurchasedNotification = "ProductPurchasedNotification";
    static constexpr const char* ProductPurchaseFailNotification =
        "ProductPurchaseFailNotification";

    IAPManager();
    IAPManager(const IAPManager&) = delete;
    IAPManager& operator=(const IAPManager&) = delete;
    virtual ~IAPManager();

    // The service; made on first access while the application plays, else null.
    [[nodiscard]] static IAPManager* Instance();
    // Forgets the service. For tests; part of the process-wide reset.
    static void Reset();

    [[nodiscard]] bool IsInitialized() const;
    // Settles with the store's processing result; rejects with the failure's text.
    [[nodiscard]] Platform::Promise<Platform::PurchaseProcessingResult> BuyProductID(
        const std::string& productId);
    [[nodiscard]] bool ConsumeProductID(const std::string& productId);
};

}  // namespace Vorlin::Services::ExternalServices::IAP
