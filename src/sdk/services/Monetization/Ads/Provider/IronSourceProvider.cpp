/*
 * Translates the mediation network's callbacks into the provider events and forwards load and
 * display calls to it. Init checks the key, subscribes, starts the network and only then reports
 * success. The started_ flag set there decides whether a load reaches the network or is answered
 * by FailLoad().
 */
#include "sdk/services/Monetization/Ads/Provider/IronSourceProvider.h"

#include "platform/engine/Runtime.h"
#include "platform/vendors/AdMediationNetwork.h"
#include "sdk/services/Monetization/MonetizationConfig.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

namespace Vorlin::Services::Monetization::Ads::Provider {
namespace {

Platform::AdMediationNetwork& Network() {
    return Platform::Vendors::AdNetwork();
}

// BOTTOM shares the final return, so a number outside the enum, such as 7 read from settings, also
// gives BOTTOM.
Platform::BannerPosition PositionOf(Monetization::BannerPosition position) {
    switch (position) {
        case Monetization::BannerPosition::TOP:
            return Platform::BannerPosition::TOP;
        case Monetization::BannerPosition::BOTTOM:
            break;
    }
    return Platform::BannerPosition::BOTTOM;
}

}  // namespace

IronSourceProvider::~IronSourceProvider() = default;

void IronSourceProvider::Init(AdsManager& /*managerInstance*/) {
    // IronsourceConfig() returns a temporary copy and AndroidAppKey() a reference into it, so the
    // key must be stored by value; a reference would dangle after this statement.
    const std::string appKey =
        MonetizationConfig::Instance().Ads().IronsourceConfig().AndroidAppKey();
    // Leaving here keeps started_ false, which routes later loads to FailLoad().
    if (appKey.empty()) {
        ProviderInitialized.Emit(false);
        return;
    }
    // Without a live runtime the scene object is skipped and the start-up goes on.
    // DontDestroyOnLoad keeps it through scene changes.
    if (auto* runtime = Engine::Runtime::Current(); runtime != nullptr && !runtime->shutDown()) {
        runtime->DontDestroyOnLoad(runtime->CreateGameObject(EventsObjectName));
    }
    // Subscribing before the network starts means that events raised during its Init are not
    // missed.
    Subscribe();
    Network().Init(appKey);
    started_ = true;
    Network().ShouldTrackNetworkState(true);
    ProviderInitialized.Emit(true);
}

// Connects each network event to its provider event and stores the connections for the provider's
// lifetime. Calling it twice would raise each event twice.
void IronSourceProvider::Subscribe() {
    auto& network = Network();
    const auto keep = [this](Engine::Connection connection) {
        connections_.push_back(std::move(connection));
    };
    keep(network.RewardedVideoAdClosed.Connect(
        [this](const Platform::AdInfo&) { RewardedClosed.Emit(RewardedCloseText); }));
    keep(network.RewardedVideoAdRewarded.Connect(
        [this](const Platform::PlacementInfo&, const Platform::AdInfo&) {
            RewardedRewarded.Emit();
            _wasRewarded = true;
        }));
    // The provider interface has no event for a failed show, so the failure is reported as a close
    // with the network's error text. No started event is raised here.
    keep(network.RewardedVideoAdShowFailed.Connect(
        [this](const Platform::ErrorInfo& error, const Platform::AdInfo&) {
            RewardedClosed.Emit(error.ToString());
        }));
    keep(network.RewardedVideoAdStarted.Connect([this] { RewardedStarted.Emit(); }));
    // Availability changes double as load results: true gives an empty error, false gives
    // NoRewardedText, even when no LoadRewarded call is waiting.
    keep(network.RewardedVideoAvailabilityChanged.Connect(
        [this](bool available, const Platform::AdInfo&) {
            RewardedLoaded.Emit(available ? "" : NoRewardedText);
        }));
    keep(network.InterstitialAdReady.Connect(
        [this](const Platform::AdInfo&) { InterstitialLoaded.Emit(""); }));
    keep(network.InterstitialAdLoadFailed.Connect(
        [this](const Platform::ErrorInfo& error) { InterstitialLoaded.Emit(error.ToString()); }));
    keep(network.InterstitialAdShowSucceeded.Connect(
        [this](const Platform::AdInfo&) { InterstitialStarted.Emit(); }));
    keep(network.InterstitialAdShowFailed.Connect(
        [this](const Platform::ErrorInfo& error, const Platform::AdInfo&) {
            InterstitialClosed.Emit(error.ToString());
        }));
    keep(network.InterstitialAdClosed.Connect(
        [this](const Platform::AdInfo&) { InterstitialClosed.Emit(""); }));
    keep(
        network.BannerAdLoaded.Connect([this](const Platform::AdInfo&) { BannerLoaded.Emit(""); }));
    keep(network.BannerAdLoadFailed.Connect(
        [this](const Platform::ErrorInfo& error) { BannerLoaded.Emit(error.ToString()); }));
    keep(network.BannerAdScreenPresented.Connect(
        [this](const Platform::AdInfo&) { BannerShown.Emit(); }));
    keep(network.BannerAdScreenDismissed.Connect(
        [this](const Platform::AdInfo&) { BannerHidden.Emit(""); }));
}

void IronSourceProvider::SetUserConsent(bool consent) {
    Network().SetConsent(consent);
}

// The member pointer selects which loaded event to raise, so the three load methods share this one
// path. Posting the failure keeps a retry made by a listener from nesting inside the load call
// that failed.
void IronSourceProvider::FailLoad(AdsTextEvent IAdsProvider::*loaded) {
    Tools::Runtime::MainThreadExecutor::ExecuteInUpdate([this, loaded, alive = lifetime_.Watch()] {
        if (alive) {
            (this->*loaded).Emit(NotStartedText);
        }
    });
}

void IronSourceProvider::LoadInterstitial() {
    if (!started_) {
        FailLoad(&IAdsProvider::InterstitialLoaded);
        return;
    }
    Network().LoadInterstitial();
}

void IronSourceProvider::LoadRewarded() {
    if (!started_) {
        FailLoad(&IAdsProvider::RewardedLoaded);
        return;
    }
    // When no video is available nothing is raised here; the availability handler in Subscribe()
    // answers later.
    if (Network().IsRewardedVideoAvailable()) {
        RewardedLoaded.Emit("");
    }
}

void IronSourceProvider::LoadBanner() {
    if (!started_) {
        FailLoad(&IAdsProvider::BannerLoaded);
        return;
    }
    Network().LoadBanner(Platform::BannerSize::BANNER(),
                         PositionOf(MonetizationConfig::Instance().Ads().BannerPosition()));
}

void IronSourceProvider::DisplayInterstitial() {
    Network().ShowInterstitial();
}

void IronSourceProvider::DisplayRewarded() {
    // Cleared before the show so that a reward from an earlier video is not taken for this one's.
    _wasRewarded = false;
    Network().ShowRewardedVideo();
}

void IronSourceProvider::DisplayBanner() {
    Network().DisplayBanner();
}

void IronSourceProvider::HideBanner() {
    Network().HideBanner();
}

}  // namespace Vorlin::Services::Monetization::Ads::Provider
