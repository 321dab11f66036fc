#pragma once
// IAdsProvider: one ad network behind a fixed set of operations and events, so that the
// advertising service and its ad-type mechanisms never talk to a network directly.
//
// What every adapter guarantees:
// - Init raises ProviderInitialized exactly once, with the outcome.
// - A load answers with the matching loaded event (empty error on success), possibly inside the
//   call; the network may also raise a loaded event by itself when availability changes.
// - A display raises the started event when the ad shows and the closed event when it ends, with
//   an error text when it failed or ended without success.
// - A rewarded display raises RewardedRewarded (no argument: the service adds the location) when
//   the reward is granted, before or after the close.
// - Every event is raised on the main thread.
#include <map>
#include <string>

#include "platform/engine/Signal.h"
#include "sdk/services/Monetization/Ads/Event/AdsDelegate.h"
#include "sdk/services/SharedEnums.h"

namespace Vorlin::Services::Monetization::Ads {
class AdsManager;
}
namespace Vorlin::Services::Monetization::AdType {
class AdTypeMechanism;
}

namespace Vorlin::Services::Monetization::Ads::Provider {

class IAdsProvider {
  public:
    using AD_TYPE = AdType::AD_TYPE;

    IAdsProvider() = default;
    IAdsProvider(const IAdsProvider&) = delete;
    IAdsProvider& operator=(const IAdsProvider&) = delete;
    virtual ~IAdsProvider() = default;

    Event::AdsDelegate::ProviderInitialized ProviderInitialized;
    Event::AdsDelegate::InterstitialLoaded InterstitialLoaded;
    Event::AdsDelegate::InterstitialStarted InterstitialStarted;
    Event::AdsDelegate::InterstitialClosed InterstitialClosed;
    Event::AdsDelegate::RewardedLoaded RewardedLoaded;
    Event::AdsDelegate::RewardedStarted RewardedStarted;
    Event::AdsDelegate::RewardedClosed RewardedClosed;
    Engine::Signal<> RewardedRewarded;
    Event::AdsDelegate::BannerLoaded BannerLoaded;
    Event::AdsDelegate::BannerShown BannerShown;
    Event::AdsDelegate::BannerHidden BannerHidden;

    [[nodiscard]] virtual std::string Name() const = 0;
    [[nodiscard]] virtual bool IsReady() const = 0;
    virtual void Init(AdsManager& managerInstance) = 0;
    virtual void SetUserConsent(bool consent) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewarded() = 0;
    virtual void LoadBanner() = 0;
    virtual void DisplayInterstitial() = 0;
    virtual void DisplayRewarded() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    // Adds the mechanism under its type unless one of that type is there already. The map does
    // not own the mechanisms; a mechanism takes itself out when it goes.
    void RegisterMechanism(AdType::AdTypeMechanism& mechanism);
    void UnregisterMechanism(const AdType::AdTypeMechanism& mechanism);
    [[nodiscard]] const std::map<AD_TYPE, AdType::AdTypeMechanism*>& Mechanisms() const {
        return _mechanisms;
    }

  private:
    std::map<AD_TYPE, AdType::AdTypeMechanism*> _mechanisms;
};

}  // namespace Vorlin::Services::Monetization::Ads::Provider
