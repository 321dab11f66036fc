#pragma once
// AdsDelegate: the event types of advertising, from the provider adapters up to the front. An
// error text that is empty means success; RewardedRewarded carries the location of the reward.
//
//   AdsDelegate::RewardedClosed closed;
//   auto listening = closed.Connect([](const std::string& error) { ... });
#include <string>

#include "platform/engine/Signal.h"
#include "sdk/services/Monetization/MonetizationServices.h"

namespace Vorlin::Services::Monetization::Ads::Event {

struct AdsDelegate {
    using ProviderInitialized = Engine::Signal<bool>;
    using AdLoaded = AdsTextEvent;
    using AdShown = AdsEvent;
    using AdClosed = AdsTextEvent;
    using InterstitialLoaded = AdsTextEvent;
    using InterstitialStarted = AdsEvent;
    using InterstitialClosed = AdsTextEvent;
    using RewardedLoaded = AdsTextEvent;
    using RewardedStarted = AdsEvent;
    using RewardedClosed = AdsTextEvent;
    using RewardedRewarded = AdsTextEvent;
    using BannerLoaded = AdsTextEvent;
    using BannerShown = AdsEvent;
    using BannerHidden = AdsTextEvent;
};

}  // namespace Vorlin::Services::Monetization::Ads::Event
