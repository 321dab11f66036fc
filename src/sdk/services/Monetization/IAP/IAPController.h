#pragma once
// IAPController: the purchase controller over the platform's store (Platform::Vendors::Store()).
// It registers the products with the store, starts purchases, and turns the store's callbacks
// into the controller events of InterfaceIAPController.
//
// A purchase the store delivers is answered Complete only once every PurchaseCompleted listener
// has returned: the reward is granted and saved by then. When a listener throws (the purchase
// could not be saved), or the purchase has no receipt, it is answered Pending: the store keeps
// it and delivers it again after the next initialisation, in this run or the next. A consumable
// consumed while its purchase is being processed is finished by that Complete answer, so that
// nothing is finished before it is saved. Its transaction is reported to analytics once
// processing has succeeded.
//
// Made with std::make_shared (the store holds it as a weak listener). Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vendors/StorePurchasing.h"
#include "sdk/services/Monetization/IAP/InterfaceIAPController.h"

namespace Vorlin::Services::Monetization::IAP {

using InterfaceIAPController =
    Shell::VorlinSDK::Services::Monetization::IAP::InterfaceIAPController;

// The store's product type of a configuration type: CONSOMABLE consumable, NON_CONSOMABLE
// non-consumable, both subscription kinds subscription, anything else non-consumable.
[[nodiscard]] Platform::ProductType Convert(IAPConfigType type);
// Adds the product to the store configuration: a subscription with its Apple and Google ids (an
// empty one lets that store use the bundle id), a consumable, or else a non-consumable.
Platform::ConfigurationBuilder& AddToBuilder(const IAPProduct& product,
                                             Platform::ConfigurationBuilder& builder);

class IAPController final : public InterfaceIAPController,
                            public Platform::StoreListener,
                            public std::enable_shared_from_this<IAPController> {
  public:
    IAPController() = default;

    // --- store listener ---
    void OnInitializeFailed(Platform::InitializationFailureReason reason) override;
    [[nodiscard]] Platform::PurchaseProcessingResult ProcessPurchase(
        const Platform::PurchaseEventArgs& purchase) override;
    void OnPurchaseFailed(const Platform::Product& product,
                          Platform::PurchaseFailureReason reason) override;
    void OnInitialized(std::shared_ptr<Platform::StoreController> controller,
                       std::shared_ptr<Platform::StoreExtensionProvider> extensions) override;

    // --- controller ---
    // Nothing once the store has initialised; otherwise registers the products and starts the
    // store's initialisation.
    void InitializePurchasing(const std::vector<IAPProduct>& iapProducts) override;
    void BuyProductID(const std::string& productId) override;
    // False when not initialised or for a subscription (with a warning).
    [[nodiscard]] bool ConsumeProductID(const std::string& productId) override;
    // The store does not support it: StartRestoring(false, reason) at once.
    void RestorePurchases() override;
    [[nodiscard]] bool IsInitialized() const override;
    // {"title", "description", "localizedPrice", "localizedPriceString", "isoCurrencyCode"}.
    [[nodiscard]] Libs::JSON::JSONObjectRef GetLocalizedInfos(
        const std::string& productId) override;

    // A purchase to analytics: without a transaction id, respectively without a signature.
    static void CompletedAndroidPurchase(const std::string& productId,
                                         const std::string& currencyCode, int quantity,
                                         double unitPrice, const std::string& receipt,
                                         const std::string& signature);
    static void CompletedIosPurchase(const std::string& productId, const std::string& currencyCode,
                                     int quantity, double unitPrice,
                                     const std::string& transactionId, const std::string& receipt);

    [[nodiscard]] const std::shared_ptr<Platform::StoreController>& StoreController() const {
        return _storeController;
    }
    [[nodiscard]] const std::shared_ptr<Platform::StoreExtensionProvider>& StoreExtensionProvider()
        const {
        return _storeExtensionProvider;
    }
    [[nodiscard]] const Platform::ConfigurationBuilder& builder() const { return _builder; }

  private:
    std::shared_ptr<Platform::StoreController> _storeController;
    std::shared_ptr<Platform::StoreExtensionProvider> _storeExtensionProvider;
    Platform::ConfigurationBuilder _builder;
    // The product whose purchase is being processed, while its listeners run.
    std::optional<std::string> processing_;
};

}  // namespace Vorlin::Services::Monetization::IAP
