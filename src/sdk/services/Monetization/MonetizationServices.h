#pragma once
// The advertising service and the purchase flow as the monetization front sees them.
//
// The front talks to the services only through IMonetizationAds and IMonetizationPurchases. It
// makes them through MonetizationServices: the advertising service (Ads::AdsManager) and the
// purchase flow (IAP::IAPManager) unless a factory set with SetAdsFactory / SetPurchasesFactory
// says otherwise (tests, development runs). A factory that makes nothing leaves the front's
// container for that service empty: its stage of the start-up fails and the front then refuses
// that service's operations.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Signal.h"
#include "platform/promise/Promise.h"
#include "sdk/services/Monetization/IAPConfig.h"

namespace Vorlin::Services::Monetization {

// The advertising events, with an error text where they carry one (empty means success) or the
// location of a granted reward.
using AdsTextEvent = Engine::Signal<const std::string&>;
using AdsEvent = Engine::Signal<>;

// The ten advertising events, raised by the advertising service and again by the front.
struct AdsEventSet {
    AdsTextEvent InterstitialLoaded;
    AdsEvent InterstitialStarted;
    AdsTextEvent InterstitialClosed;
    AdsTextEvent RewardedLoaded;
    AdsEvent RewardedStarted;
    AdsTextEvent RewardedClosed;
    AdsTextEvent RewardedRewarded;
    AdsTextEvent BannerLoaded;
    AdsEvent BannerShown;
    AdsTextEvent BannerHidden;

    // Passes each event on to the event of the same name of target (banner, interstitial, then
    // rewarded); the connections end the relay when they go.
    void RelayTo(AdsEventSet& target, std::vector<Engine::Connection>& connections);
};

class IMonetizationAds : public AdsEventSet {
  public:
    static constexpr const char* FullTypeName = "Vorlin.Services.Monetization.Ads.AdsManager";

    IMonetizationAds() = default;
    IMonetizationAds(const IMonetizationAds&) = delete;
    IMonetizationAds& operator=(const IMonetizationAds&) = delete;
    virtual ~IMonetizationAds() = default;

    // Every call returns the first start's promise.
    [[nodiscard]] virtual Platform::Promise<void> Init() = 0;
    [[nodiscard]] virtual bool IsRewardedReady() = 0;
    [[nodiscard]] virtual bool IsInterstitialReady() = 0;
    [[nodiscard]] virtual bool IsDisplayingBanner() = 0;
    [[nodiscard]] virtual Platform::Promise<bool> DisplayInterstitial(const std::string& location,
                                                                      bool conditionalDisplay,
                                                                      bool loadingScreen) = 0;
    [[nodiscard]] virtual Platform::Promise<bool> DisplayRewarded(
        const std::string& location, std::function<void()> rewardCallback, bool loadingScreen) = 0;
    [[nodiscard]] virtual Platform::Promise<bool> DisplayBanner() = 0;
    // remember: keep in mind that a banner was showing, for ReDisplayBanner.
    virtual void HideBanner(bool remember) = 0;
    [[nodiscard]] virtual Platform::Promise<bool> ReDisplayBanner() = 0;
    // The interstitial pacing test.
    [[nodiscard]] virtual bool IsConditionalDisplay() = 0;
};

class IMonetizationPurchases {
  public:
    static constexpr const char* FullTypeName = "Vorlin.Services.Monetization.IAP.IAPManager";

    IMonetizationPurchases() = default;
    IMonetizationPurchases(const IMonetizationPurchases&) = delete;
    IMonetizationPurchases& operator=(const IMonetizationPurchases&) = delete;
    virtual ~IMonetizationPurchases() = default;

    [[nodiscard]] virtual Platform::Promise<void> Init() = 0;
    [[nodiscard]] virtual Platform::Promise<bool> BuyInApp(const std::string& name) = 0;
    [[nodiscard]] virtual Platform::Promise<bool> BuyNoAds() = 0;
    [[nodiscard]] virtual bool ConsumeProduct(const std::string& name) = 0;
    [[nodiscard]] virtual bool ConsumeNoAds() = 0;
    [[nodiscard]] virtual bool HasBought(const std::string& name) = 0;
    [[nodiscard]] virtual bool HasNoAds() = 0;
    [[nodiscard]] virtual Platform::Promise<std::vector<IAPProduct>> RestorePurchases() = 0;
};

class MonetizationServices {
  public:
    using AdsFactory = std::function<std::unique_ptr<IMonetizationAds>()>;
    using PurchasesFactory = std::function<std::unique_ptr<IMonetizationPurchases>()>;

    // Used once, when the front is made; an empty factory removes the one set.
    static void SetAdsFactory(AdsFactory factory);
    static void SetPurchasesFactory(PurchasesFactory factory);

    // A new service from the factory set, else the built-in one; null when the factory makes none.
    [[nodiscard]] static std::unique_ptr<IMonetizationAds> MakeAds();
    [[nodiscard]] static std::unique_ptr<IMonetizationPurchases> MakePurchases();

    // Forgets both factories. For tests; part of the process-wide reset.
    static void Reset();
};

}  // namespace Vorlin::Services::Monetization
