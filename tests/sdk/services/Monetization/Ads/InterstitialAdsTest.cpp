// Interstitials and banners over the mediation network's simulator: the loading screen and its
// real-time limit, load retries, pacing, game time around a display, and the banner's states.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTest.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ui/Image.h"
#include "sdk/services/Monetization/Ads/BannerBackgroundBehaviour.h"

namespace {

using namespace AdsTests;
using Platform::AdShowOutcome;

// JSON members that UseSettings puts into the advertising settings. Without preloading, an ad is
// loaded only when a test asks for it, which keeps load times and events predictable.
constexpr const char* kNoPreloading =
    R"("interstitialPreloadingType": "NO_PRELOADING", "rewardedPreloadingType": "NO_PRELOADING")";

// Sets up the interstitial alone; the other ad kinds keep the simulator's defaults. Times are in
// seconds, and a fill rate of 0.0 makes each load fail while 1.0 makes each succeed.
Platform::AdMediationSimulatorSettings Interstitial(double fillRate, double loadSeconds,
                                                    double showSeconds, AdShowOutcome outcome) {
    Platform::AdMediationSimulatorSettings settings;
    settings.interstitial = {fillRate, loadSeconds, showSeconds, outcome};
    return settings;
}

class InterstitialAdsTest : public AdsTest {
  protected:
    // Puts game time back before the base class tears down, since a failed ASSERT can leave a test
    // while the scale is still 0.
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        AdsTest::TearDown();
    }
};

TEST_F(InterstitialAdsTest, TheLoadingScreenWaitsAtMostTwoSecondsOfRealTime) {
    struct Case {
        const char* name;
        double loadSeconds;
        float timeScale;
        bool loadingScreen;
        bool shown;
    };
    // The first ad arrives within the limit and is shown. The second arrives one second after it,
    // with game time stopped, so only a limit counted in real time can end the wait. The third
    // would arrive after 1 s, but without a loading screen nothing waits for it.
    const Case cases[] = {
        {"loaded in 1.5 s", 1.5, 1.0f, true, true},
        {"loaded in 3 s, game time stopped", 3.0, 0.0f, true, false},
        {"no loading screen allowed", 1.0, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(kNoPreloading);
        auto& simulator =
            UseNetwork(Interstitial(1.0, c.loadSeconds, 1.0, AdShowOutcome::Completed));
        StartAds();
        Step();
        ASSERT_TRUE(init.IsResolved());
        Engine::Time::SetTimeScale(c.timeScale);
        // Fetched anew in each pass, because it comes from the service that StartAds has just
        // made.
        const auto* mechanism = ads->Mechanism(AD_TYPE::INTERSTITIAL);

        auto display = ads->DisplayInterstitial("Menu", false, c.loadingScreen);
        if (!c.loadingScreen) {
            EXPECT_EQ(Outcome(display), "false") << "at once";
            EXPECT_EQ(mechanism->LoadingScreen(), nullptr);
        } else {
            EXPECT_NE(mechanism->LoadingScreen(), nullptr);
            // Stops just short of the moment that matters and then steps just past it. A load of
            // 1.5 s is checked at 1.4 s and 1.6 s; one of 3 s is cut to the limit and checked at
            // 1.9 s and 2.1 s.
            Seconds(std::min(c.loadSeconds, 2.0) - 0.1);
            EXPECT_EQ(Outcome(display), "pending");
            EXPECT_NE(mechanism->LoadingScreen(), nullptr);
            Seconds(0.2);
            EXPECT_EQ(mechanism->LoadingScreen(), nullptr);
            EXPECT_EQ(simulator.Showing().has_value(), c.shown);
            // A shown ad leaves the promise pending until it closes, while a missed one has
            // already answered false.
            EXPECT_EQ(Outcome(display), c.shown ? "pending" : "false");
        }
        EXPECT_EQ(TakeEvents({"missed"}).size(), c.shown ? 0u : 1u);

        // Long enough for what is left in each case. The first ad was shown at 1.5 s for 1 s and
        // has closed by 3.1 s; the second has loaded by 5.1 s. The third needs 1 s, and the two
        // frames stepped by TakeEvents carry it past that.
        Seconds(c.loadSeconds);
        if (c.shown) {
            EXPECT_EQ(Outcome(display), "true");
        } else {
            EXPECT_TRUE(ads->IsInterstitialReady()) << "the late ad is kept for the next display";
            EXPECT_FALSE(simulator.Showing().has_value()) << "and not shown to a caller told false";
        }
        Engine::Time::SetTimeScale(1.0f);
        // The service has to go while its runtime still runs, and the next pass restarts the
        // runtime in UseSettings.
        ads.reset();
    }
}

TEST_F(InterstitialAdsTest, AFailingLoadIsRetriedFourTimesInGameTime) {
    UseSettings(kNoPreloading);
    auto& simulator = UseNetwork(Interstitial(0.0, 0.0, 1.0, AdShowOutcome::Completed));
    // Holds the game time of each failure, so the gaps between entries are the waits before the
    // retries.
    std::vector<float> failures;
    auto listening = simulator.InterstitialAdLoadFailed.Connect(
        [&failures](const Platform::ErrorInfo&) { failures.push_back(Engine::Time::time()); });
    StartAds();
    Step();
    (void)TakeEvents({""});

    auto load = ads->Mechanism(AD_TYPE::INTERSTITIAL)->LoadAd();
    // With instant failures and waits of 0.5 s and 1 s, the failures fall at about 0, 0.5 and 1.5
    // s, which makes three. The next is due at about 3.5 s.
    Seconds(1.6);
    EXPECT_EQ(Outcome(load), "false") << "the first failure answers the caller";
    EXPECT_EQ(failures.size(), 3u);
    Engine::Time::SetTimeScale(0.0f);
    Seconds(10);
    EXPECT_EQ(failures.size(), 3u) << "retries wait while game time stands still";
    Engine::Time::SetTimeScale(1.0f);
    // The two waits left, 2 s and 4 s, need about 6 s. The rest of the time shows that no sixth
    // attempt follows.
    Seconds(30);
    ASSERT_EQ(failures.size(), 5u) << "the fifth failure ends the run";
    // The wait doubles from one retry to the next, 7.5 s in all. The tolerance of 0.05 s allows
    // for about three frames at 60 per second.
    const float waits[] = {0.5f, 1.0f, 2.0f, 4.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(failures[i + 1] - failures[i], waits[i], 0.05f) << "retry " << i + 1;
    }
    // Five failures give only one "failed loading" event, for the first; the later ones show up
    // only through the retries that follow them.
    EXPECT_EQ(
        TakeEvents({"request", "failed loading", "retry", "loaded interstitial"}),
        (Names{"request loading interstitial {}",
               "failed loading interstitial {error: No interstitial to serve (no fill) "
               "(code 509)}",
               "retry loading interstitial {index: 1}", "retry loading interstitial {index: 2}",
               "retry loading interstitial {index: 3}", "retry loading interstitial {index: 4}"}));

    // A retry that succeeds marks the ad ready without telling the first caller.
    auto next = ads->Mechanism(AD_TYPE::INTERSTITIAL)->LoadAd();
    // Two frames are enough for the first failure but far less than the 0.5 s before the first
    // retry, so the new fill rate below is in place when that retry runs.
    Step(2);
    EXPECT_EQ(Outcome(next), "false");
    simulator.settings().interstitial.fillRate = 1.0;
    Seconds(0.6);
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_EQ(TakeEvents({"request", "failed loading", "retry", "loaded interstitial"}),
              (Names{"request loading interstitial {}",
                     "failed loading interstitial {error: No interstitial to serve (no fill) "
                     "(code 509)}",
                     "retry loading interstitial {index: 1}"}))
        << "a retry's success is not reported";
}

TEST_F(InterstitialAdsTest, InterstitialsArePacedByTheirMinimumTime) {
    // No preloading fields are given here, so the service loads an interstitial by itself and the
    // test never calls LoadAd.
    UseSettings("");
    auto& simulator = UseNetwork(Interstitial(1.0, 0.5, 1.0, AdShowOutcome::Completed));
    StartAds();
    Seconds(10);
    ASSERT_TRUE(ads->IsInterstitialReady());
    (void)TakeEvents({""});

    // The second argument makes the display subject to the minimum time. An ad is ready at this
    // point, so only the pacing can be the reason for the refusal.
    EXPECT_EQ(Outcome(ads->DisplayInterstitial("Menu", true, true)), "false");
    EXPECT_FALSE(simulator.Showing().has_value());
    EXPECT_EQ(TakeEvents({"request", "print", "missed", "shown"}), Names{})
        << "refused by the pacing: nothing is loaded, shown or reported";

    // Brings the time since the start to about 30.5 s, at which the same call is accepted.
    Seconds(20.5);
    auto shown = ads->DisplayInterstitial("Menu", true, true);
    // The ad plays for 1 s, so it has closed and answered by now.
    Seconds(1.1);
    EXPECT_EQ(Outcome(shown), "true");
    EXPECT_FALSE(ads->IsConditionalDisplay()) << "a close without error resets the pacing";

    simulator.settings().interstitial.showOutcome = AdShowOutcome::Failed;
    // Waits out the minimum time again, counted from the close of the last ad, and leaves time for
    // the next one to load.
    Seconds(30.5);
    auto failed = ads->DisplayInterstitial("Menu", true, true);
    // A failed show ends at once instead of playing for its 1 s, so two frames are enough.
    Step(2);
    EXPECT_EQ(Outcome(failed), "false");
    EXPECT_TRUE(ads->IsConditionalDisplay()) << "a close with an error does not";
    EXPECT_EQ(TakeEvents({"failed displaying"}),
              Names{"failed displaying interstitial {error: The ad could not be played (code "
                    "1022)}"});
}

TEST_F(InterstitialAdsTest, GameTimeStopsDuringTheAdAndComesBackWhateverTheResult) {
    struct Case {
        const char* name;
        AD_TYPE type;
        AdShowOutcome outcome;
        const char* result;
    };
    const Case cases[] = {
        {"interstitial completed", AD_TYPE::INTERSTITIAL, AdShowOutcome::Completed, "true"},
        {"interstitial failed", AD_TYPE::INTERSTITIAL, AdShowOutcome::Failed, "false"},
        {"rewarded completed", AD_TYPE::REWARDED, AdShowOutcome::Completed, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(R"("pauseGameDuringAd": true)");
        Platform::AdMediationSimulatorSettings settings;
        settings.interstitial = {1.0, 0.5, 1.0, c.outcome};
        // Both kinds get the same timing, so one set of waits fits all the cases.
        settings.rewardedVideo = {1.0, 0.5, 1.0, c.outcome};
        UseNetwork(settings);
        StartAds();
        // Covers the load of 0.5 s, so the display below starts at once and needs no loading
        // screen.
        Seconds(1);
        ASSERT_TRUE(init.IsResolved());
        // A scale other than 1 shows that the earlier value comes back, which a plain reset to 1
        // would not pass.
        Engine::Time::SetTimeScale(0.5f);

        auto display = c.type == AD_TYPE::REWARDED ? ads->DisplayRewarded(
                                                         "Chest", [] {}, true)
                                                   : ads->DisplayInterstitial("Menu", false, true);
        // Read without a step in between: game time must stop within the display call itself,
        // before another frame of the game can run.
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
        // The ad ends after 1 s even though game time stands still, so its length does not depend
        // on the time scale.
        Seconds(1.2);
        EXPECT_EQ(Outcome(display), c.result);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.5f);
        ads.reset();
    }
}

TEST_F(InterstitialAdsTest, ABannerShowsOnceLoadedHidesAndComesBack) {
    UseSettings(kNoPreloading);
    Platform::AdMediationSimulatorSettings settings;
    // The banner takes 1 s to load, which leaves a window in which it can be hidden while still
    // loading.
    settings.banner = {1.0, 1.0, 0.0, AdShowOutcome::Completed};
    auto& simulator = UseNetwork(settings);
    auto* holder = runtime().CreateGameObject("BannerBackground");
    auto* backdrop =
        holder->AddComponent<Vorlin::Services::Monetization::Ads::BannerBackgroundBehaviour>();
    // The image has an object of its own, so its active flag can be followed apart from the object
    // that carries the behaviour.
    auto* image = runtime().CreateGameObject("BannerBackdrop")->AddComponent<Engine::UI::Image>();
    backdrop->Background = image;
    StartAds();
    Step();
    // The simulator has no banner at all until one is loaded, so that is checked before its
    // visible flag is read.
    const auto visible = [&simulator] {
        return simulator.Banner().has_value() && simulator.Banner()->visible;
    };

    // Hidden while its load is pending: the hide waits for the load and the banner stays hidden.
    auto cancelled = ads->DisplayBanner();
    // Both the flag and the backdrop follow the request, not the network: they are on although
    // nothing is loaded yet.
    EXPECT_TRUE(ads->IsDisplayingBanner());
    EXPECT_TRUE(image->gameObject()->activeSelf());
    ads->HideBanner(true);
    EXPECT_FALSE(image->gameObject()->activeSelf());
    // The backdrop goes at once, but the network is not called yet. After 1.1 s the load has ended
    // and the held-back hide is passed on.
    EXPECT_FALSE(log().Contains(Engine::LogType::Log, "[AdMediationSimulator] HideBanner"));
    Seconds(1.1);
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "[AdMediationSimulator] HideBanner"));
    EXPECT_EQ(Outcome(cancelled), "false");
    EXPECT_FALSE(visible());

    // Displayed as soon as it is asked for, now that a banner is loaded.
    auto display = ads->DisplayBanner();
    EXPECT_TRUE(visible());
    EXPECT_TRUE(image->gameObject()->activeSelf());
    // Being visible does not end the display; the promise stays open until the landing screen
    // closes further down.
    EXPECT_EQ(Outcome(display), "pending");
    Names heard;
    // Connected after the banner came up, so the list holds only what the click and the dismissal
    // cause.
    auto onShown = ads->BannerShown.Connect([&heard] { heard.push_back("shown"); });
    auto onHidden = ads->BannerHidden.Connect(
        [&heard](const std::string& error) { heard.push_back("hidden " + error); });
    simulator.ClickBanner();
    Step(2);
    simulator.DismissBannerScreen();
    Step(2);
    // The text after "hidden " is the error, empty here because the screen was closed normally.
    EXPECT_EQ(heard, (Names{"shown", "hidden "})) << "the landing screen over the banner";
    EXPECT_EQ(Outcome(display), "true") << "its close ends the display; the banner stays";
    EXPECT_TRUE(visible());

    ads->HideBanner(true);
    EXPECT_FALSE(visible());
    EXPECT_FALSE(ads->IsDisplayingBanner());
    // Passing true to HideBanner keeps the memory that a banner was on, which ReDisplayBanner
    // needs to bring it back.
    EXPECT_TRUE(ads->WasDisplayingBanner());

    auto back = ads->ReDisplayBanner();
    EXPECT_TRUE(visible());
    EXPECT_TRUE(ads->IsDisplayingBanner());
    // Passing false drops that memory as well, so the next ReDisplayBanner answers false and shows
    // nothing, although a banner had been loaded.
    ads->HideBanner(false);
    EXPECT_EQ(Outcome(back), "false");
    EXPECT_FALSE(ads->WasDisplayingBanner());
    EXPECT_EQ(Outcome(ads->ReDisplayBanner()), "false");
    EXPECT_FALSE(visible());
}

}  // namespace
