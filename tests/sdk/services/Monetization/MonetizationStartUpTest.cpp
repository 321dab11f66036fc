// The monetization front with its built-in services: from Init to consent, advertising and
// purchases all ready, then one call through each of them.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Ads/AdsTest.h"
#include "platform/vendors/StorePurchasingSimulator.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace {

using Vorlin::Services::Monetization::MonetizationManager;

// UseBothSettings is not part of SetUp, so a test has to call it before it touches the front: it
// supplies the setting files, region, analytics, advertising network and store that the front
// works with.
class MonetizationStartUpTest : public AdsTests::AdsTest {
  protected:
    void TearDown() override {
        // The store is installed through a free function and is not held by the fixture, so it is
        // reset here before the base class tears down its own part.
        Platform::Vendors::ResetStore();
        AdsTest::TearDown();
    }

    void UseBothSettings() {
        assets.Write("Resources/Monetization/MonetizationConfig.json", R"({
            "type": "MonetizationConfig",
            "fields": {
                "ads": {"ironsourceConfig": {"androidAppKey": "app-key"},
                        "loadingScreenPrefab": {"template": "Test/Loading"}},
                "iap": {"noAds": {"bundle": "com.dunmere.noads", "type": "NON_CONSOMABLE"},
                        "otherProducts": [{"name": "gems", "bundle": "com.dunmere.gems",
                                           "type": "CONSOMABLE"}]}
            }
        })");
        assets.Write("templates/Test/Loading.json", R"({"objects": [{"name": "LoadingScreen"}]})");
        // The restart comes after both files are written, so the restarted runtime finds them in
        // its assets folder.
        Restart({.assetsFolder = assets.path()});
        InEurope(false);
        analytics = RecordAnalytics();
        StartAnalytics();
        Platform::AdMediationSimulatorSettings network;
        network.rewardedVideo = {1.0, 0.5, 1.0, Platform::AdShowOutcome::Completed};
        network.interstitial = {1.0, 0.5, 1.0, Platform::AdShowOutcome::Completed};
        UseNetwork(std::move(network));
        Platform::Vendors::SetStore(std::make_unique<Platform::StorePurchasingSimulator>(
            Platform::StorePurchasingSimulatorSettings{}));
    }
};

TEST_F(MonetizationStartUpTest, InitReadiesAllThreeServicesAndEachOneAnswers) {
    UseBothSettings();
    auto& front = MonetizationManager::Instance();
    const auto init = front.Init();
    // Init answers asynchronously, so time has to pass and the result has to be settled before the
    // states below mean anything.
    Seconds(5);
    ASSERT_FALSE(init.IsPending());
    EXPECT_TRUE(front.IsCorrectlyInit());
    EXPECT_TRUE(front.IAPCorrectlyInit());
    EXPECT_EQ(front.GDPRState(), 1);
    EXPECT_EQ(front.AdsState(), 1);
    EXPECT_EQ(front.IAPState(), 1);
    EXPECT_TRUE(front.IsRewardedReady());

    // The callback holds this counter by reference, so it must stay in scope while the advert
    // runs. A value of 1 shows that the reward is neither lost nor given twice.
    int rewards = 0;
    const auto rewarded = front.DisplayRewarded(
        "Chest", [&rewards] { ++rewards; }, false);
    Seconds(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_NE(AdsTests::Outcome(rewarded), "pending");

    // The purchase follows the advert, so the advert is shown while no-ads is not yet owned.
    const auto noAds = front.BuyNoAds();
    Seconds(3);
    EXPECT_EQ(AdsTests::Outcome(noAds), "true");
    EXPECT_TRUE(front.HasNoAds());
}

}  // namespace
