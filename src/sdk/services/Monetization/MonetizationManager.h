#pragma once
// MonetizationManager: the one door to advertising, purchases and privacy consent. It holds the
// three services in containers that record whether each initialised, starts them in a fixed
// order, refuses the calls of a service that is not ready, and re-raises the advertising events.
//
//   MonetizationManager::Instance().Init();                    // once, at start-up
//   if (MonetizationManager::Instance().IsCorrectlyInit()) ...  // polled
//   MonetizationManager::Instance().DisplayRewarded("shop", [] { Grant(); }, true);
//
// Start-up: the purchase start is begun at once; then consent (which, on a first run in Europe,
// waits for the player to close the consent pop-up); then analytics and the advertising start;
// then the advertising events are bound; last the purchase start is awaited. A failing stage
// marks its container failed and the chain goes on.
//
// A refused call that returns a promise rejects with the service's full type name followed by
// "Not initialized" (not started yet) or "Didn't initialized correctly" (failed); the others
// write that message as an error and return false. The advertising and purchase services come
// through MonetizationServices (see there). Main thread only.
//
// The consent container holds the consent singleton without owning it (destroying the front never
// touches it): after GDPRManager::Reset, reset the front too before using it again
// (Tools::ResetServiceState resets both).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/LifetimeToken.h"
#include "platform/engine/Signal.h"
#include "platform/promise/Promise.h"
#include "sdk/services/GDPR/GDPRManager.h"
#include "sdk/services/Monetization/IAPConfig.h"
#include "sdk/services/Monetization/MonetizationServices.h"
#include "sdk/services/Monetization/ServiceContainer.h"
#include "sdk/services/SharedEnums.h"
#include "sdk/toolkit/Services/Singleton.h"

namespace Vorlin::Services::Monetization {

// Its advertising events (AdsEventSet) are raised after the advertising service's own handlers.
class MonetizationManager final : public Tools::Singleton<MonetizationManager>, public AdsEventSet {
  public:
    using GDPRManager = ExternalServices::GDPR::GDPRManager;
    using AD_TYPE = AdType::AD_TYPE;

    static constexpr const char* GDPRFullTypeName =
        "Vorlin.Services.ExternalServices.GDPR.GDPRManager";
    static constexpr const char* NotInitialized = "Not initialized";
    static constexpr const char* InitFailed = "Didn't initialized correctly";

    MonetizationManager(const MonetizationManager&) = delete;
    MonetizationManager& operator=(const MonetizationManager&) = delete;
    ~MonetizationManager();

    // Runs the start-up chain; resolves with IsCorrectlyInit once every stage has had its turn.
    // Never rejects. A later call runs the stages again; states already set stay.
    [[nodiscard]] Platform::Promise<bool> Init();

    // Advertising and consent both initialised.
    [[nodiscard]] bool IsCorrectlyInit() const;
    [[nodiscard]] bool IAPCorrectlyInit() const;

    // False unless advertising initialised.
    [[nodiscard]] bool IsRewardedReady();
    [[nodiscard]] bool IsInterstitialReady();
    [[nodiscard]] bool IsDisplayingBanner();

    [[nodiscard]] Platform::Promise<bool> DisplayInterstitial(const std::string& location,
                                                              bool conditionalDisplay,
                                                              bool loadingScreen);
    [[nodiscard]] Platform::Promise<bool> DisplayRewarded(const std::string& location,
                                                          std::function<void()> rewardCallback,
                                                          bool loadingScreen);
    [[nodiscard]] Platform::Promise<bool> DisplayBanner();
    void HideBanner();
    [[nodiscard]] Platform::Promise<bool> ReDisplayBanner();
    [[nodiscard]] bool IsConditionalDisplay();

    [[nodiscard]] Platform::Promise<bool> BuyInApp(const std::string& name);
    [[nodiscard]] Platform::Promise<bool> BuyNoAds();
    [[nodiscard]] Platform::Promise<bool> ConsumeInApp(const std::string& name);
    [[nodiscard]] Platform::Promise<bool> ConsumeNoAds();
    [[nodiscard]] bool HasBought(const std::string& name);
    [[nodiscard]] bool HasNoAds();
    [[nodiscard]] Platform::Promise<std::vector<IAPProduct>> RestorePurchase();

    // The consent pop-up on its consent choices.
    void DisplayGDPR(const std::string& location);

    // The guard message for a container: none when its state is neither 0 nor -1.
    template <class T>
    [[nodiscard]] static std::optional<std::string> CheckService(
        const ServiceContainer<T>& container, const char* fullTypeName) {
        if (container.CorrectlyInit == 0) {
            return std::string(fullTypeName) + NotInitialized;
        }
        if (container.CorrectlyInit == -1) {
            return std::string(fullTypeName) + InitFailed;
        }
        return std::nullopt;
    }

    // The containers' states, for tooling and tests.
    [[nodiscard]] int AdsState() const { return _adsContainer.CorrectlyInit; }
    [[nodiscard]] int IAPState() const { return _iapContainer.CorrectlyInit; }
    [[nodiscard]] int GDPRState() const { return _gdprContainer.CorrectlyInit; }

  private:
    friend class Tools::Singleton<MonetizationManager>;
    MonetizationManager();

    void SetUpAdsEvents();

    // Made in this order: the purchase flow first, then advertising, then consent.
    ServiceContainer<IMonetizationPurchases> _iapContainer;
    ServiceContainer<IMonetizationAds> _adsContainer;
    ServiceContainer<GDPRManager> _gdprContainer;
    std::vector<Engine::Connection> adsConnections_;
    // Lets a start-up stage that settles after the instance has gone tell that it has.
    Engine::LifetimeToken lifetime_;
};

}  // namespace Vorlin::Services::Monetization
