// The player level as a player outside Europe sees it on a phone-sized screen: the label and
// the bar at the top left, the bar filling with the points, the level-up button once it is full,
// and the reward panel over the map with its two buttons. A failing test keeps its pictures (the
// paths are printed); DUNMERE_KEEP_FRAMES keeps those of passing runs too.
#include <string>

#include <gtest/gtest.h>

#include "game/Economy/LevelManager.h"
#include "game/GameTools/Managers.h"
#include "harness/GameHarness.h"
#include "platform/engine/Scene.h"
#include "platform/vendors/GeolocationBridge.h"
#include "window/FrameCapture.h"

namespace {

using Dunmere::Find;
using WindowTests::Rgba;

constexpr glm::ivec2 kScreen{432, 768};

// The bar's fill colour.
bool FillBlue(Rgba p) {
    return p.b > 200 && p.g > 160 && p.r < 130;
}
bool CollectGreen(Rgba p) {
    return p.g > 120 && p.r < 110 && p.b < 110;
}

class LevelDrawTest : public TestHarness::GameTest {
  protected:
    void TearDown() override {
        frame.Release();
        GameTest::TearDown();
    }
    void DrawAndKeep(const std::string& name) {
        frame.DrawAndKeep(runtime(), "frame-level-" + name);
    }
    static void AddXP(int points) {
        for (int i = 0; i < points; ++i) {
            Find<Dunmere::LevelManager>()->AddXP();
        }
    }

    WindowTests::FrameCapture frame;
};

TEST_F(LevelDrawTest, TheBarFillsTheButtonShowsAndThePanelIsDrawnOverTheMap) {
    Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
    Boot({.screenSize = kScreen});
    ASSERT_TRUE(
        StepUntil([] { return Engine::SceneManager::GetActiveScene().buildIndex() == 1; }, 10.0));
    Step(2);
    frame.Resize(kScreen.x, kScreen.y);
    AddXP(10);
    Step();
    DrawAndKeep("half");
    const glm::vec2 bar = ScreenCentreOf(*FindPath("Canvas/Level/Bar"));
    // 300 x 34 at 0.4 of the reference size: the left half is filled, the right is not.
    EXPECT_GT(frame.Count(bar.x - 50, bar.y - 4, bar.x - 10, bar.y + 4, FillBlue), 200);
    EXPECT_EQ(frame.Count(bar.x + 10, bar.y - 4, bar.x + 50, bar.y + 4, FillBlue), 0);
    EXPECT_FALSE(Shown("Canvas/Level/LevelUpButton"));

    AddXP(10);
    Step();
    DrawAndKeep("full");
    EXPECT_GT(frame.Count(bar.x + 10, bar.y - 4, bar.x + 50, bar.y + 4, FillBlue), 200);
    ASSERT_TRUE(Click("Canvas/Level/LevelUpButton"));
    Step();
    DrawAndKeep("panel");
    const glm::vec2 collect = ScreenCentreOf(*FindPath("Canvas/LevelUpPanel/Box/Collect"));
    EXPECT_GT(
        frame.Count(collect.x - 60, collect.y - 20, collect.x + 60, collect.y + 20, CollectGreen),
        1000);
}

}  // namespace
