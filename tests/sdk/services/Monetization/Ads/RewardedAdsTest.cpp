// Rewarded ads over the mediation network's simulator: the whole road from the front, the order
// of reward and close, the reward action of each display, and the simulated provider.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTest.h"
#include "platform/engine/Runtime.h"
#include "sdk/services/Monetization/Ads/Provider/IronSourceProvider.h"

namespace {

using namespace AdsTests;
using Vorlin::Services::Monetization::MonetizationManager;
using Vorlin::Services::Monetization::MonetizationServices;

Platform::AdMediationSimulatorSettings Rewarded(double loadSeconds, double showSeconds,
                                                Platform::AdShowOutcome outcome) {
    Platform::AdMediationSimulatorSettings settings;
    settings.rewardedVideo = {1.0, loadSeconds, showSeconds, outcome};
    return settings;
}

using RewardedAdsTest = AdsTest;

TEST_F(RewardedAdsTest, TheFrontStartsTheServiceAndARewardedAdRunsItsActionOnce) {
    UseSettings(R"("interstitialPreloadingType": "NO_PRELOADING")");
    auto& simulator = UseNetwork(Rewarded(1.0, 3.0, Platform::AdShowOutcome::Completed));
    AdsManager* service = nullptr;
    MonetizationServices::SetAdsFactory([&service] {
        auto made = std::make_unique<AdsManager>();
        service = made.get();
        return made;
    });
    auto& front = MonetizationManager::Instance();

    auto started = front.Init();
    EXPECT_TRUE(started.IsPending()) << "waits for the rewarded preload";
    Seconds(1.1);
    ASSERT_TRUE(started.IsResolved());
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(front.IsCorrectlyInit());
    EXPECT_TRUE(front.IsRewardedReady());
    EXPECT_FALSE(front.IsInterstitialReady());
    EXPECT_TRUE(simulator.initialized());
    EXPECT_EQ(simulator.consent(), true) << "outside Europe the advertising consent is given";
    EXPECT_TRUE(simulator.tracksNetworkState());
    EXPECT_EQ(service->AdsProvider()->Name(), "IRONSOURCE");
    EXPECT_NE(Engine::GameObject::Find("IronSourceEvents"), nullptr);

    Names heard;
    std::vector<Engine::Connection> listening;
    listening.push_back(front.RewardedStarted.Connect([&heard] { heard.push_back("started"); }));
    listening.push_back(front.RewardedRewarded.Connect(
        [&heard](const std::string& location) { heard.push_back("rewarded " + location); }));
    listening.push_back(front.RewardedClosed.Connect(
        [&heard](const std::string& error) { heard.push_back("closed " + error); }));
    (void)TakeEvents({""});

    int granted = 0;
    auto display = front.DisplayRewarded(
        "Upgrade Speed", [&granted] { ++granted; }, true);
    Seconds(1);
    EXPECT_EQ(heard, Names{"started"});
    EXPECT_FALSE(front.IsRewardedReady());
    Seconds(2.5);
    EXPECT_EQ(Outcome(display), "false") << "every rewarded close carries an error text";
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(heard,
              (Names{"started", "rewarded Upgrade Speed", "closed NO REWARD. USE CALLBACK"}));
    EXPECT_FALSE(service->HasRewardAction("Upgrade Speed"));
    EXPECT_FALSE(front.IsConditionalDisplay()) << "a granted and closed reward resets the pacing";
    EXPECT_EQ(TakeEvents({"print", "shown", "failed", "request", "loaded"}),
              (Names{"print rewarded {location: Upgrade Speed}",
                     "failed loading rewarded {error: NO REWARDED FETCHED}",
                     "failed displaying rewarded {error: NO REWARD. USE CALLBACK}",
                     "request loading rewarded {}",
                     "shown rewarded {location: Upgrade Speed, success: False}"}));

    // The next video loads by itself; its reward runs the next action, once.
    Seconds(1.1);
    EXPECT_TRUE(front.IsRewardedReady());
    auto again = front.DisplayRewarded(
        "Upgrade Speed", [&granted] { granted += 10; }, true);
    Seconds(3.5);
    EXPECT_EQ(Outcome(again), "false");
    EXPECT_EQ(granted, 11);
}

}  // namespace
