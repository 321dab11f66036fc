/*
 * Runs the game's rewarded, interstitial and banner ads over one provider. Init picks the
 * provider, builds a mechanism for each type, connects the events, starts the provider and then
 * preloads. Display and hide calls chain on _adsInitPromise, which Init renews and the provider's
 * answer resolves, and then go to the mechanism of their type. Provider signals are logged and
 * raised again as the manager's own events; they also drive the one-time reward actions and
 * lastTimeAdsSeen, the clock behind conditional interstitials. Callbacks that use the manager
 * after a wait check a lifetime token first.
 */
#include "sdk/services/Monetization/Ads/AdsManager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/engine/Log.h"
#include "sdk/services/Analytics/Events/AdsEvents.h"
#include "sdk/services/GDPR/GDPRManager.h"
#include "sdk/services/Monetization/Ads/BannerBackgroundBehaviour.h"
#include "sdk/services/Monetization/Ads/Provider/EditorAdsProvider.h"
#include "sdk/services/Monetization/Ads/Provider/IronSourceProvider.h"
#include "sdk/services/Monetization/MonetizationConfig.h"
#include "sdk/toolkit/Runtime/GameTimer.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Monetization::Ads {

using ExternalServices::Ads::AdsEvents;
using ExternalServices::Ads::INIT_STATE;
using ExternalServices::GDPR::CONSENT_TARGET;
using ExternalServices::GDPR::CONSENT_TYPE;
using ExternalServices::GDPR::GDPRManager;

namespace {

// An empty text means success in these events, so a good load is logged with nothing after "error:
// ".
std::string ErrorMessage(const std::string& error) {
    return "error: " + error;
}

}  // namespace

// Lists makers instead of instances, so a provider is built only once DefineProvider has picked
// it.
std::vector<AdsProviderKind> AdsManager::BuiltInProviders() {
    return {{Provider::IronSourceProvider::TypeName,
             [] { return std::make_unique<Provider::IronSourceProvider>(); }}};
}

AdsProviderKind AdsManager::EditorProviderKind() {
    return {Provider::EditorAdsProvider::TypeName,
            [] { return std::make_unique<Provider::EditorAdsProvider>(); }};
}

AdsManager::AdsManager() : AdsManager(BuiltInProviders()) {}

AdsManager::AdsManager(std::vector<AdsProviderKind> providerKinds)
    : providerKinds_(std::move(providerKinds)) {}

AdsManager::~AdsManager() = default;

// Null before Init has built the mechanisms, and for a type it builds none for, such as
// CROSS_PROMO. The ready checks turn that null into false.
AdsManager::AdTypeMechanism* AdsManager::Mechanism(AD_TYPE type) const {
    const auto found = providerMechanisms.find(type);
    return found == providerMechanisms.end() ? nullptr : found->second.get();
}

bool AdsManager::IsRewardedReady() {
    const auto* mechanism = Mechanism(AD_TYPE::REWARDED);
    return mechanism != nullptr && mechanism->IsAdReady();
}

bool AdsManager::IsInterstitialReady() {
    const auto* mechanism = Mechanism(AD_TYPE::INTERSTITIAL);
    return mechanism != nullptr && mechanism->IsAdReady();
}

Platform::Promise<void> AdsManager::Init() {
    // Later calls share the first call's result and do not start the provider again.
    if (initStarted_) {
        return initResult_;
    }
    initStarted_ = true;
    _adsInitPromise = Platform::Promise<void>();

    // The mechanisms, the listeners and the consent are all in place before the provider starts,
    // because it may answer inside its own Init and that answer must find its listener.
    DefineProvider();
    BindToProviderEvents();

    // Anything other than ACCEPTED is passed on as no consent.
    const bool consent =
        GDPRManager::Instance().GetUserConsent(CONSENT_TARGET::ADS) == CONSENT_TYPE::ACCEPTED;
    _adsProvider->SetUserConsent(consent);

    const auto alive = lifetime_.Watch();
    // Preloading follows the provider's answer, and initResult_ follows preloading. Catch logs an
    // error and lets the chain go on, so the result resolves in that case too. It is captured by
    // value and therefore needs no living manager.
    _adsInitPromise
        .Then([this, alive]() -> Platform::Promise<void> {
            if (!alive) {
                return Platform::Promise<void>::Resolved();
            }
            return Preload();
        })
        .Catch([](const std::exception_ptr& error) {
            Engine::Debug::LogError("[Ads] " + Engine::ExceptionMessage(error));
        })
        .Done([result = initResult_] { result.Resolve(); });

    // Sent before the provider starts, so that START comes ahead of DONE or FAILED even when the
    // answer is immediate.
    AdsEvents::InitializeAdProvider(INIT_STATE::START, _adsProvider->Name());
    _adsProvider->Init(*this);
    return initResult_;
}

// Takes the first provider kind and ignores the rest with a warning. An empty list, an empty maker
// and a maker that returns null all end in the same exception.
void AdsManager::DefineProvider() {
    if (providerKinds_.empty()) {
        throw std::runtime_error(NoProviderMessage);
    }
    if (providerKinds_.size() > 1) {
        Engine::Debug::LogWarning(SeveralProvidersMessage + providerKinds_.front().typeName);
    }
    auto provider = providerKinds_.front().make ? providerKinds_.front().make() : nullptr;
    if (!provider) {
        throw std::runtime_error(NoProviderMessage);
    }
    // Stored before the loop, since each mechanism keeps a reference to the provider and connects
    // to its signals in its constructor.
    _adsProvider = std::move(provider);
    for (const AD_TYPE type : {AD_TYPE::REWARDED, AD_TYPE::INTERSTITIAL, AD_TYPE::BANNER}) {
        providerMechanisms[type] = std::make_unique<AdTypeMechanism>(type, *_adsProvider);
    }
}

void AdsManager::LogMessage(const std::string& event, const std::string& message) const {
    Tools::ShellLog::Log(Tools::LogSource::Ads,
                         "[" + _adsProvider->Name() + "]: " + event + " => " + message);
}

// Connects the provider to the manager's events. The relay lambdas keep the name as a bare pointer
// and the target event as a reference, so names must be string literals and targets must be
// members of the manager.
void AdsManager::BindToProviderEvents() {
    auto& provider = *_adsProvider;
    const auto keep = [this](Engine::Connection connection) {
        connections_.push_back(std::move(connection));
    };
    const auto relayText = [this, &keep](const char* name, AdsTextEvent& from, AdsTextEvent& to) {
        keep(from.Connect([this, name, &to](const std::string& error) {
            LogMessage(name, ErrorMessage(error));
            to.Emit(error);
        }));
    };
    const auto relay = [this, &keep](const char* name, AdsEvent& from, AdsEvent& to) {
        keep(from.Connect([this, name, &to] {
            LogMessage(name, "");
            to.Emit();
        }));
    };

    keep(provider.ProviderInitialized.Connect([this](bool success) {
        LogMessage("ProviderInitialized", std::string("success : ") + (success ? "True" : "False"));
        AdsEvents::InitializeAdProvider(success ? INIT_STATE::DONE : INIT_STATE::FAILED,
                                        _adsProvider->Name());
        // A failed start resolves the promise as well, so waiting calls go on and get their result
        // from the mechanism. The check keeps a repeated signal from resolving it twice.
        if (_adsInitPromise.IsPending()) {
            _adsInitPromise.Resolve();
        }
    }));
    relayText("BannerLoaded", provider.BannerLoaded, BannerLoaded);
    relayText("BannerHidden", provider.BannerHidden, BannerHidden);
    relay("BannerShown", provider.BannerShown, BannerShown);
    relayText("InterstitialLoaded", provider.InterstitialLoaded, InterstitialLoaded);
    relayText("InterstitialClosed", provider.InterstitialClosed, InterstitialClosed);
    relay("InterstitialStarted", provider.InterstitialStarted, InterstitialStarted);
    relayText("RewardedLoaded", provider.RewardedLoaded, RewardedLoaded);
    relayText("RewardedClosed", provider.RewardedClosed, RewardedClosed);
    relay("RewardedStarted", provider.RewardedStarted, RewardedStarted);
    // The provider's reward signal carries no location, so the one stored by DisplayRewarded is
    // added here.
    keep(provider.RewardedRewarded.Connect([this] {
        LogMessage("RewardedRewarded", "");
        RewardedRewarded.Emit(_lastLocationRewarded);
    }));
    // The first listener of the service's own reward event.
    keep(RewardedRewarded.Connect([this](const std::string& location) { OnRewarded(location); }));
    // Reward and close may come in either order, so each handler looks at the other's flag. With a
    // reward followed by a close with an error, the reset happens here; with the two swapped, it
    // happens in OnRewarded. A close without an error resets the counter even when no reward came.
    keep(provider.RewardedClosed.Connect([this](const std::string& error) {
        _wasClosed = true;
        if (_wasRewarded) {
            ResetCounter();
        }
        if (error.empty()) {
            ResetCounter();
        }
    }));
    // An interstitial that failed does not restart the waiting time for the next conditional one.
    keep(provider.InterstitialClosed.Connect([this](const std::string& error) {
        if (error.empty()) {
            ResetCounter();
        }
    }));
}

void AdsManager::OnRewarded(const std::string& location) {
    _wasRewarded = true;
    if (_wasClosed) {
        ResetCounter();
    }
    const auto found = _rewardedCallback.find(location);
    if (found == _rewardedCallback.end()) {
        return;
    }
    // The action is taken out of the map before it runs, so it runs once, and a new action it
    // registers for the same location is not erased afterwards.
    const auto action = std::move(found->second);
    _rewardedCallback.erase(found);
    if (!action) {
        return;
    }
    // The game's action must not keep the event from its other listeners.
    try {
        action();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

// Starts the configured loads and returns a promise for those that must be waited for. If only the
// interstitial is set to PRELOADING_AND_WAITING, a rewarded load may start too but does not hold
// up Init.
Platform::Promise<void> AdsManager::Preload() {
    const auto& ads = MonetizationConfig::Instance().Ads();
    std::vector<Platform::Promise<bool>> waits;
    const auto preload = [&waits](PreloadingType type, AdTypeMechanism& mechanism) {
        if (type == PreloadingType::NO_PRELOADING) {
            return;
        }
        // A failed load resolves false instead of rejecting, so it ends the wait, and its retries
        // do not prolong it.
        auto load = mechanism.LoadAd();
        if (type == PreloadingType::PRELOADING_AND_WAITING) {
            waits.push_back(std::move(load));
        }
    };
    preload(ads.InterstitialPreloadingType(), *Mechanism(AD_TYPE::INTERSTITIAL));
    preload(ads.RewardedPreloadingType(), *Mechanism(AD_TYPE::REWARDED));
    // Gives All one settled entry, so it also completes when no load has to be waited for.
    if (waits.empty()) {
        waits.push_back(Platform::Promise<bool>::Resolved(true));
    }
    return Platform::All(waits).Then([](const std::vector<bool>&) {});
}

// The limit itself counts as enough: with a minimum of 30 and an ad last seen at 100, a call at
// 129 is refused and one at 130 is allowed.
bool AdsManager::IsConditionalDisplay() {
    return Tools::Runtime::GameTimer::GetTime() - lastTimeAdsSeen >=
           static_cast<float>(MonetizationConfig::Instance().Ads().MinimumTime());
}

void AdsManager::ResetCounter() {
    lastTimeAdsSeen = Tools::Runtime::GameTimer::GetTime();
}

Platform::Promise<bool> AdsManager::DisplayInterstitial(const std::string& location,
                                                        bool conditionalDisplay,
                                                        bool loadingScreen) {
    const auto alive = lifetime_.Watch();
    return _adsInitPromise.Then(
        [this, alive, location, conditionalDisplay, loadingScreen]() -> Platform::Promise<bool> {
            // The interval is measured here, after the wait for the provider, and not when the
            // call was made. A refusal resolves false.
            if (!alive || (conditionalDisplay && !IsConditionalDisplay())) {
                return Platform::Promise<bool>::Resolved(false);
            }
            return Mechanism(AD_TYPE::INTERSTITIAL)->DisplayAd(location, loadingScreen);
        });
}

Platform::Promise<bool> AdsManager::DisplayRewarded(const std::string& location,
                                                    std::function<void()> rewardedCallback,
                                                    bool loadingScreen) {
    // Stored at once, before the wait for the provider, and replaces an action still held for the
    // same location. It stays there until a reward for that location uses it or another call
    // replaces it.
    _rewardedCallback[location] = std::move(rewardedCallback);
    const auto alive = lifetime_.Watch();
    return _adsInitPromise.Then(
        [this, alive, location, loadingScreen]() -> Platform::Promise<bool> {
            if (!alive) {
                return Platform::Promise<bool>::Resolved(false);
            }
            AdTypeMechanism& rewarded = *Mechanism(AD_TYPE::REWARDED);
            // A call made while a rewarded display runs shares it and leaves its reward alone.
            if (!rewarded.IsDisplaying()) {
                // Cleared before DisplayAd, because the provider may report inside that call;
                // flags left from the previous display would mix up its close and reward with the
                // new ones.
                _wasClosed = false;
                _wasRewarded = false;
                _lastLocationRewarded = location;
            }
            return rewarded.DisplayAd(location, loadingScreen);
        });
}

void AdsManager::SetBackground(bool status) {
    if (auto* background = BannerBackgroundBehaviour::Instance()) {
        background->SetActive(status);
    }
}

// Once the banner shows, the returned promise stays pending until the banner is hidden or fails,
// so it does not tell when the banner appeared.
Platform::Promise<bool> AdsManager::DisplayBanner() {
    const auto alive = lifetime_.Watch();
    return _adsInitPromise.Then([this, alive]() -> Platform::Promise<bool> {
        if (!alive) {
            return Platform::Promise<bool>::Resolved(false);
        }
        // Set before the load answers, so HideBanner(true) also remembers a banner that was still
        // loading.
        _displayingBanner = true;
        SetBackground(true);
        return Mechanism(AD_TYPE::BANNER)->DisplayAd("", false);
    });
}

void AdsManager::HideBanner(bool saveIfWasDisplaying) {
    const auto alive = lifetime_.Watch();
    _adsInitPromise.Done([this, alive, saveIfWasDisplaying] {
        if (!alive) {
            return;
        }
        // Hiding with true twice keeps the memory: the first call sets it, and the second finds
        // _displayingBanner false and leaves it alone. Hiding with false clears it.
        if (!saveIfWasDisplaying) {
            _wasDisplayingBanner = false;
        } else if (_displayingBanner) {
            _wasDisplayingBanner = true;
        }
        _displayingBanner = false;
        SetBackground(false);
        Mechanism(AD_TYPE::BANNER)->CloseAd();
    });
}

// Shows the banner again only if a saving HideBanner found one wanted. The memory is not cleared
// here, so it lasts until HideBanner(false).
Platform::Promise<bool> AdsManager::ReDisplayBanner() {
    if (_wasDisplayingBanner) {
        return DisplayBanner();
    }
    return Platform::Promise<bool>::Resolved(false);
}

}  // namespace Vorlin::Services::Monetization::Ads
