#pragma once
// An advertising service for tests of the game's rewarded ads: a rewarded ad stays on screen
// until the test ends it (granted, closed without reward, or rejected); interstitials are
// answered at once and recorded.
//
//   MonetizationServices::SetAdsFactory([&] { auto made = std::make_unique<ScriptedAds>();
//                                             ads = made.get(); return made; });
//   Click("Canvas/LevelUpPanel/Box/Watch");
//   ads->Finish(ScriptedAds::End::Granted);
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/services/Monetization/MonetizationServices.h"

namespace TestHarness {

class ScriptedAds final : public Vorlin::Services::Monetization::IMonetizationAds {
  public:
    enum class End { Granted, Refused, Rejected };

    Platform::Promise<void> Init() override { return Platform::Promise<void>::Resolved(); }
    bool IsRewardedReady() override { return true; }
    bool IsInterstitialReady() override { return true; }
    bool IsDisplayingBanner() override { return false; }
    Platform::Promise<bool> DisplayInterstitial(const std::string& location, bool, bool) override {
        interstitials.push_back(location);
        return Platform::Promise<bool>::Resolved(true);
    }
    Platform::Promise<bool> DisplayRewarded(const std::string& location,
                                            std::function<void()> rewardCallback,
                                            bool loadingScreen) override {
        rewarded.push_back(location);
        lastLoadingScreen = loadingScreen;
        reward_ = std::move(rewardCallback);
        showing_ = Platform::Promise<bool>();
        return *showing_;
    }
    Platform::Promise<bool> DisplayBanner() override {
        return Platform::Promise<bool>::Resolved(false);
    }
    void HideBanner(bool) override {}
    Platform::Promise<bool> ReDisplayBanner() override {
        return Platform::Promise<bool>::Resolved(false);
    }
    bool IsConditionalDisplay() override { return true; }

    [[nodiscard]] bool Showing() const { return showing_.has_value(); }
    // Rewarded ads asked for so far, and the last one's location ("" before any).
    [[nodiscard]] int shows() const { return static_cast<int>(rewarded.size()); }
    [[nodiscard]] std::string lastLocation() const {
        return rewarded.empty() ? std::string() : rewarded.back();
    }
    void Finish(End end) {
        ASSERT_TRUE(showing_.has_value()) << "no rewarded ad is showing";
        auto showing = *std::exchange(showing_, std::nullopt);
        switch (end) {
            case End::Granted:
                reward_();
                showing.Resolve(false);  // a rewarded close carries an error text: false
                break;
            case End::Refused:
                showing.Resolve(false);
                break;
            case End::Rejected:
                showing.Reject(std::runtime_error("ad network unavailable"));
                break;
        }
    }

    // The locations asked for, in order.
    std::vector<std::string> rewarded;
    std::vector<std::string> interstitials;
    bool lastLoadingScreen = false;

  private:
    std::function<void()> reward_;
    std::optional<Platform::Promise<bool>> showing_;
};

}  // namespace TestHarness
