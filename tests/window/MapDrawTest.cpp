// The shipped program's first map as a player outside Europe sees it on a phone-sized screen:
// the ground and the camp through the tilted camera, the coins at the top, and, after some time
// away, the welcome-back panel over the map. A failing test keeps its pictures (the paths are
// printed); DUNMERE_KEEP_FRAMES keeps those of passing runs too.
#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/GameTools/Managers.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkersController.h"
#include "harness/GameHarness.h"
#include "platform/engine/Scene.h"
#include "platform/engine/world/Camera.h"
#include "platform/vendors/GeolocationBridge.h"
#include "platform/window/AdOverlays.h"
#include "platform/window/Overlay.h"
#include "window/FrameCapture.h"
#include "window/GameFrameTest.h"

namespace {

using WindowTests::Rgba;
using namespace std::chrono_literals;

constexpr glm::ivec2 kScreen{432, 768};

bool CoinYellow(Rgba p) {
    return p.r > 200 && p.g > 170 && p.b < 150;
}
bool Brownish(Rgba p) {
    return p.r > p.g && p.g > p.b && p.r > 60 && p.r < 230;
}

class MapDrawTest : public WindowTests::GameFrameTest {
  protected:
    void OnFirstMap() {
        WaitForFirstMap();
        ASSERT_TRUE(StepUntil([this] { return TextOf("Canvas/Coins") == "500"; }, 1.0));
    }
    // The player quits, and starts the game again ten minutes later: the welcome-back panel.
    void ComeBackTenMinutesLater() {
        Quit();
        AdvanceWallClock(10min);
        Restart();
        OnFirstMap();
        ASSERT_TRUE(StepUntil(
            [this] { return static_cast<bool>(Shown("Canvas/WelcomeBack/Panel")); }, 1.0));
    }
    void DrawAndKeep(const std::string& name) { frame.DrawAndKeep(runtime(), "frame-map-" + name); }
};

TEST_F(MapDrawTest, TheFirstMapShowsTheCampTheCoinsAndLaterTheWelcomeBackPanel) {
    BootOutsideEurope({.screenSize = kScreen});
    OnFirstMap();
    frame.Resize(kScreen.x, kScreen.y);
    DrawAndKeep("first");

    // The camp where the camera shows it, the coins near the top.
    const glm::vec3 camp = Engine::Camera::main()->WorldToScreenPoint({0.0f, 3.0f, 0.0f});
    const Rgba atCamp = frame.Pixel(camp.x, camp.y);
    EXPECT_TRUE(Brownish(atCamp)) << atCamp.r << " " << atCamp.g << " " << atCamp.b;
    const glm::vec2 coins = ScreenCentreOf(*FindPath("Canvas/Coins"));
    EXPECT_GT(frame.Count(coins.x - 80, coins.y - 30, coins.x + 80, coins.y + 30, CoinYellow), 40);
    EXPECT_FALSE(Shown("Canvas/WelcomeBack/Panel"));

    // Ten minutes away at the floor rate of 10 coins a second: 50 coins a minute.
    ComeBackTenMinutesLater();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(TextOf("Canvas/WelcomeBack/Panel/OfflineIncome"), "500");
    EXPECT_EQ(TextOf("Canvas/WelcomeBack/Panel/RewardedIncome"), "1.50K");
    DrawAndKeep("welcome-back");
    const glm::vec2 watch = ScreenCentreOf(*FindPath("Canvas/WelcomeBack/Panel/Watch"));
    const Rgba button = frame.Pixel(watch.x - 40, watch.y);
    EXPECT_GT(button.r, 180) << "the Watch button's orange";
    const glm::vec2 amount = ScreenCentreOf(*FindPath("Canvas/WelcomeBack/Panel/OfflineIncome"));
    EXPECT_GT(frame.Count(amount.x - 60, amount.y - 20, amount.x + 60, amount.y + 20,
                          [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }),
              30)
        << "the amount in white";

    // Collecting pays the 500 and closes the panel.
    ASSERT_TRUE(Click("Canvas/WelcomeBack/Panel/Collect"));
    ASSERT_TRUE(StepUntil([this] { return TextOf("Canvas/Coins") == "1.00K"; }, 1.0));
    EXPECT_FALSE(Shown("Canvas/WelcomeBack/Panel"));
}

// The Watch button plays the network's stand-in ad over the map (drawn by the window's overlay),
// and the watched ad pays three times the offer.
TEST_F(MapDrawTest, WatchPlaysTheStandInAdOverTheMapAndPaysTriple) {
    Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
    Platform::AdMediationSimulatorSettings network;
    network.rewardedVideo = {1.0, 0.5, 3.0, Platform::AdShowOutcome::Completed};
    Boot({.screenSize = kScreen, .ads = network});
    OnFirstMap();
    ComeBackTenMinutesLater();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(Click("Canvas/WelcomeBack/Panel/Watch"));
    ASSERT_TRUE(StepUntil([] { return ads().Showing().has_value(); }, 5.0));

    Engine::Overlays overlays;
    Engine::AddSimulatorOverlays(overlays);
    frame.Resize(kScreen.x, kScreen.y);
    frame.Draw(runtime(), &overlays);
    if (HasFailure() || std::getenv("DUNMERE_KEEP_FRAMES") != nullptr) {
        (void)frame.Save("frame-map-ad");
    }
    // The stand-in covers the map: the welcome-back panel's orange button is not to be seen.
    const glm::vec2 watch = ScreenCentreOf(*FindPath("Canvas/WelcomeBack/Panel/Watch"));
    const Rgba covered = frame.Pixel(watch.x - 40, watch.y);
    EXPECT_FALSE(covered.r > 180 && covered.g > 100 && covered.b < 60) << "the ad is not drawn";

    ASSERT_TRUE(StepUntil([this] { return TextOf("Canvas/Coins") == "2.00K"; }, 6.0));
    EXPECT_FALSE(Shown("Canvas/WelcomeBack/Panel"));
}

// A map being played: a mine discovered, workers bought by clicks walk to it and back, and their
// deliveries raise the coins.
TEST_F(MapDrawTest, WorkersBoughtByClicksWalkAndDeliver) {
    BootOutsideEurope({.screenSize = kScreen});
    OnFirstMap();
    auto* ressources = Dunmere::Find<Dunmere::RessourcesManager>();
    ressources->OnStartExploration();
    ressources->OnEndExploration();
    ressources->NewRessourceEnabled.Emit();
    for (int i = 0; i < 3; ++i) {
        Step(6);
        ASSERT_TRUE(Click("Canvas/UpgradeBar/Worker"));
    }
    EXPECT_EQ(Dunmere::Find<Dunmere::WorkersController>()->WorkerCount(), 3);
    // 500 less the prices 100, 140 and 196; then the first deliveries.
    EXPECT_EQ(TextOf("Canvas/Coins"), "64");
    ASSERT_TRUE(StepUntil([this] { return TextOf("Canvas/Coins") != "64"; }, 60.0))
        << "no delivery in a minute";
    StepSeconds(4.0);
    frame.Resize(kScreen.x, kScreen.y);
    DrawAndKeep("played");
    // The deliveries' coin pop-ups float in yellow over the map, below the coins label.
    const glm::vec2 coins = ScreenCentreOf(*FindPath("Canvas/Coins"));
    EXPECT_GT(frame.Count(0, 200, kScreen.x, coins.y - 60, CoinYellow), 20);
}

// A new map under its fog: a click on the explorer button sends an explorer out from the camp,
// the button shows it exploring, and on its arrival the fog over the first mine lifts.
TEST_F(MapDrawTest, ABoughtExplorerWalksOutAndTheFogOverItsPointLifts) {
    BootOutsideEurope({.screenSize = kScreen});
    OnFirstMap();
    frame.Resize(kScreen.x, kScreen.y);
    const auto fogWhite = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    const glm::vec3 mine = Engine::Camera::main()->WorldToScreenPoint({-14.0f, 4.0f, 16.0f});
    const auto fogAtMine = [&] {
        return frame.Count(mine.x - 6, mine.y - 6, mine.x + 6, mine.y + 6, fogWhite);
    };
    DrawAndKeep("fog");
    EXPECT_GT(fogAtMine(), 100) << "the first mine under its fog";

    ASSERT_TRUE(Click("Canvas/UpgradeBar/Explorer/Upgrade"));
    StepSeconds(1.0);
    EXPECT_TRUE(Shown("Canvas/UpgradeBar/Explorer/Exploring"));
    DrawAndKeep("explorer");
    auto* scout = Dunmere::Find<Dunmere::ScoutUpgrader>();
    ASSERT_TRUE(StepUntil([scout] { return !scout->_isExploring; }, 20.0));
    DrawAndKeep("found");
    EXPECT_LT(fogAtMine(), 20) << "the fog over the first mine lifted";
    EXPECT_EQ(Dunmere::Find<Dunmere::RessourcesManager>()->EnabledMineCount(), 1);
}

}  // namespace
