#pragma once
// IronSourceProvider: the ad provider used on devices, over the platform's ad-mediation network
// (Platform::Vendors::AdNetwork()). Init starts the network with the Android application key of
// the settings and raises ProviderInitialized(true) at once, without waiting for the network;
// without a key it raises ProviderInitialized(false) and leaves the network alone; every load
// then fails in the next frame with NotStartedText, so the mechanisms' retries run out and a
// start-up that waits for its preloads still settles.
//
// Every rewarded close carries the error text "NO REWARD. USE CALLBACK": a rewarded display
// therefore ends false even when the reward was granted, and only RewardedRewarded tells that
// it was. Rewarded videos load by themselves: LoadRewarded answers at once when one is
// available and otherwise waits for the network's availability report. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LifetimeToken.h"
#include "platform/engine/Signal.h"
#include "sdk/services/Monetization/Ads/Provider/IAdsProvider.h"

namespace Vorlin::Services::Monetization::Ads::Provider {

class IronSourceProvider final : public IAdsProvider {
  public:
    static constexpr const char* TypeName = "IronSourceProvider";
    static constexpr const char* RewardedCloseText = "NO REWARD. USE CALLBACK";
    static constexpr const char* NoRewardedText = "NO REWARDED FETCHED";
    static constexpr const char* NotStartedText = "NO IRONSOURCE APPLICATION KEY";
    // The scene object that stands for the network's event receiver.
    static constexpr const char* EventsObjectName = "IronSourceEvents";

    IronSourceProvider() = default;
    ~IronSourceProvider() override;

    [[nodiscard]] std::string Name() const override { return "IRONSOURCE"; }
    [[nodiscard]] bool IsReady() const override { return IsReady_; }
    void Init(AdsManager& managerInstance) override;
    void SetUserConsent(bool consent) override;
    void LoadInterstitial() override;
    void LoadRewarded() override;
    void LoadBanner() override;
    void DisplayInterstitial() override;
    void DisplayRewarded() override;
    void DisplayBanner() override;
    void HideBanner() override;

    // Whether the rewarded video last shown granted its reward.
    [[nodiscard]] bool WasRewarded() const { return _wasRewarded; }

  private:
    void Subscribe();
    // Without a started network: raises the load's failure in the next frame.
    void FailLoad(AdsTextEvent IAdsProvider::*loaded);

    bool started_ = false;
    // Lets a failure posted for the next frame tell that the provider has gone.
    Engine::LifetimeToken lifetime_;
    bool IsReady_ = false;
    bool _wasRewarded = false;
    std::vector<Engine::Connection> connections_;
};

}  // namespace Vorlin::Services::Monetization::Ads::Provider
