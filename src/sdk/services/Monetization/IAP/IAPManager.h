#pragma once
// IAPManager: the purchase flow behind the monetization front. It sells the products of the
// monetization settings' purchase record by configuration name (the no-ads product as "NoAds"),
// keeps one pending buy per name, remembers on the device which names were bought, consumes
// consumables once bought, and offers a restore.
//
//   MonetizationServices::SetPurchasesFactory([] { return std::make_unique<IAPManager>(); });
//   MonetizationManager::Instance().BuyInApp("gems").Then([](bool bought) { ... });
//   if (IAPManager::Instance()->HasNoAds()) ...
//
// The bought flags live in the persistent cache under "IAP_CACHE_KEY" (no expiry, kept on
// logout) and are committed to saved settings at every change. A purchase the store delivers
// counts as processed only once its flag is committed; otherwise the store keeps it and delivers
// it again on the next start (see IAPController).
//
// A purchase the store delivers while no buy of its name waits (paid in an earlier run that ended
// before the game took it, and delivered again when the store initialises) resolves no buyer; the
// replayed-purchase hook is told of it by configuration name before the purchase is committed and
// answered, so that what the hook writes to saved settings is committed with the purchase.
//
// Purchases go through a controller: the store-backed IAPController, or in the engine's editor
// mode (Engine::Application::isEditor) the IAPEditorController, which answers from the settings'
// editor values. Main thread only; the store's answers come as callbacks in later frames.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/LifetimeToken.h"
#include "platform/engine/Signal.h"
#include "platform/promise/Promise.h"
#include "sdk/services/Monetization/IAP/IAPSaves.h"
#include "sdk/services/Monetization/IAP/InterfaceIAPController.h"
#include "sdk/services/Monetization/MonetizationServices.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Monetization::IAP {

using InterfaceIAPController =
    Shell::VorlinSDK::Services::Monetization::IAP::InterfaceIAPController;

class IAPManager final : public IMonetizationPurchases {
  public:
    static constexpr const char* NOADS_NAME = "NoAds";
    static constexpr const char* IAP_CACHE_KEY = "IAP_CACHE_KEY";

    // Loads the bought flags from the cache (none stored: no flag set). Becomes Instance().
    IAPManager();
    ~IAPManager() override;

    // The current manager; made on first access while the application plays, else null when
    // none exists. The monetization front's manager is the current one once made.
    [[nodiscard]] static IAPManager* Instance();
    // Forgets the current manager (and releases the one Instance() made). For tests; part of
    // the process-wide reset (Tools::ResetServiceState).
    static void Reset();

    // Seam for the game, which grants what a replayed purchase bought: called with the
    // configuration name of every purchase delivered while no buy of it waits (restores aside).
    // Process-wide, like the manager; the process-wide reset empties it. Null removes it.
    using ReplayedPurchaseHook = std::function<void(const std::string& name)>;
    static void SetReplayedPurchaseHook(ReplayedPurchaseHook hook);

    // Builds the product table from the settings and starts the controller; resolves when the
    // store has initialised, rejects with "OnControllerInitializedFailed : " + the reason. With
    // no product at all, resolved at once and nothing starts. A later call returns the first
    // call's promise.
    [[nodiscard]] Platform::Promise<void> Init() override;
    // A controller exists and says it has initialised.
    [[nodiscard]] bool IsInitialized() const;

    // True once the store completed the purchase (false for a duplicate transaction); for a
    // consumable, the result of consuming it. Rejects with the store's reason. While a buy of
    // the name is pending, that same promise.
    [[nodiscard]] Platform::Promise<bool> BuyInApp(const std::string& name) override;
    [[nodiscard]] Platform::Promise<bool> BuyNoAds() override;
    // Clears the name's bought flag once the store has consumed the product.
    [[nodiscard]] bool ConsumeProduct(const std::string& name) override;
    [[nodiscard]] bool ConsumeNoAds() override;
    [[nodiscard]] bool HasBought(const std::string& name) override;
    [[nodiscard]] bool HasNoAds() override;
    // The products the store gives back; one restore at a time.
    [[nodiscard]] Platform::Promise<std::vector<IAPProduct>> RestorePurchases() override;
    // The store's texts and price of a store product id; null when unknown.
    [[nodiscard]] Libs::JSON::JSONObjectRef GetLocalizedInfos(const std::string& productId);
    // Caches the bought flags and commits them (a failure is logged).
    void SaveData();

    [[nodiscard]] InterfaceIAPController* Controller() const { return _controller.get(); }

  private:
    // Writes the flags to the cache and commits saved settings; false when they are not stored.
    [[nodiscard]] bool StoreSaves();

    [[nodiscard]] const IAPProduct* FindProduct(const std::string& name) const;

    void OnControllerInitialized();
    void OnControllerInitializedFailed(Platform::InitializationFailureReason reason);
    void OnStartRestoring(bool success, const std::exception_ptr& error);
    void OnEndRestoring(bool success);
    void OnPurchaseCompleted(const std::string& productId);
    void OnPurchaseFailed(const std::string& productId, const std::string& reason);

    Libs::JSON::JSONRef<IAPSaves> _iapSaves;
    std::optional<Platform::Promise<void>> _initPromise;
    std::shared_ptr<InterfaceIAPController> _controller;
    // Configuration name -> product, in configuration order.
    std::vector<std::pair<std::string, IAPProduct>> _iapProducts;
    // Configuration name -> the latest buy; no entry until a first buy.
    std::map<std::string, Platform::Promise<bool>> _buyPromises;
    bool _isRestoring = false;
    std::optional<Platform::Promise<std::vector<IAPProduct>>> _restoringPromise;
    std::vector<IAPProduct> _restoredProducts;
    // Lets a continuation that runs after the manager has gone tell that it has.
    Engine::LifetimeToken lifetime_;
    std::vector<Engine::Connection> connections_;
};

}  // namespace Vorlin::Services::Monetization::IAP
