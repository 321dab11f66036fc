/*
 * Drives the ad mediation simulator frame by frame and checks which events it raises, in what
 * order and when. The fixture installs a simulator as the process-wide network and connects an
 * EventLog, which turns each signal into a line of text. A test then repeats one pattern: call the
 * network, check that nothing has been raised yet, step the engine, and compare the lines taken
 * from the log. Timings rest on Quick's short delays and on frames of 1/60 second.
 */
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Time.h"
#include "platform/vendors/AdMediationSimulator.h"

namespace {

using Platform::AdInfo;
using Platform::AdShowOutcome;
using Platform::AdUnit;
using Platform::ErrorInfo;
using Platform::PlacementInfo;

// Empty text keeps the ad info out of the recorded line; EventLog stores it by event name instead.
std::string Arg(const AdInfo&) {
    return {};
}
std::string Arg(bool value) {
    return value ? "true" : "false";
}
std::string Arg(const ErrorInfo& error) {
    return std::to_string(error.code);
}
// For example "DefaultRewardedVideo:Virtual Item:1".
std::string Arg(const PlacementInfo& placement) {
    return placement.placementName + ":" + placement.rewardName + ":" +
           std::to_string(placement.rewardAmount);
}

// Every event of a network as "Name" or "Name(arguments)", with the frame it came in and the
// ad info it carried.
class EventLog {
  public:
    explicit EventLog(Platform::AdMediationNetwork& network) {
        Add(network.RewardedVideoAdOpened, "RewardedVideoAdOpened");
        Add(network.RewardedVideoAdClosed, "RewardedVideoAdClosed");
        Add(network.RewardedVideoAdStarted, "RewardedVideoAdStarted");
        Add(network.RewardedVideoAdEnded, "RewardedVideoAdEnded");
        Add(network.RewardedVideoAdRewarded, "RewardedVideoAdRewarded");
        Add(network.RewardedVideoAdShowFailed, "RewardedVideoAdShowFailed");
        Add(network.RewardedVideoAvailabilityChanged, "RewardedVideoAvailabilityChanged");
        Add(network.InterstitialAdReady, "InterstitialAdReady");
        Add(network.InterstitialAdLoadFailed, "InterstitialAdLoadFailed");
        Add(network.InterstitialAdOpened, "InterstitialAdOpened");
        Add(network.InterstitialAdShowSucceeded, "InterstitialAdShowSucceeded");
        Add(network.InterstitialAdShowFailed, "InterstitialAdShowFailed");
        Add(network.InterstitialAdClicked, "InterstitialAdClicked");
        Add(network.InterstitialAdClosed, "InterstitialAdClosed");
        Add(network.BannerAdLoaded, "BannerAdLoaded");
        Add(network.BannerAdLoadFailed, "BannerAdLoadFailed");
        Add(network.BannerAdClicked, "BannerAdClicked");
        Add(network.BannerAdScreenPresented, "BannerAdScreenPresented");
        Add(network.BannerAdScreenDismissed, "BannerAdScreenDismissed");
        Add(network.BannerAdLeftApplication, "BannerAdLeftApplication");
    }

    // The events since the last call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    // Gets one entry for each event, but Take does not clear it. After the first Take its indexes
    // no longer match those of events, so entries have to be counted from the end.
    std::vector<int> frames;
    // Holds the latest ad info for each event name. Looking up an event that has not come yields a
    // default-made entry, not an error.
    std::map<std::string, AdInfo> ads;
    // Stays true once a single event has arrived on another thread than the one that built the
    // log.
    bool offMainThread = false;

  private:
    // Joins the arguments that have text with commas. A reward event with a placement and an ad
    // info becomes "RewardedVideoAdRewarded(DefaultRewardedVideo:Virtual Item:1)", since the ad
    // info adds nothing, and an event with an ad info alone is just its name. The callback
    // captures this, so the log must stay at its address while connected.
    template <class... A>
    void Add(Engine::Signal<A...>& signal, std::string name) {
        connections_.push_back(signal.Connect([this, name](A... args) {
            std::string text;
            ((text += (Arg(args).empty() ? "" : (text.empty() ? "" : ",") + Arg(args))), ...);
            events.push_back(text.empty() ? name : name + "(" + text + ")");
            frames.push_back(Engine::Time::frameCount());
            offMainThread = offMainThread || std::this_thread::get_id() != main_;
            (Keep(name, args), ...);
        }));
    }
    // Called for every argument of an event; for types other than AdInfo the body is empty.
    template <class T>
    void Keep(const std::string& name, const T& value) {
        if constexpr (std::is_same_v<T, AdInfo>) {
            ads[name] = value;
        }
    }

    // Taken when the log is built, so the log must be created on the main thread.
    std::thread::id main_ = std::this_thread::get_id();
    std::vector<Engine::Connection> connections_;
};

class AdMediationSimulatorTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The network belongs to the whole process, so a simulator left by another test would
        // otherwise carry over into this one.
        Platform::Vendors::ResetAdNetwork();
    }
    void TearDown() override {
        // The network goes while the engine is still up, the reverse of the order in SetUp.
        Platform::Vendors::ResetAdNetwork();
        EngineTest::TearDown();
    }

    // At 60 frames a second a load takes 30 frames and a show 120.
    static Platform::AdMediationSimulatorSettings Quick() {
        Platform::AdMediationSimulatorSettings settings;
        for (auto* unit : {&settings.rewardedVideo, &settings.interstitial, &settings.banner}) {
            unit->loadSeconds = 0.5;
            unit->showSeconds = 2.0;
        }
        return settings;
    }

    // A simulator installed as the process's network, with an event log on it.
    Platform::AdMediationSimulator& Install(Platform::AdMediationSimulatorSettings settings) {
        auto simulator = std::make_unique<Platform::AdMediationSimulator>(std::move(settings));
        // The reference is taken before ownership moves to the process-wide slot. It holds until
        // that network is reset or replaced, so a test must not use it after another Install.
        auto& network = *simulator;
        Platform::Vendors::SetAdNetwork(std::move(simulator));
        events_ = std::make_unique<EventLog>(network);
        return network;
    }

    // Enough frames for the delay to pass (1/60 s each), and one more.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0)) + 1); }

    EventLog& events() { return *events_; }

  private:
    std::unique_ptr<EventLog> events_;
};

TEST_F(AdMediationSimulatorTest, RewardedVideosLoadByThemselvesAndAnswerInALaterFrame) {
    auto& network = Install(Quick());
    EXPECT_EQ(&Platform::Vendors::AdNetwork(), &network);
    network.Init("harmless-test-key");
    EXPECT_TRUE(events().events.empty());
    Step(20);  // a third of the load time
    EXPECT_TRUE(events().events.empty());
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    // This adds 31 frames to the 20 above, which is past the 30 that a load takes. No load was
    // asked for: Init alone starts the first one.
    StepSeconds(0.5);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"RewardedVideoAvailabilityChanged(true)"});
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    EXPECT_EQ(events().ads["RewardedVideoAvailabilityChanged"].adUnit, "rewarded_video");
    EXPECT_FALSE(events().offMainThread);

    // Asked again while a video is there: answered at once, in the next frame.
    network.LoadRewardedVideo();
    // Even an answer that is known already waits for the next frame, so a caller never gets an
    // event inside its own call.
    EXPECT_TRUE(events().events.empty());
    Step();
    EXPECT_EQ(events().Take(), std::vector<std::string>{"RewardedVideoAvailabilityChanged(true)"});
    // The key itself is never written anywhere.
    for (const auto& line : log().lines()) {
        EXPECT_EQ(line.text.find("harmless-test-key"), std::string::npos) << line.text;
    }
}

TEST_F(AdMediationSimulatorTest, RewardedShowOutcomesGiveTheirEventsInOrder) {
    struct Case {
        const char* name;
        AdShowOutcome outcome;
        bool rewardAfterClose;
        // The events of the frame after the call to show, then those of the frame in which the ad
        // ends.
        std::vector<std::string> atShow;
        std::vector<std::string> atEnd;
    };
    const std::string reward = "RewardedVideoAdRewarded(DefaultRewardedVideo:Virtual Item:1)";
    const std::vector<Case> cases = {
        {"completed",
         AdShowOutcome::Completed,
         false,
         {"RewardedVideoAdOpened", "RewardedVideoAvailabilityChanged(false)",
          "RewardedVideoAdStarted"},
         {reward, "RewardedVideoAdEnded", "RewardedVideoAdClosed"}},
        {"completed, reward after the close",
         AdShowOutcome::Completed,
         true,
         {"RewardedVideoAdOpened", "RewardedVideoAvailabilityChanged(false)",
          "RewardedVideoAdStarted"},
         {"RewardedVideoAdEnded", "RewardedVideoAdClosed", reward}},
        {"skipped",
         AdShowOutcome::Skipped,
         false,
         {"RewardedVideoAdOpened", "RewardedVideoAvailabilityChanged(false)",
          "RewardedVideoAdStarted"},
         {"RewardedVideoAdClosed"}},
        {"failed",
         AdShowOutcome::Failed,
         false,
         {"RewardedVideoAdShowFailed(1022)", "RewardedVideoAvailabilityChanged(false)"},
         {}},  // nothing ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = Quick();
        settings.rewardedVideo.showOutcome = c.outcome;
        settings.rewardAfterClose = c.rewardAfterClose;
        // Replaces the simulator and the log of the previous case, so no state carries over
        // between cases.
        auto& network = Install(settings);
        network.Init("key");
        StepSeconds(0.5);
        events().Take();

        network.ShowRewardedVideo();
        // The video is used up by the call itself, a frame before the event that reports it.
        EXPECT_FALSE(network.IsRewardedVideoAvailable());
        EXPECT_TRUE(events().events.empty());
        Step();
        EXPECT_EQ(events().Take(), c.atShow);
        if (c.outcome == AdShowOutcome::Failed) {
            // Nothing is on screen, and the next video is being fetched already.
            EXPECT_FALSE(network.Showing().has_value());
            StepSeconds(0.5);
            EXPECT_EQ(events().Take(),
                      std::vector<std::string>{"RewardedVideoAvailabilityChanged(true)"});
            continue;
        }
        {
            const auto showing = network.Showing();
            ASSERT_TRUE(showing.has_value());
            EXPECT_EQ(showing->unit, AdUnit::RewardedVideo);
            EXPECT_EQ(showing->placementName, "DefaultRewardedVideo");
            // One frame has passed since the show began, so 2 - 1/60 seconds are left, about
            // 1.983.
            EXPECT_NEAR(showing->remainingSeconds, 2.0 - 1.0 / 60.0, 1e-6);
            EXPECT_EQ(events().ads["RewardedVideoAdOpened"].placementName, "DefaultRewardedVideo");
        }
        // That makes 61 of the 120 frames, so the ad is still running. The 61 that follow carry it
        // just past its end.
        Step(60);
        EXPECT_TRUE(events().events.empty());
        StepSeconds(1.0);
        // Copied to pick out the frame of the first closing event. With three events it is the
        // third entry from the back, and if it equals the last entry, all three came in one frame.
        const auto frames = events().frames;
        EXPECT_EQ(events().Take(), c.atEnd);
        EXPECT_EQ(frames.back(), frames[frames.size() - c.atEnd.size()]);  // one frame
        // The shared auction id shows that both events speak of the same ad.
        EXPECT_EQ(events().ads["RewardedVideoAdClosed"].auctionId,
                  events().ads["RewardedVideoAdOpened"].auctionId);
        EXPECT_FALSE(network.Showing().has_value());

        // The next video loads by itself.
        StepSeconds(0.5);
        EXPECT_EQ(events().Take(),
                  std::vector<std::string>{"RewardedVideoAvailabilityChanged(true)"});
    }
}

TEST_F(AdMediationSimulatorTest, RewardedVideoWithoutFill) {
    auto settings = Quick();
    settings.rewardedVideo.fillRate = 0.0;
    settings.rewardedRetrySeconds = 3.0;
    auto& network = Install(settings);
    network.Init("key");
    StepSeconds(0.5);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"RewardedVideoAvailabilityChanged(false)"});

    network.ShowRewardedVideo();
    Step();
    EXPECT_EQ(events().Take(), std::vector<std::string>{"RewardedVideoAdShowFailed(520)"});

    // The retries that still find nothing are silent; the first that fills is reported.
    StepSeconds(3.5);
    EXPECT_TRUE(events().Take().empty());
    // The simulator's live settings are changed here, so the next retry already fills.
    network.settings().rewardedVideo.fillRate = 1.0;
    StepSeconds(3.5);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"RewardedVideoAvailabilityChanged(true)"});

    // A placement that does not exist is refused, the video stays.
    network.ShowRewardedVideo("Nowhere");
    Step();
    EXPECT_EQ(events().Take(), std::vector<std::string>{"RewardedVideoAdShowFailed(524)"});
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    EXPECT_FALSE(network.GetPlacementInfo("Nowhere").has_value());
    EXPECT_EQ(network.GetPlacementInfo("DefaultRewardedVideo"),
              (PlacementInfo{"DefaultRewardedVideo", "Virtual Item", 1}));

    // An explicit load always gets an answer, even when nothing changed.
    network.settings().rewardedVideo.fillRate = 0.0;
    // Uses up the stored video, so that the explicit load below finds nothing, and then drops the
    // events this causes.
    network.ShowRewardedVideo();
    network.CloseShowingAd();
    Step(2);
    events().Take();
    network.LoadRewardedVideo();
    StepSeconds(0.5);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"RewardedVideoAvailabilityChanged(false)"});
}

TEST_F(AdMediationSimulatorTest, InterstitialLoadAndShow) {
    auto settings = Quick();
    settings.interstitial.fillRate = 0.0;
    auto& network = Install(settings);
    // Initialises interstitials alone; the attempt to show a rewarded video further down relies on
    // that.
    network.Init("key", {AdUnit::Interstitial});
    // Unlike rewarded videos, an interstitial is loaded on request, so the test asks before each
    // show.
    network.LoadInterstitial();
    StepSeconds(0.5);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"InterstitialAdLoadFailed(509)"});
    network.ShowInterstitial();
    Step();
    EXPECT_EQ(events().Take(), std::vector<std::string>{"InterstitialAdShowFailed(520)"});

    network.settings().interstitial.fillRate = 1.0;
    network.LoadInterstitial();
    network.LoadInterstitial();  // one answer for both
    StepSeconds(0.5);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"InterstitialAdReady"});
    EXPECT_TRUE(network.IsInterstitialReady());

    network.ShowInterstitial("DefaultInterstitial");
    // The ad counts as used from the call on, before its opening is reported.
    EXPECT_FALSE(network.IsInterstitialReady());
    Step();
    EXPECT_EQ(events().Take(),
              (std::vector<std::string>{"InterstitialAdOpened", "InterstitialAdShowSucceeded"}));
    network.ShowRewardedVideo();  // one ad at a time (and rewarded videos are not initialised)
    network.ClickShowingAd();
    Step();
    EXPECT_EQ(events().Take(), (std::vector<std::string>{"RewardedVideoAdShowFailed(508)",
                                                         "InterstitialAdClicked"}));
    StepSeconds(2.0);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"InterstitialAdClosed"});

    network.settings().interstitial.showOutcome = AdShowOutcome::Failed;
    network.LoadInterstitial();
    StepSeconds(0.5);
    network.ShowInterstitial();
    Step();
    // The ready event is still in the list because nothing was taken since the load. The failed
    // show uses up the ad all the same, so none is ready afterwards.
    EXPECT_EQ(events().Take(),
              (std::vector<std::string>{"InterstitialAdReady", "InterstitialAdShowFailed(1022)"}));
    EXPECT_FALSE(network.Showing().has_value());
    EXPECT_FALSE(network.IsInterstitialReady());
}

TEST_F(AdMediationSimulatorTest, BannerLoadDisplayClickAndHide) {
    auto& network = Install(Quick());
    // Asked before Init, the load is refused, but the refusal too comes as an event in a later
    // frame.
    network.LoadBanner(Platform::BannerSize::BANNER(), Platform::BannerPosition::TOP);
    Step();
    EXPECT_EQ(events().Take(), std::vector<std::string>{"BannerAdLoadFailed(508)"});

    network.Init("key", {AdUnit::Banner});
    network.LoadBanner(Platform::BannerSize::BANNER(), Platform::BannerPosition::BOTTOM);
    network.DisplayBanner();  // before the load ends: shown once loaded
    ASSERT_TRUE(network.Banner().has_value());
    // The wish to display is remembered while the banner loads: it exists but is not visible yet,
    // and turns visible with the load, without another call.
    EXPECT_FALSE(network.Banner()->visible);
    StepSeconds(0.5);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"BannerAdLoaded"});
    EXPECT_TRUE(network.Banner()->visible);
    EXPECT_EQ(network.Banner()->size, Platform::BannerSize::BANNER());
    EXPECT_EQ(network.Banner()->position, Platform::BannerPosition::BOTTOM);

    network.ClickBanner();
    Step();
    EXPECT_EQ(events().Take(),
              (std::vector<std::string>{"BannerAdClicked", "BannerAdScreenPresented"}));
    network.DismissBannerScreen();
    // With true the click leaves the application instead of presenting a screen. The events of
    // this call and the one before it come in the same frame, in the order of the calls.
    network.ClickBanner(true);
    Step();
    EXPECT_EQ(events().Take(),
              (std::vector<std::string>{"BannerAdScreenDismissed", "BannerAdClicked",
                                        "BannerAdLeftApplication"}));

    // Display and hide raise nothing; a hidden banner cannot be clicked.
    network.HideBanner();
    EXPECT_FALSE(network.Banner()->visible);
    network.ClickBanner();
    Step();
    EXPECT_TRUE(events().Take().empty());

    // A load that does not fill leaves no banner; destroying cancels a load under way.
    network.settings().banner.fillRate = 0.0;
    // The unknown placement gets its own refusal and does not get in the way of the next load, so
    // two calls give two different failures.
    network.LoadBanner(Platform::BannerSize::LARGE(), Platform::BannerPosition::TOP, "Nowhere");
    network.LoadBanner(Platform::BannerSize::LARGE(), Platform::BannerPosition::TOP);
    StepSeconds(0.5);
    EXPECT_EQ(events().Take(),
              (std::vector<std::string>{"BannerAdLoadFailed(524)", "BannerAdLoadFailed(509)"}));
    EXPECT_FALSE(network.Banner().has_value());
    network.settings().banner.fillRate = 1.0;
    network.LoadBanner(Platform::BannerSize::LARGE(), Platform::BannerPosition::TOP);
    // The cancelled load gives no event, neither loaded nor failed, though the time for it passes.
    network.DestroyBanner();
    StepSeconds(0.5);
    EXPECT_TRUE(events().Take().empty());
}

TEST_F(AdMediationSimulatorTest, WhatTheAgentIsToldAndAnEmptyKey) {
    auto& network = Install(Quick());
    // Consent, segment and tracking are set before Init and must survive both the refused one and
    // the accepted one.
    network.SetConsent(false);
    network.SetSegment({"abShopB"});
    network.ShouldTrackNetworkState(true);
    network.Init("");
    EXPECT_FALSE(network.initialized());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "without an application key"));
    network.LoadInterstitial();
    StepSeconds(0.5);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"InterstitialAdLoadFailed(508)"});

    network.Init("key");
    // The second call changes nothing that the test can see except for a warning in the log.
    network.Init("other key");
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "Init called again"));
    StepSeconds(0.5);
    EXPECT_EQ(network.consent(), false);
    EXPECT_TRUE(network.tracksNetworkState());
    EXPECT_EQ(events().ads["RewardedVideoAvailabilityChanged"].segmentName, "abShopB");
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "SetSegment \"abShopB\""));
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "SetConsent false"));
}

TEST_F(AdMediationSimulatorTest, ThePlayerClosesARewardedVideoEarly) {
    auto& network = Install(Quick());
    network.Init("key");
    StepSeconds(0.5);
    network.ShowRewardedVideo();
    // Half a second into a show of two seconds.
    Step(30);
    events().Take();
    network.CloseShowingAd();
    Step();
    // An early close brings neither the reward nor the ended event.
    EXPECT_EQ(events().Take(), std::vector<std::string>{"RewardedVideoAdClosed"});
    // Runs past the time at which the ad would have ended by itself. The one event is the next
    // video, so the closed show leaves no late events behind.
    StepSeconds(2.0);
    EXPECT_EQ(events().Take(), std::vector<std::string>{"RewardedVideoAvailabilityChanged(true)"});
}

TEST_F(AdMediationSimulatorTest, AListenerMayReplaceTheNetworkInsideItsCallback) {
    auto& network = Install(Quick());
    network.Init("key");
    StepSeconds(0.5);
    network.ShowRewardedVideo();
    StepSeconds(0.1);
    int rewards = 0;
    auto onReward = network.RewardedVideoAdRewarded.Connect([&rewards](PlacementInfo, AdInfo) {
        ++rewards;
        // Destroys the network while it is still raising this very event, so the simulator must
        // not touch itself once the callback returns. From here on the reference network is
        // dangling, and the test goes through Vendors instead.
        Platform::Vendors::ResetAdNetwork();
    });
    StepSeconds(2.0);
    EXPECT_EQ(rewards, 1);
    // The old network is gone with the rest of its answers; a fresh default one takes its place.
    EXPECT_FALSE(Platform::Vendors::AdNetwork().IsRewardedVideoAvailable());
}

TEST_F(AdMediationSimulatorTest, TheDefaultNetworkReadsItsSettingsAsset) {
    TestHarness::TempFolder assets;
    // Names just some of the settings; those left out keep their defaults.
    assets.Write("Resources/Vendors/AdMediationSimulator.json", R"({
        "type": "AdMediationSimulatorAsset",
        "fields": {
            "interstitial": {"fillRate": 0, "loadSeconds": 0.25, "showOutcome": "Skipped"},
            "placements": [{"name": "Shop", "unit": "RewardedVideo", "rewardName": "Coins",
                            "rewardAmount": 50}]
        }
    })");
    StartRuntime({assets.path()});
    // The runtime must know the asset folder before the reset, because the next call to AdNetwork
    // makes a default network that reads its settings from there.
    Platform::Vendors::ResetAdNetwork();
    // AdNetwork returns the general interface, and the settings belong to the simulator. The cast
    // gives null for another kind of network, which the ASSERT stops on.
    auto* simulator =
        dynamic_cast<Platform::AdMediationSimulator*>(&Platform::Vendors::AdNetwork());
    ASSERT_NE(simulator, nullptr);
    EXPECT_EQ(simulator->settings().interstitial.fillRate, 0.0);
    EXPECT_EQ(simulator->settings().interstitial.loadSeconds, 0.25);
    EXPECT_EQ(simulator->settings().interstitial.showOutcome, AdShowOutcome::Skipped);
    EXPECT_EQ(simulator->GetPlacementInfo(""), (PlacementInfo{"Shop", "Coins", 50}));

    // Without the asset the defaults hold.
    StartRuntime();
    Platform::Vendors::ResetAdNetwork();
    // The reset ended the earlier simulator, so the old pointer must be fetched anew before it is
    // used.
    simulator = dynamic_cast<Platform::AdMediationSimulator*>(&Platform::Vendors::AdNetwork());
    ASSERT_NE(simulator, nullptr);
    EXPECT_EQ(simulator->settings().interstitial.fillRate, 1.0);
}

}  // namespace
