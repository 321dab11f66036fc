#pragma once
// The monetization front's advertising service, scripted by a test: a rewarded ad stays on screen
// until the test ends it, granted (the reward runs, then the show resolves), refused (resolves
// false) or rejected (an error). Interstitials are watched at once.
//
//   ScriptedAds* ads = ...;                       // made by the factory the test installs
//   ads->Finish(ScriptedAds::End::Granted);
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "sdk/services/Monetization/MonetizationServices.h"

namespace EconomyTests {

class ScriptedAds final : public Vorlin::Services::Monetization::IMonetizationAds {
  public:
    enum class End { Granted, Refused, Rejected };

    Platform::Promise<void> Init() override { return Platform::Promise<void>::Resolved(); }
    bool IsRewardedReady() override { return true; }
    bool IsInterstitialReady() override { return true; }
    bool IsDisplayingBanner() override { return false; }
    Platform::Promise<bool> DisplayInterstitial(const std::string&, bool, bool) override {
        return Platform::Promise<bool>::Resolved(true);
    }
    Platform::Promise<bool> DisplayRewarded(const std::string& location,
                                            std::function<void()> rewardCallback,
                                            bool loadingScreen) override {
        ++shows;
        lastLocation = location;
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
    void Finish(End end) {
        ASSERT_TRUE(showing_.has_value());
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

    int shows = 0;
    std::string lastLocation;
    bool lastLoadingScreen = false;

  private:
    std::function<void()> reward_;
    std::optional<Platform::Promise<bool>> showing_;
};

}  // namespace EconomyTests
