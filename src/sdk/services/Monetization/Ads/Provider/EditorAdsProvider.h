#pragma once
// EditorAdsProvider: a simulated ad network for development runs, driven by the EditorConfig
// record of the advertising settings (copied at Init). Loads answer after LoadingTime seconds of
// game time ("NO INTER" / "NO REWARDED" when the type is not available); a display starts at
// once and closes after DisplayTime seconds of real time, without error when AdSuccess is set and
// with "ISSUE" otherwise; a successful rewarded display grants its reward after the close.
// Banners do nothing. The advertising service's provider choice never picks this adapter on its
// own: a development run hands it to the service (AdsManager::EditorProviderKind()).
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/LifetimeToken.h"
#include "sdk/services/Monetization/Ads/Provider/IAdsProvider.h"
#include "sdk/services/Monetization/AdsConfig.h"

namespace Vorlin::Services::Monetization::Ads::Provider {

class EditorAdsProvider final : public IAdsProvider {
  public:
    static constexpr const char* TypeName = "EditorAdsProvider";

    EditorAdsProvider() = default;

    [[nodiscard]] std::string Name() const override { return "EDITOR ADS"; }
    [[nodiscard]] bool IsReady() const override { return IsReady_; }
    void Init(AdsManager& managerInstance) override;
    void SetUserConsent(bool consent) override;
    void LoadInterstitial() override;
    void LoadRewarded() override;
    void LoadBanner() override {}
    void DisplayInterstitial() override;
    void DisplayRewarded() override;
    void DisplayBanner() override {}
    void HideBanner() override {}

    [[nodiscard]] AdsManager* Manager() const { return _adsManager; }
    [[nodiscard]] const EditorConfig& Config() const { return _config; }

  private:
    // Runs the action after the delay (game or real time) unless this adapter has gone by then.
    void After(float seconds, bool realTime, std::function<void()> action) const;

    AdsManager* _adsManager = nullptr;
    EditorConfig _config;
    bool IsReady_ = false;
    Engine::LifetimeToken lifetime_;
};

}  // namespace Vorlin::Services::Monetization::Ads::Provider
