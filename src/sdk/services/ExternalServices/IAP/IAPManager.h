#pragma once
// ExternalServices::IAP::IAPManager: the store purchase service. It buys one store product by its
// store id and answers each purchase with one promise; the shop's real-money buys and the paid
// restore of the daily streak go through it. It is the store's listener itself.
//
//   ExternalServices::IAP::IAPManager::Init(products);   // once, with the products to sell
//   auto* iap = ExternalServices::IAP::IAPManager::Instance();
//   iap->BuyProductID("com.dunmere.gems").Then([](Platform::PurchaseProcessingResult) { ... });
//
// Until Init has brought the store up, every operation answers as "not initialised"
// (BuyProductID rejects with "BuyProductID FAIL. Not initialized."). A buy of a product whose
// earlier buy still waits for the store gets that same promise. Each completed purchase is
// posted under ProductPurchasedNotification (each failed one under
// ProductPurchaseFailNotification) to the listener center's default pool, as the store's
// Platform::Product. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Signal.h"
#include "platform/promise/Promise.h"
#include "platform/vendors/StorePurchasing.h"
#include "sdk/services/Monetization/IAPConfig.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::ExternalServices::IAP {

using IAPProduct = Monetization::IAPProduct;

class IAPManager : public Platform::StoreListener {
  public:
    // Keys of the default listener pool under which purchases are posted.
    static constexpr const char* ProductPurchasedNotification = "ProductPurchasedNotification";
    static constexpr const char* ProductPurchaseFailNotification =
        "ProductPurchaseFailNotification";

    IAPManager();
    IAPManager(const IAPManager&) = delete;
    IAPManager& operator=(const IAPManager&) = delete;
    ~IAPManager() override;

    // The service; made on first access while the application plays, else null.
    [[nodiscard]] static IAPManager* Instance();
    // Forgets the service and the store's references. For tests; part of the process-wide reset.
    static void Reset();

    // Brings the store up with these products, on the service (made when needed). Resolves with
    // the store configuration once the store has initialised; rejects with
    // "OnInitializeFailed InitializationFailureReason:" + the reason. Already initialised: the
    // configuration at once; while an initialisation runs, its promise.
    [[nodiscard]] static Platform::Promise<Platform::ConfigurationBuilder> Init(
        const std::vector<IAPProduct>& iapProducts);
    // Registers the products and starts the store's initialisation; nothing once initialised.
    void InitializePurchasing(const std::vector<IAPProduct>& products);

    // The store's controller and extension provider are both there (process-wide).
    [[nodiscard]] bool IsInitialized() const;
    // Settles with the store's processing result; rejects with the failure's text.
    [[nodiscard]] Platform::Promise<Platform::PurchaseProcessingResult> BuyProductID(
        const std::string& productId);
    // Finishes the product's transaction with the store; false when not initialised, unknown, or
    // a subscription.
    [[nodiscard]] bool ConsumeProductID(const std::string& productId);
    // Always rejected: the store does not restore.
    [[nodiscard]] Platform::Promise<bool> RestorePurchases();
    // {"title", "description", "localizedPrice", "localizedPriceString", "isoCurrencyCode"};
    // null when not initialised (with a warning) or for an unknown product.
    [[nodiscard]] Libs::JSON::JSONObjectRef GetLocalizedInfos(const std::string& productId);

    // A purchase to analytics: without a transaction id, respectively without a signature.
    static void CompletedAndroidPurchase(const std::string& productId,
                                         const std::string& currencyCode, int quantity,
                                         double unitPrice, const std::string& receipt,
                                         const std::string& signature);
    static void CompletedIosPurchase(const std::string& productId, const std::string& currencyCode,
                                     int quantity, double unitPrice,
                                     const std::string& transactionId, const std::string& receipt);

    [[nodiscard]] const Platform::ConfigurationBuilder& builder() const { return _builder; }

    // Raised with the product id of every purchase the store completes with a receipt.
    Engine::Signal<const std::string&> purchasedCompleted;

    // --- store listener ---
    void OnInitializeFailed(Platform::InitializationFailureReason reason) override;
    [[nodiscard]] Platform::PurchaseProcessingResult ProcessPurchase(
        const Platform::PurchaseEventArgs& purchase) override;
    void OnPurchaseFailed(const Platform::Product& product,
                          Platform::PurchaseFailureReason reason) override;
    void OnInitialized(std::shared_ptr<Platform::StoreController> controller,
                       std::shared_ptr<Platform::StoreExtensionProvider> extensions) override;

  private:
    class Relay;

    // The pending buy of the product, when there is one.
    [[nodiscard]] Platform::Promise<Platform::PurchaseProcessingResult>* PendingBuy(
        const std::string& productId);

    // The purchases in progress, by product id.
    std::map<std::string, Platform::Promise<Platform::PurchaseProcessingResult>> completePrm;
    std::optional<Platform::Promise<Platform::ConfigurationBuilder>> initPrm;
    Platform::ConfigurationBuilder _builder;
    // What the store holds (weakly) as its listener; it forwards to this service while it lives.
    std::shared_ptr<Relay> relay_;
};

}  // namespace Vorlin::Services::ExternalServices::IAP
