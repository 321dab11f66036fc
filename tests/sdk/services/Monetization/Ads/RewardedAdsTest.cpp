// Rewarded ads over the mediation network's simulator: the whole road from the front, the order
// of reward and close, the reward action of each display, and the simulated provider.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTest.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ui/Button.h"
#include "sdk/services/Monetization/Ads/Provider/IronSourceProvider.h"
#include "sdk/services/Monetization/Ads/UI/RewardedButtonLock.h"

namespace {

using namespace AdsTests;
using Vorlin::Services::Monetization::MonetizationManager;
using Vorlin::Services::Monetization::MonetizationServices;

// Sets the rewarded video's part and leaves the other simulator settings at their defaults. The
// settings come back by value, so a test can adjust them further, as the one with rewardAfterClose
// does, before it hands them to UseNetwork.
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
    // The front owns the manager made here. The raw pointer kept on the side lets the test look
    // into the very instance the front runs, and it is checked for null before its first use.
    MonetizationServices::SetAdsFactory([&service] {
        auto made = std::make_unique<AdsManager>();
        service = made.get();
        return made;
    });
    auto& front = MonetizationManager::Instance();

    auto started = front.Init();
    EXPECT_TRUE(started.IsPending()) << "waits for the rewarded preload";
    // The simulated load takes 1.0 second, so 1.1 seconds carry the start-up just past it; before
    // that the promise has to be pending.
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
    // One second into a three-second show: the start has been heard, but neither reward nor close.
    // The loaded video is in use by now, so the front reports no rewarded ad ready.
    Seconds(1);
    EXPECT_EQ(heard, Names{"started"});
    EXPECT_FALSE(front.IsRewardedReady());
    // 1 + 2.5 seconds go past the end of the 3-second show, and the half second left over is
    // shorter than the next video's 1-second load.
    Seconds(2.5);
    // The promise gives false although the reward was granted, because the close carries an error
    // text. A caller therefore can't decide from this result whether to grant; the action it
    // passed in does the granting.
    EXPECT_EQ(Outcome(display), "false") << "every rewarded close carries an error text";
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(heard,
              (Names{"started", "rewarded Upgrade Speed", "closed NO REWARD. USE CALLBACK"}));
    EXPECT_FALSE(service->HasRewardAction("Upgrade Speed"));
    EXPECT_FALSE(front.IsConditionalDisplay()) << "a granted and closed reward resets the pacing";
    // The start-up's events were taken before the display, so this list covers the display alone.
    // The request for the next video stands in it ahead of the shown event, which reports success
    // False even though the reward ran.
    EXPECT_EQ(TakeEvents({"print", "shown", "failed", "request", "loaded"}),
              (Names{"print rewarded {location: Upgrade Speed}",
                     "failed loading rewarded {error: NO REWARDED FETCHED}",
                     "failed displaying rewarded {error: NO REWARD. USE CALLBACK}",
                     "request loading rewarded {}",
                     "shown rewarded {location: Upgrade Speed, success: False}"}));

    // The next video loads by itself; its reward runs the next action, once.
    Seconds(1.1);
    EXPECT_TRUE(front.IsRewardedReady());
    // The same location gets a new action. Adding 10 instead of 1 tells the two apart: 1 + 10
    // gives 11, whereas running the first action a second time would give 2, and running both
    // would give 12.
    auto again = front.DisplayRewarded(
        "Upgrade Speed", [&granted] { granted += 10; }, true);
    Seconds(3.5);
    EXPECT_EQ(Outcome(again), "false");
    EXPECT_EQ(granted, 11);
}

TEST_F(RewardedAdsTest, RewardAndCloseInEitherOrderGrantOnceAndResetThePacing) {
    // The granted count drives three expectations: how often the action ran, whether the pacing
    // was reset, and whether the action is still stored.
    struct Case {
        const char* name;
        Platform::AdShowOutcome outcome;
        bool rewardAfterClose;
        int granted;
    };
    const Case cases[] = {
        {"rewarded then closed", Platform::AdShowOutcome::Completed, false, 1},
        {"closed then rewarded", Platform::AdShowOutcome::Completed, true, 1},
        {"closed early", Platform::AdShowOutcome::Skipped, false, 0},
        {"show failed", Platform::AdShowOutcome::Failed, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(R"("interstitialPreloadingType": "NO_PRELOADING", "minimumTime": 5)");
        auto settings = Rewarded(0.5, 1.0, c.outcome);
        settings.rewardAfterClose = c.rewardAfterClose;
        UseNetwork(settings);
        StartAds();
        // Ten seconds cover both the 0.5-second load and the minimumTime of 5, so the conditional
        // display is open before the ad is shown. Without that starting point the later check on
        // the pacing could not tell a reset from a wait that had never ended.
        Seconds(10);
        ASSERT_TRUE(init.IsResolved());
        ASSERT_TRUE(ads->IsRewardedReady());
        ASSERT_TRUE(ads->IsConditionalDisplay());

        int granted = 0;
        auto display = ads->DisplayRewarded(
            "Level Up Rewarded", [&granted] { ++granted; }, false);
        Seconds(1.5);
        // The result is false in all four cases, granted or not, so the difference between them
        // has to be read from the action's count and from the manager's state.
        EXPECT_EQ(Outcome(display), "false");
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(ads->IsConditionalDisplay(), c.granted == 0)
            << "only a granted reward resets the pacing";
        EXPECT_EQ(ads->HasRewardAction("Level Up Rewarded"), c.granted == 0)
            << "an action whose ad gave no reward stays stored";
        // The manager goes while the local counter is still alive: in the cases without a reward
        // it still stores an action that refers to that counter. It also leaves the next case to
        // start with a manager of its own.
        ads.reset();
    }
}

TEST_F(RewardedAdsTest, ACallForAnotherLocationDuringADisplayLeavesTheRewardWithTheAdOnShow) {
    UseSettings(R"("interstitialPreloadingType": "NO_PRELOADING")");
    UseNetwork(Rewarded(0.5, 2.0, Platform::AdShowOutcome::Completed));
    StartAds();
    Seconds(1);
    ASSERT_TRUE(ads->IsRewardedReady());
    Names heard;
    auto listening = ads->RewardedRewarded.Connect(
        [&heard](const std::string& location) { heard.push_back(location); });

    Names granted;
    auto first = ads->DisplayRewarded(
        "Upgrade Speed", [&granted] { granted.push_back("speed"); }, true);
    // Half a second into the two-second show, so the second call arrives while the first ad is
    // still on screen.
    Seconds(0.5);
    auto second = ads->DisplayRewarded(
        "Camp", [&granted] { granted.push_back("camp"); }, true);
    EXPECT_EQ(Outcome(second), "pending") << "shares the display in progress";
    // 0.5 + 2 seconds pass the end of the show. The one close settles both promises, the second
    // caller's included, although no ad of its own was shown.
    Seconds(2);
    EXPECT_EQ(Outcome(first), "false");
    EXPECT_EQ(Outcome(second), "false");
    // The reward follows the location that opened the ad, not the latest call. Were it matched to
    // the latest call, this list would hold "camp".
    EXPECT_EQ(granted, Names{"speed"});
    EXPECT_EQ(heard, Names{"Upgrade Speed"});
    EXPECT_TRUE(ads->HasRewardAction("Camp")) << "its own display has not run yet";

    // Its own display later runs it.
    Seconds(1);
    // The second before this call lets the next video load, which takes 0.5 seconds. The new
    // action takes the place of the one stored for Camp during the earlier display, so "camp
    // again" is granted and the older "camp" never is.
    auto own = ads->DisplayRewarded(
        "Camp", [&granted] { granted.push_back("camp again"); }, true);
    Seconds(2.5);
    EXPECT_EQ(Outcome(own), "false");
    EXPECT_EQ(granted, (Names{"speed", "camp again"}));
}

TEST_F(RewardedAdsTest, TheSimulatedProviderFollowsItsSettings) {
    struct Case {
        bool success;
        const char* result;
        const char* closed;
        int granted;
    };
    for (const Case& c : {Case{true, "true", "", 1}, Case{false, "false", "ISSUE", 0}}) {
        SCOPED_TRACE(c.closed);
        // The JSON text stops right after adFinishesWithSuccess so that the case's value can be
        // joined on; the final brace closes editorConfig.
        UseSettings(std::string(R"("interstitialPreloadingType": "NO_PRELOADING",
            "editorConfig": {"rewardedAvailable": true, "loadingTime": 0.5, "displayTime": 1.0,
                             "adFinishesWithSuccess": )") +
                    (c.success ? "true" : "false") + "}");
        StartAds({AdsManager::EditorProviderKind()});
        EXPECT_EQ(ads->AdsProvider()->Name(), "EDITOR ADS");
        Seconds(0.6);
        ASSERT_TRUE(init.IsResolved());
        ASSERT_TRUE(ads->IsRewardedReady());
        Names heard;
        auto onClosed = ads->RewardedClosed.Connect(
            [&heard](const std::string& error) { heard.push_back("closed " + error); });
        auto onRewarded = ads->RewardedRewarded.Connect(
            [&heard](const std::string& location) { heard.push_back("rewarded " + location); });

        int granted = 0;
        auto display = ads->DisplayRewarded(
            "Chest", [&granted] { ++granted; }, false);
        Seconds(1.1);
        EXPECT_EQ(Outcome(display), c.result);
        EXPECT_EQ(granted, c.granted);
        // This provider closes first and rewards afterwards, the reverse of the default order of
        // the network simulator. A successful close has an empty error, which leaves "closed "
        // with its trailing space and lets the display's promise give true.
        Names expected{std::string("closed ") + c.closed};
        if (c.success) {
            expected.push_back("rewarded Chest");
        }
        EXPECT_EQ(heard, expected);
        ads.reset();
    }
}

TEST_F(RewardedAdsTest, TheProviderChoice) {
    UseSettings("");
    UseNetwork({});
    // The inner handler checks the message and throws again, so that the outer check still sees
    // the exception and its type.
    EXPECT_THROW(
        {
            try {
                StartAds({});
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "YOU HAVE NO PROVIDER BRIDGE IMPORTED");
                throw;
            }
        },
        std::runtime_error);
    // The manager is already in place although the start threw, and asking it to start again
    // yields a promise that stays pending.
    EXPECT_TRUE(ads->Init().IsPending()) << "the failed start never settles";

    // Clearing the log first makes sure the warning found below comes from the start with two
    // providers.
    log().Clear();
    StartAds({AdsManager::BuiltInProviders().front(), AdsManager::EditorProviderKind()});
    EXPECT_TRUE(log().Contains(
        Engine::LogType::Warning,
        "YOU HAVE MORE THAN ONE PROVIDER BRIDGE. Please be sure to clean you project. On device, "
        "the provider that will be used is : IronSourceProvider"));
    EXPECT_EQ(ads->AdsProvider()->Name(), "IRONSOURCE");
}

TEST_F(RewardedAdsTest, WithoutAnApplicationKeyTheStartFailsButSettlesAndDisplaysMiss) {
    UseSettings(R"("ironsourceConfig": {"androidAppKey": ""})");
    auto& simulator = UseNetwork(Rewarded(0.5, 1.0, Platform::AdShowOutcome::Completed));
    (void)TakeEvents({""});
    StartAds();
    EXPECT_FALSE(simulator.initialized());
    EXPECT_EQ(TakeEvents({"initialize ad provider"}),
              (Names{"initialize ad provider {state: START, provider name: IRONSOURCE}",
                     "initialize ad provider {state: FAILED, provider name: IRONSOURCE}"}));
    // Five seconds are far more than the 0.5-second load, so a promise still pending here would
    // mean that a failed provider can hold up the start-up for good.
    Seconds(5);
    EXPECT_FALSE(init.IsPending()) << "the preloads fail without a started network";

    bool granted = false;
    // No time passes between the call and the reading of its outcome: with nothing loaded the
    // display gives false at once, is reported as missed, and doesn't run the action.
    EXPECT_EQ(Outcome(ads->DisplayRewarded(
                  "Chest", [&granted] { granted = true; }, false)),
              "false");
    EXPECT_EQ(TakeEvents({"missed"}), Names{"missed rewarded {location: Chest}"});
    EXPECT_FALSE(granted);
}

TEST_F(RewardedAdsTest, TheRewardedButtonIsUsableOnlyWhileTheFrontHasAnAdReady) {
    UseSettings(R"("interstitialPreloadingType": "NO_PRELOADING")");
    UseNetwork(Rewarded(1.0, 1.0, Platform::AdShowOutcome::Completed));
    MonetizationServices::SetAdsFactory([] { return std::make_unique<AdsManager>(); });
    auto* object = runtime().CreateGameObject("WatchButton");
    auto* button = object->AddComponent<Engine::UI::Button>();
    object->AddComponent<Vorlin::Tools::UI::RewardedButtonLock>();
    EXPECT_FALSE(button->interactable()) << "the front has not started";

    auto& front = MonetizationManager::Instance();
    (void)front.Init();
    Seconds(1.1);
    ASSERT_TRUE(front.IsRewardedReady());
    // The front binds its events inside the load that completes the start-up, so it hears it.
    EXPECT_TRUE(button->interactable());

    auto display = front.DisplayRewarded(
        "Chest", [] {}, true);
    // Two frames are enough for the display to begin and for the button to hear that the loaded ad
    // is taken.
    Step(2);
    EXPECT_FALSE(button->interactable());
    // 2.2 seconds cover the 1.0-second show followed by the 1.0-second load of the next video, so
    // the button has gone from locked to usable again.
    Seconds(2.2);
    ASSERT_EQ(Outcome(display), "false");
    EXPECT_TRUE(button->interactable()) << "the next video has loaded";

    EXPECT_TRUE(button->Click());
    EXPECT_FALSE(button->interactable()) << "a tap disables it at once";
    // The display that follows runs a whole show with the button gone. Its start, close and reload
    // raise the front's events again, which would reach freed objects if the lock's connections
    // outlived it.
    runtime().Destroy(object);
    Step();
    // A destroyed lock hears nothing more.
    auto later = front.DisplayRewarded(
        "Chest", [] {}, true);
    Seconds(2.5);
    EXPECT_EQ(Outcome(later), "false");
}

}  // namespace
