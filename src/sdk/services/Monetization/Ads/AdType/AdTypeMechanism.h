#pragma once
// AdTypeMechanism: the life of one kind of advertisement over one provider adapter: loading with
// retries, the optional loading screen with its real-time limit, stopping and restoring game time
// around a display, the display result, closing, and the advertising analytics of each step.
//
//   AdTypeMechanism rewarded(AD_TYPE::REWARDED, provider);
//   rewarded.LoadAd();                                  // preload
//   rewarded.DisplayAd("Upgrade Speed", true).Then([](bool closedWithoutError) { ... });
//
// Loads: a failed load is retried after 0.5, 1, 2 and 4 s of game time, then the run ends until
// the next LoadAd. Retries are not reported to the caller of the load: a later success only marks
// the ad ready.
//
// Displays resolve true only when an ad was shown and closed without an error text, false for
// every other outcome, and never reject. With no ad ready and a loading screen allowed (and a
// loading-screen template in the settings) the display waits at most 2 s of real time behind the
// loading screen, also while game time is stopped; an ad that arrives after the caller was told
// false is kept ready and not shown. When the settings pause the game during ads, the time scale
// is set to 0 while the ad shows and restored when the display ends, whatever its result.
//
// The provider must outlive the mechanism. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/LifetimeToken.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/promise/Promise.h"
#include "sdk/services/Monetization/Ads/Event/AdsDelegate.h"
#include "sdk/services/SharedEnums.h"
#include "sdk/toolkit/Promise/ExponentialBackOff.h"

namespace Vorlin::Services::DevTools {
class Sequence;
}
namespace Vorlin::Services::Monetization::Ads::Provider {
class IAdsProvider;
}

namespace Vorlin::Services::Monetization::AdType {

class AdTypeMechanism {
  public:
    using LoadingDelegate = std::function<void()>;
    using DisplayDelegate = std::function<void()>;
    using CloseDelegate = std::function<void()>;

    // The real-time limit of the loading screen, in seconds.
    static constexpr float LoadingScreenLimit = 2.0f;

    AdTypeMechanism(AD_TYPE type, Ads::Provider::IAdsProvider& provider);
    AdTypeMechanism(const AdTypeMechanism&) = delete;
    AdTypeMechanism& operator=(const AdTypeMechanism&) = delete;
    ~AdTypeMechanism();

    // Raised first on every load result, close and start of this type.
    Ads::Event::AdsDelegate::AdLoaded Loaded;
    Ads::Event::AdsDelegate::AdClosed Closed;
    Ads::Event::AdsDelegate::AdShown Shown;

    [[nodiscard]] bool IsAdReady() const { return _isAdReady; }
    [[nodiscard]] AD_TYPE Type() const { return _selfType; }
    // A display is in progress (loading behind the screen or showing).
    [[nodiscard]] bool IsDisplaying() const { return _displayAd && _displayAd->IsPending(); }
    // The location of the display in progress or last run.
    [[nodiscard]] const std::string& Location() const { return _oldLocation; }
    // The loading screen on show, if any.
    [[nodiscard]] Engine::GameObject* LoadingScreen() const { return _loadingScreenInstance.get(); }

    // True at once when an ad is ready; else the running load, or a new one.
    [[nodiscard]] Platform::Promise<bool> LoadAd();
    // A display in progress is shared: the second caller gets its raw result.
    [[nodiscard]] Platform::Promise<bool> DisplayAd(const std::string& location,
                                                    bool loadingScreen);
    // Ends the display in progress with false, then closes the ad (the banner is hidden, once
    // its pending load has settled).
    void CloseAd();

  private:
    void ChoosePointer();
    void OnAdLoaded(const std::string& error);
    void OnAdShown();
    void OnAdClosed(const std::string& error);
    void RetryLoad(int index);
    void StartDisplayAd();
    [[nodiscard]] bool AfterDisplayAd(bool result);
    [[nodiscard]] Platform::Promise<bool> NewDisplay();
    void CloseBanner();
    void ShowLoadingScreen();
    void RemoveLoadingScreen();
    void StopTimeOut();

    std::optional<Platform::Promise<bool>> _displayAd;
    std::optional<Platform::Promise<bool>> _loadingAd;
    Engine::Ref<Engine::GameObject> _loadingScreenInstance;
    AD_TYPE _selfType;
    Ads::Provider::IAdsProvider& _providerInstance;
    LoadingDelegate _loadingPointer;
    DisplayDelegate _displayPointer;
    CloseDelegate _closePointer;
    std::string _oldLocation;
    float _oldTimeScale = 1.0f;
    // The display in progress stopped game time and has not given it back yet.
    bool _timeStopped = false;
    std::unique_ptr<Tools::Class::ExponentialBackOff> _loadingBackOff;
    bool _isInBackoff = false;
    bool _isAdReady = false;
    // Counts closes, so that a banner display still waiting for its load knows it was closed.
    std::uint64_t closes_ = 0;
    std::shared_ptr<Services::DevTools::Sequence> timeOut_;
    std::vector<Engine::Connection> connections_;
    Engine::LifetimeToken lifetime_;
};

}  // namespace Vorlin::Services::Monetization::AdType
