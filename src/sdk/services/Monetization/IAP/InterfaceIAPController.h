#pragma once
// InterfaceIAPController: what the purchase manager asks of a purchase controller, and the six
// events through which the controller answers. IAPDelegate names the events' callback types.
//
//   controller->PurchaseCompleted.Connect([](const std::string& productId) { ... });
//   controller->InitializePurchasing(products);
//   controller->BuyProductID("com.dunmere.gems");   // answered later through the events
//
// Product ids are always store product ids (IAPProduct::GetBundleId), never configuration
// names. A listener of PurchaseCompleted that throws tells the controller that the purchase
// could not be granted and saved: the controller then leaves it pending with the store. Main
// thread only.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Signal.h"
#include "platform/vendors/StorePurchasing.h"
#include "sdk/services/Monetization/IAPConfig.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Shell::VorlinSDK::Services::Monetization::IAP {

namespace Model {
using IAPProduct = Vorlin::Services::Monetization::IAPProduct;
}  // namespace Model

using InitializationFailureReason = Platform::InitializationFailureReason;

// The callback types of a controller's events.
struct IAPDelegate {
    using ControllerInitialized = std::function<void()>;
    using ControllerInitializedFailed = std::function<void(InitializationFailureReason reason)>;
    // e: why the restore could not start (null when nobody said).
    using StartRestoring = std::function<void(bool success, std::exception_ptr e)>;
    using EndRestoring = std::function<void(bool success)>;
    using PurchaseFailed =
        std::function<void(const std::string& productId, const std::string& reason)>;
    using PurchaseCompleted = std::function<void(const std::string& productId)>;
};

class InterfaceIAPController {
  public:
    InterfaceIAPController() = default;
    InterfaceIAPController(const InterfaceIAPController&) = delete;
    InterfaceIAPController& operator=(const InterfaceIAPController&) = delete;
    virtual ~InterfaceIAPController() = default;

    Engine::Signal<> ControllerInitialized;
    Engine::Signal<InitializationFailureReason> ControllerInitializedFailed;
    Engine::Signal<bool> EndRestoring;
    Engine::Signal<bool, std::exception_ptr> StartRestoring;
    Engine::Signal<const std::string&> PurchaseCompleted;
    Engine::Signal<const std::string&, const std::string&> PurchaseFailed;

    virtual void InitializePurchasing(const std::vector<Model::IAPProduct>& iapProducts) = 0;
    virtual void BuyProductID(const std::string& productId) = 0;
    [[nodiscard]] virtual bool ConsumeProductID(const std::string& productId) = 0;
    virtual void RestorePurchases() = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // The store's texts and price of the product; null when it is unknown.
    [[nodiscard]] virtual Vorlin::Libs::JSON::JSONObjectRef GetLocalizedInfos(
        const std::string& productId) = 0;
};

}  // namespace Shell::VorlinSDK::Services::Monetization::IAP
