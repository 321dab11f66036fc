#pragma once
// AdsManager: the advertising service behind the monetization front. It chooses the provider
// adapter, starts it with the player's advertising consent, runs one ad-type mechanism each for
// rewarded ads, interstitials and banners, preloads, paces interstitials, keeps the reward action
// of each rewarded placement and runs it when the network grants the reward, keeps the banner
// state, and re-raises the provider's events (AdsEventSet) with a log line each.
//
//   MonetizationServices::SetAdsFactory([] { return std::make_unique<AdsManager>(); });
//   ads.DisplayRewarded("Upgrade Speed", [] { GrantSpeed(); }, true);   // the action = the grant
//
// Provider choice: the candidates are the network kinds built into the program
// (BuiltInProviders(): the ironSource adapter); the simulated adapter is never among them. A
// development run or a test passes its own list (EditorProviderKind() for the simulated one).
// With no candidate Init throws "YOU HAVE NO PROVIDER BRIDGE IMPORTED"; with several the first
// is used, after a warning.
//
// A reward action runs once, from the reward of the ad displayed for its location. A rewarded
// call made while another rewarded display is in progress shares that display's result; the
// reward of the ad on show stays with the location it was shown for. Display calls wait for the
// provider's start-up. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LifetimeToken.h"
#include "platform/engine/Signal.h"
#include "platform/promise/Promise.h"
#include "sdk/services/Monetization/Ads/AdType/AdTypeMechanism.h"
#include "sdk/services/Monetization/Ads/Provider/IAdsProvider.h"
#include "sdk/services/Monetization/MonetizationServices.h"
#include "sdk/services/SharedEnums.h"

namespace Vorlin::Services::Monetization::Ads {

// A provider kind the service can choose: its type name and how to make one.
struct AdsProviderKind {
    std::string typeName;
    std::function<std::unique_ptr<Provider::IAdsProvider>()> make;
};

class AdsManager final : public IMonetizationAds {
  public:
    using AD_TYPE = AdType::AD_TYPE;
    using AdTypeMechanism = AdType::AdTypeMechanism;

    static constexpr const char* NoProviderMessage = "YOU HAVE NO PROVIDER BRIDGE IMPORTED";
    static constexpr const char* SeveralProvidersMessage =
        "YOU HAVE MORE THAN ONE PROVIDER BRIDGE. Please be sure to clean you project. On device, "
        "the provider that will be used is : ";

    [[nodiscard]] static std::vector<AdsProviderKind> BuiltInProviders();
    [[nodiscard]] static AdsProviderKind EditorProviderKind();

    AdsManager();
    explicit AdsManager(std::vector<AdsProviderKind> providerKinds);
    ~AdsManager() override;

    // Resolves once the provider has started and the preloads it waits for have settled, in
    // every case; throws when there is no provider. Every later call gives the first promise.
    [[nodiscard]] Platform::Promise<void> Init() override;
    [[nodiscard]] bool IsRewardedReady() override;
    [[nodiscard]] bool IsInterstitialReady() override;
    [[nodiscard]] bool IsDisplayingBanner() override { return _displayingBanner; }
    [[nodiscard]] Platform::Promise<bool> DisplayInterstitial(const std::string& location,
                                                              bool conditionalDisplay,
                                                              bool loadingScreen) override;
    [[nodiscard]] Platform::Promise<bool> DisplayRewarded(const std::string& location,
                                                          std::function<void()> rewardedCallback,
                                                          bool loadingScreen) override;
    [[nodiscard]] Platform::Promise<bool> DisplayBanner() override;
    void HideBanner(bool saveIfWasDisplaying) override;
    [[nodiscard]] Platform::Promise<bool> ReDisplayBanner() override;
    // At least MinimumTime seconds of play since the pacing was last reset.
    [[nodiscard]] bool IsConditionalDisplay() override;
    // Resets the pacing to now.
    void ResetCounter();

    // --- for tooling and tests ---
    [[nodiscard]] Provider::IAdsProvider* AdsProvider() const { return _adsProvider.get(); }
    // Null before Init.
    [[nodiscard]] AdTypeMechanism* Mechanism(AD_TYPE type) const;
    [[nodiscard]] float LastTimeAdsSeen() const { return lastTimeAdsSeen; }
    [[nodiscard]] bool WasDisplayingBanner() const { return _wasDisplayingBanner; }
    // Whether a reward action is kept for the location.
    [[nodiscard]] bool HasRewardAction(const std::string& location) const {
        return _rewardedCallback.contains(location);
    }

  private:
    void DefineProvider();
    void BindToProviderEvents();
    [[nodiscard]] Platform::Promise<void> Preload();
    void LogMessage(const std::string& event, const std::string& message) const;
    void OnRewarded(const std::string& location);
    void SetBackground(bool status);

    std::unique_ptr<Provider::IAdsProvider> _adsProvider;
    std::map<AD_TYPE, std::unique_ptr<AdTypeMechanism>> providerMechanisms;
    bool _displayingBanner = false;
    bool _wasDisplayingBanner = false;
    std::string _lastLocationRewarded;
    std::map<std::string, std::function<void()>> _rewardedCallback;
    Platform::Promise<void> _adsInitPromise;
    bool _wasClosed = false;
    bool _wasRewarded = false;
    float lastTimeAdsSeen = 0.0f;

    std::vector<AdsProviderKind> providerKinds_;
    bool initStarted_ = false;
    Platform::Promise<void> initResult_;
    std::vector<Engine::Connection> connections_;
    Engine::LifetimeToken lifetime_;
};

}  // namespace Vorlin::Services::Monetization::Ads
