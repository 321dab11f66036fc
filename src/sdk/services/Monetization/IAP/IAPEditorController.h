#pragma once
// IAPEditorController: the purchase controller of the editor mode (Engine::Application::isEditor),
// where no store exists. It answers initialisation, purchases and restores after the delays of
// the monetization settings' editor values (IAPEditorConfig, copied at construction; seconds of
// scaled game time), succeeding or failing as they say. Nothing reaches a store or analytics, and
// a restore delivers no product.
//
//   auto controller = std::make_shared<IAPEditorController>(config.EditorConfig());
//   controller->InitializePurchasing(products);   // ControllerInitialized after purchaseInitTime
//
// Main thread only; answers run on the main-thread executor (a delay of 0 answers at once).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/LifetimeToken.h"
#include "sdk/services/Monetization/IAP/InterfaceIAPController.h"

namespace Shell::VorlinSDK::Services::Monetization::IAP {

class IAPEditorController final : public InterfaceIAPController {
  public:
    static constexpr const char* NotInitialized = "IAP Controller not Initialized";
    static constexpr const char* PurchasesFailReason = "PurchaseFailed : see MonetizationConfig";

    explicit IAPEditorController(Vorlin::Services::Monetization::IAPEditorConfig config);

    // Nothing once initialised; else, after purchaseInitTime: ControllerInitializedFailed
    // (PurchasingUnavailable) with purchaseInitFail, otherwise initialised, then
    // ControllerInitialized (so that its handlers can buy at once).
    void InitializePurchasing(const std::vector<Model::IAPProduct>& iapProducts) override;
    // Not initialised: PurchaseFailed(id, "IAP Controller not Initialized") at once. Else, after
    // purchaseResponseTime, PurchaseFailed(id, "PurchaseFailed : see MonetizationConfig") with
    // purchasesFail, otherwise PurchaseCompleted(id).
    void BuyProductID(const std::string& productId) override;
    // True once initialised: there is nothing to finish.
    [[nodiscard]] bool ConsumeProductID(const std::string& productId) override;
    // Not initialised: StartRestoring(false, "IAP Controller not Initialized"). Else
    // StartRestoring(true) at once and EndRestoring(!restoreFail) after restoreTime.
    void RestorePurchases() override;
    [[nodiscard]] bool IsInitialized() const override { return _isInitialized; }
    // The same made-up texts for every id, priced 2 US dollars.
    [[nodiscard]] Vorlin::Libs::JSON::JSONObjectRef GetLocalizedInfos(
        const std::string& productId) override;

    [[nodiscard]] const std::vector<Model::IAPProduct>& Products() const { return _iapProducts; }

  private:
    // Runs the action after the delay, unless the controller has gone by then.
    void After(std::int32_t seconds, std::function<void()> action);

    Vorlin::Services::Monetization::IAPEditorConfig _config;
    bool _isInitialized = false;
    bool initializing_ = false;
    std::vector<Model::IAPProduct> _iapProducts;
    Engine::LifetimeToken lifetime_;
};

}  // namespace Shell::VorlinSDK::Services::Monetization::IAP
