// The timed boosts on the shipped map's screen as the frame drawer paints them for a player
// outside Europe: the permanent boost's gold offer button on the right edge, a pop-up button that
// has popped up below it, and a running boost's timer with its light digits. A failing test
// keeps its picture (the path is printed); DUNMERE_KEEP_FRAMES keeps it for a passing run too.
#include <string>

#include <gtest/gtest.h>

#include "game/Economy/PopUpBoostManager.h"
#include "game/Economy/PopUpBoosts.h"
#include "game/GameTools/Managers.h"
#include "harness/GameHarness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/vendors/GeolocationBridge.h"
#include "window/FrameCapture.h"
#include "window/GameFrameTest.h"

namespace {

using WindowTests::Rgba;

constexpr glm::ivec2 kScreen{432, 768};

class BoostsDrawTest : public WindowTests::GameFrameTest {
  protected:
    // Pixels passing the test within half the extent of the object's centre (a small box).
    template <class Test>
    int CountNear(const std::string& path, float half, Test test) {
        const Engine::GameObject* object = FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr) {
            return 0;
        }
        const glm::vec2 c = ScreenCentreOf(*object);
        return frame.Count(c.x - half, c.y - half, c.x + half, c.y + half, test);
    }
};

TEST_F(BoostsDrawTest, TheOfferAPopUpAndARunningTimerShowOnTheRightEdge) {
    BootOutsideEurope({.screenSize = kScreen});
    ASSERT_TRUE(
        StepUntil([] { return Engine::SceneManager::GetActiveScene().buildIndex() == 1; }, 10.0));
    ASSERT_TRUE(StepUntil([this] { return !Shown("MapLoader/FirstLoadingScreen"); }));
    Dunmere::Find<Dunmere::PopUpBoostManager>()->ActivateBoost(0);
    Dunmere::Find<Dunmere::PopUpProfitBoost>()->ActivateBoostIAP(300.0f);
    StepSeconds(2.0);
    ASSERT_TRUE(Shown("Canvas/Boosts/SpeedPopUp"));
    ASSERT_EQ(TextOf("Canvas/Boosts/ProfitTimer/Time"), "00:04:58");
    frame.Resize(kScreen.x, kScreen.y);
    frame.DrawAndKeep(runtime(), "frame-boosts");

    for (const char* button : {"Canvas/Boosts/PermaBoost", "Canvas/Boosts/SpeedPopUp"}) {
        EXPECT_GT(ScreenCentreOf(*FindPath(button)).x, kScreen.x * 0.8f) << button;
    }
    const auto gold = [](Rgba p) { return p.r > 170 && p.g > 110 && p.g < 170 && p.b < 60; };
    const auto blue = [](Rgba p) { return p.b > 150 && p.r < 70 && p.g > 90 && p.g < 140; };
    const auto light = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_GT(CountNear("Canvas/Boosts/PermaBoost", 12.0f, gold), 100);
    EXPECT_GT(CountNear("Canvas/Boosts/SpeedPopUp", 12.0f, blue), 100);
    EXPECT_GT(CountNear("Canvas/Boosts/ProfitTimer", 10.0f, light), 10) << "the timer's digits";
}

}  // namespace
