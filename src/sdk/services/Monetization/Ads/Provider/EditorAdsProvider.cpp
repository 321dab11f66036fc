/*
 * Simulates an ad network with timed answers instead of real requests. Init copies the settings
 * and reports success inside the call, so listeners must be connected before it. Loads and
 * displays then go through After(), which delays the outcome and drops it if the adapter has gone.
 */
#include "sdk/services/Monetization/Ads/Provider/EditorAdsProvider.h"

#include <utility>

#include "sdk/services/Monetization/MonetizationConfig.h"
#include "sdk/toolkit/Sequence/Sequence.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Monetization::Ads::Provider {

using Services::DevTools::Sequence;

void EditorAdsProvider::After(float seconds, bool realTime, std::function<void()> action) const {
    // The action captures a raw this, so the lifetime watch is tested first when the delay ends.
    auto guarded = [alive = lifetime_.Watch(), action = std::move(action)] {
        if (alive) {
            action();
        }
    };
    auto sequence = Sequence::Create();
    // Real time is an explicit step ahead of the action; game time is passed to Run() as the start
    // delay.
    if (realTime) {
        sequence->AddRealTimeDelay(seconds).AddAction(std::move(guarded));
        sequence->Run();
    } else {
        sequence->AddAction(std::move(guarded));
        sequence->Run(seconds);
    }
}

void EditorAdsProvider::Init(AdsManager& managerInstance) {
    _adsManager = &managerInstance;
    _config = MonetizationConfig::Instance().Ads().EditorConfig();
    ProviderInitialized.Emit(true);
}

void EditorAdsProvider::SetUserConsent(bool consent) {
    Tools::ShellLog::Log(Tools::LogSource::Ads, std::string(" [Editor] : Set UserConsent to ") +
                                                    (consent ? "True" : "False"));
}

void EditorAdsProvider::LoadInterstitial() {
    After(_config.LoadingTime(), false,
          [this] { InterstitialLoaded.Emit(_config.InterstitialAvailable() ? "" : "NO INTER"); });
}

void EditorAdsProvider::LoadRewarded() {
    After(_config.LoadingTime(), false,
          [this] { RewardedLoaded.Emit(_config.RewardedAvailable() ? "" : "NO REWARDED"); });
}

void EditorAdsProvider::DisplayInterstitial() {
    InterstitialStarted.Emit();
    After(_config.DisplayTime(), true,
          [this] { InterstitialClosed.Emit(_config.AdSuccess() ? "" : "ISSUE"); });
}

void EditorAdsProvider::DisplayRewarded() {
    RewardedStarted.Emit();
    // After() checks the lifetime only before this action begins. A RewardedClosed listener may
    // destroy the adapter, so success is read beforehand and a second watch is tested before the
    // reward is raised. With AdSuccess false the close carries "ISSUE" and no reward follows.
    After(_config.DisplayTime(), true, [this, alive = lifetime_.Watch()] {
        const bool success = _config.AdSuccess();
        RewardedClosed.Emit(success ? "" : "ISSUE");
        if (success && alive.Alive()) {
            RewardedRewarded.Emit();
        }
    });
}

}  // namespace Vorlin::Services::Monetization::Ads::Provider
