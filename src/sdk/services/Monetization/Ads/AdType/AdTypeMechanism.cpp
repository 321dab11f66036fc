/*
 * Runs one ad type from load to close, turning the provider's signals into promises that callers
 * can wait on. The constructor picks the provider calls and signals for the type; LoadAd asks for
 * an ad, OnAdLoaded settles that load, StartDisplayAd hands a ready ad to the provider, and
 * OnAdClosed settles the display. AfterDisplayAd then gives game time back and loads the next ad.
 * _loadingAd and _displayAd hold the current promises, and a second caller shares a pending one.
 * Listeners and promise callbacks may destroy the object, so lifetime_ is watched across such
 * calls.
 */
#include "sdk/services/Monetization/Ads/AdType/AdTypeMechanism.h"

#include <utility>

#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "sdk/services/Analytics/Events/AdsEvents.h"
#include "sdk/services/Monetization/Ads/Provider/IAdsProvider.h"
#include "sdk/services/Monetization/MonetizationConfig.h"
#include "sdk/toolkit/Sequence/Sequence.h"

namespace Vorlin::Services::Monetization::AdType {

using ExternalServices::Ads::AdsEvents;
using Services::DevTools::Sequence;

namespace {

Platform::Promise<bool> Settled(bool value) {
    return Platform::Promise<bool>::Resolved(value);
}

// Banners sit beside the game; only full-screen ads stop game time.
bool StopsGameTime(AD_TYPE type) {
    return type == AD_TYPE::REWARDED || type == AD_TYPE::INTERSTITIAL;
}

}  // namespace

AdTypeMechanism::AdTypeMechanism(AD_TYPE type, Ads::Provider::IAdsProvider& provider)
    : _selfType(type), _providerInstance(provider) {
    _providerInstance.RegisterMechanism(*this);
    ChoosePointer();
}

// The time-out goes first so that its action cannot start a display later; unregistering then
// undoes the constructor's RegisterMechanism.
AdTypeMechanism::~AdTypeMechanism() {
    StopTimeOut();
    _providerInstance.UnregisterMechanism(*this);
}

// Binds the type to its provider calls once, so that loading and displaying need no switch of
// their own. Only banners get a close call and CROSS_PROMO gets no calls at all, which is why each
// pointer is tested before use.
void AdTypeMechanism::ChoosePointer() {
    auto& provider = _providerInstance;
    const auto subscribe = [this](Ads::Event::AdsDelegate::AdLoaded& loaded,
                                  Ads::Event::AdsDelegate::AdClosed& closed,
                                  Ads::Event::AdsDelegate::AdShown& shown) {
        connections_.push_back(
            loaded.Connect([this](const std::string& error) { OnAdLoaded(error); }));
        connections_.push_back(
            closed.Connect([this](const std::string& error) { OnAdClosed(error); }));
        connections_.push_back(shown.Connect([this] { OnAdShown(); }));
    };
    switch (_selfType) {
        case AD_TYPE::REWARDED:
            _loadingPointer = [&provider] { provider.LoadRewarded(); };
            _displayPointer = [&provider] { provider.DisplayRewarded(); };
            subscribe(provider.RewardedLoaded, provider.RewardedClosed, provider.RewardedStarted);
            break;
        case AD_TYPE::INTERSTITIAL:
            _loadingPointer = [&provider] { provider.LoadInterstitial(); };
            _displayPointer = [&provider] { provider.DisplayInterstitial(); };
            subscribe(provider.InterstitialLoaded, provider.InterstitialClosed,
                      provider.InterstitialStarted);
            break;
        case AD_TYPE::BANNER:
            _loadingPointer = [&provider] { provider.LoadBanner(); };
            // A shown banner stays ready. StartDisplayAd clears the flag just before this call;
            // setting it again lets the LoadAd in AfterDisplayAd return true at once instead of
            // requesting another banner.
            _displayPointer = [this, &provider] {
                provider.DisplayBanner();
                _isAdReady = true;
            };
            _closePointer = [this] { CloseBanner(); };
            subscribe(provider.BannerLoaded, provider.BannerHidden, provider.BannerShown);
            break;
        case AD_TYPE::CROSS_PROMO:
            break;
    }
    _loadingBackOff = std::make_unique<Tools::Class::ExponentialBackOff>(
        [this](int index) { RetryLoad(index); }, 0.5f, 2.0f, 5);
}

Platform::Promise<bool> AdTypeMechanism::LoadAd() {
    if (_isAdReady) {
        return Settled(true);
    }
    if (_loadingAd && _loadingAd->IsPending()) {
        return *_loadingAd;
    }
    AdsEvents::Request(_selfType);
    // A new request starts a fresh run of retries, and its outcome counts in the analytics again.
    _loadingBackOff->Reset();
    _isInBackoff = false;
    // The promise is stored before the provider is asked, because OnAdLoaded settles whatever
    // _loadingAd holds. The local copy shares its state and can still be returned if
    // StartDisplayAd resets the member meanwhile.
    const Platform::Promise<bool> load;
    _loadingAd = load;
    if (_loadingPointer) {
        // May answer inside the call.
        _loadingPointer();
    }
    return load;
}

void AdTypeMechanism::OnAdLoaded(const std::string& error) {
    const auto alive = lifetime_.Watch();
    Loaded.Emit(error);
    if (!alive) {
        return;
    }
    const bool success = error.empty();
    // Set before the promise settles, since a waiting display may start at once and clear the flag
    // again.
    _isAdReady = success;
    // The answer to a retry finds the promise already settled, so it changes only the flag and the
    // back-off.
    if (_loadingAd && _loadingAd->IsPending()) {
        const auto load = *_loadingAd;
        load.Resolve(success);
        if (!alive) {
            return;
        }
    }
    if (success) {
        if (!_isInBackoff) {
            AdsEvents::SucceededLoading(_selfType);
        }
        _loadingBackOff->Succeded();
    } else {
        if (!_isInBackoff) {
            AdsEvents::FailedLoading(_selfType, error);
        }
        _loadingBackOff->Failed();
    }
}

// Asks the provider directly. Going through LoadAd would reset the back-off on every attempt and
// open a new promise.
void AdTypeMechanism::RetryLoad(int index) {
    AdsEvents::Retry(_selfType, index);
    _isInBackoff = true;
    if (_loadingPointer) {
        _loadingPointer();
    }
}

// Replaces the stored promise, so it must run only when no display is pending; otherwise the
// earlier caller would never get an answer.
Platform::Promise<bool> AdTypeMechanism::NewDisplay() {
    const Platform::Promise<bool> display;
    _displayAd = display;
    return display;
}

Platform::Promise<bool> AdTypeMechanism::DisplayAd(const std::string& location,
                                                   bool loadingScreen) {
    if (IsDisplaying()) {
        return *_displayAd;
    }
    _oldLocation = location;
    const auto alive = lifetime_.Watch();
    // Without the object, the result passes through unchanged and no member is touched.
    const auto afterDisplay = [this, alive](bool result) {
        return !alive ? result : AfterDisplayAd(result);
    };

    if (!_isAdReady) {
        const Platform::Promise<bool> load = LoadAd();
        if (_selfType == AD_TYPE::BANNER) {
            // Until the load answers there is no display promise for CloseAd to settle, so the
            // close count is compared instead: captured as 3 and raised to 4 by a close, it gives
            // the caller false.
            return load.Then([this, alive, location, afterDisplay,
                              closes = closes_](bool loaded) -> Platform::Promise<bool> {
                if (!alive) {
                    return Settled(false);
                }
                if (!loaded) {
                    AdsEvents::MissedAd(_selfType, location);
                    return Settled(false);
                }
                if (closes != closes_) {
                    // Hidden while it loaded: the banner stays hidden.
                    return Settled(false);
                }
                // Two banner calls can wait for the same load. The first to continue starts the
                // display and the second joins it.
                if (IsDisplaying()) {
                    return *_displayAd;
                }
                const auto display = NewDisplay();
                StartDisplayAd();
                return display.Then(afterDisplay);
            });
        }
        // The load may have answered inside the call.
        if (!_isAdReady &&
            (!loadingScreen ||
             MonetizationConfig::Instance().Ads().LoadingScreenPrefab() == nullptr)) {
            // A load still running is left alone, so this call misses its ad but a later one may
            // find it ready.
            AdsEvents::MissedAd(_selfType, location);
            return Settled(false);
        }
    }

    const auto display = NewDisplay();
    auto finished = display.Then(afterDisplay);
    if (_isAdReady) {
        StartDisplayAd();
        return finished;
    }

    // Behind the loading screen: whichever comes first, the ad or the time-out, decides.
    auto decided = std::make_shared<bool>(false);
    timeOut_ = Sequence::Create();
    timeOut_->AddRealTimeDelay(LoadingScreenLimit)
        .AddAction([this, alive, decided, display, location] {
            // Nothing is left to do if the load callback has already decided or CloseAd has
            // settled the display.
            if (!alive || *decided || !display.IsPending()) {
                return;
            }
            *decided = true;
            // A retry can bring the ad after the first load failed. If the load fails at 0.3 s,
            // the retry leaves at 0.8 s and is answered at 1.5 s, the flag is set when the limit
            // ends at 2 s and the ad still shows.
            if (_isAdReady) {
                StartDisplayAd();
                return;
            }
            RemoveLoadingScreen();
            AdsEvents::MissedAd(_selfType, location);
            display.Resolve(false);
        });
    timeOut_->Run();
    _loadingAd->Done([this, alive, decided, display](bool loaded) {
        if (!alive || *decided) {
            return;
        }
        // A failed first load does not decide: the display stays pending until the time-out looks
        // at it.
        if (!loaded) {
            RemoveLoadingScreen();
            return;
        }
        *decided = true;
        StopTimeOut();
        if (display.IsPending()) {
            StartDisplayAd();
        }
    });
    ShowLoadingScreen();
    return finished;
}

void AdTypeMechanism::StartDisplayAd() {
    if (StopsGameTime(_selfType) && MonetizationConfig::Instance().Ads().PauseGameDuringAd()) {
        // The scale is saved once per stop, so a stopped scale of 0 is never recorded as the one
        // to restore. A scale of 1.5 is saved, set to 0, and put back as 1.5 by AfterDisplayAd.
        if (!_timeStopped) {
            _oldTimeScale = Engine::Time::timeScale();
            _timeStopped = true;
        }
        Engine::Time::SetTimeScale(0.0f);
    }
    RemoveLoadingScreen();
    // The ad counts as used before the provider is called, so that a close arriving inside the
    // call leads to a new load and not to the old result.
    _isAdReady = false;
    _loadingAd.reset();
    AdsEvents::PrintAds(_selfType, _oldLocation);
    if (_displayPointer) {
        _displayPointer();
    }
}

void AdTypeMechanism::OnAdShown() {
    Shown.Emit();
}

// The error text decides the result: empty gives true, anything else false. A close signal that
// comes after CloseAd finds no pending display and changes nothing.
void AdTypeMechanism::OnAdClosed(const std::string& error) {
    const auto alive = lifetime_.Watch();
    Closed.Emit(error);
    if (!alive) {
        return;
    }
    if (!error.empty()) {
        AdsEvents::FailedDisplaying(_selfType, error);
    }
    if (IsDisplaying()) {
        const auto display = *_displayAd;
        display.Resolve(error.empty());
    }
}

// Runs for shown, failed, timed-out and closed displays alike, before the first caller gets the
// result. Time is restored only if it was stopped, so a missed ad leaves the game's scale as it
// is.
bool AdTypeMechanism::AfterDisplayAd(bool result) {
    if (_timeStopped) {
        _timeStopped = false;
        Engine::Time::SetTimeScale(_oldTimeScale);
    }
    (void)LoadAd();
    AdsEvents::AdsShown(_selfType, result, _oldLocation);
    return result;
}

void AdTypeMechanism::CloseAd() {
    ++closes_;
    // Settled before the provider hides the banner, because the hidden signal carries an empty
    // error and would otherwise turn the result into true.
    if (IsDisplaying()) {
        const auto display = *_displayAd;
        display.Resolve(false);
    }
    if (_closePointer) {
        _closePointer();
    }
}

void AdTypeMechanism::CloseBanner() {
    if (_loadingAd && _loadingAd->IsPending()) {
        _loadingAd->Done([this, alive = lifetime_.Watch()](bool) {
            if (alive) {
                _providerInstance.HideBanner();
            }
        });
        return;
    }
    _providerInstance.HideBanner();
}

// Keeps at most one screen up. Without a template or a runtime the display simply waits with no
// screen.
void AdTypeMechanism::ShowLoadingScreen() {
    if (_loadingScreenInstance) {
        return;
    }
    const Engine::GameObject* prefab = MonetizationConfig::Instance().Ads().LoadingScreenPrefab();
    auto* runtime = Engine::Runtime::Current();
    if (prefab == nullptr || runtime == nullptr) {
        return;
    }
    _loadingScreenInstance = runtime->Instantiate(*prefab);
}

void AdTypeMechanism::RemoveLoadingScreen() {
    if (Engine::GameObject* instance = _loadingScreenInstance.get()) {
        if (auto* runtime = Engine::Runtime::Current()) {
            runtime->Destroy(instance);
        }
    }
    _loadingScreenInstance.Reset();
}

void AdTypeMechanism::StopTimeOut() {
    if (timeOut_ && timeOut_->IsRunning()) {
        timeOut_->StopNow();
    }
    timeOut_.reset();
}

}  // namespace Vorlin::Services::Monetization::AdType
