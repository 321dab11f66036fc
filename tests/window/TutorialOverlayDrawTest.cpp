// The first tutorial's overlay as a new player outside Europe sees it on a phone-sized screen:
// the welcome's text box at the top, then the yellow arrow over the explorer button and later
// over the worker button, the map and the upgrade bar still drawn around them. A failing test
// keeps its pictures (the paths are printed); DUNMERE_KEEP_FRAMES keeps those of passing runs too.
#include <string>

#include <gtest/gtest.h>

#include "harness/GameHarness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/vendors/GeolocationBridge.h"
#include "window/FrameCapture.h"
#include "window/GameFrameTest.h"

namespace {

using WindowTests::Rgba;

constexpr glm::ivec2 kScreen{432, 768};
constexpr const char* Overlay = "Canvas/TutorialOverlay";

bool ArrowYellow(Rgba p) {
    return p.r > 220 && p.g > 180 && p.b < 110;
}

class TutorialOverlayDrawTest : public WindowTests::GameFrameTest {
  protected:
    bool WaitShown(const std::string& path, double seconds) {
        return StepUntil([this, &path] { return static_cast<bool>(Shown(path)); }, seconds);
    }
    // Yellow arrow pixels in the column above a button's centre, up to 160 screen pixels over it.
    [[nodiscard]] int ArrowPixelsAbove(const std::string& button) const {
        const glm::vec2 centre = ScreenCentreOf(*FindPath(button));
        return frame.Count(centre.x - 20.0f, centre.y + 30.0f, centre.x + 20.0f, centre.y + 160.0f,
                           ArrowYellow);
    }
};

TEST_F(TutorialOverlayDrawTest, TheWelcomeThenTheArrowsOverTheExplorerAndWorkerButtonsAreDrawn) {
    BootOutsideEurope({.screenSize = kScreen, .newPlayer = true});
    ASSERT_TRUE(
        StepUntil([] { return Engine::SceneManager::GetActiveScene().buildIndex() == 1; }, 10.0));
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Skip1", 5.0));
    frame.Resize(kScreen.x, kScreen.y);
    frame.DrawAndKeep(runtime(), "frame-tutorial-welcome");
    // The text box: light letters on its dark panel in the upper part of the screen.
    const auto lit = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    EXPECT_GT(frame.Count(60.0f, 560.0f, 372.0f, 660.0f, lit), 200);
    EXPECT_EQ(ArrowPixelsAbove("Canvas/UpgradeBar/Explorer"), 0) << "no arrow yet";

    Click(std::string(Overlay) + "/Skip1");
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Pointers/Explorer", 5.0));
    frame.DrawAndKeep(runtime(), "frame-tutorial-explorer");
    EXPECT_GT(ArrowPixelsAbove("Canvas/UpgradeBar/Explorer"), 150);
    EXPECT_EQ(ArrowPixelsAbove("Canvas/UpgradeBar/Worker"), 0);

    Click("Canvas/UpgradeBar/Explorer/Upgrade");
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Pointers/Worker", 60.0));
    frame.DrawAndKeep(runtime(), "frame-tutorial-worker");
    EXPECT_GT(ArrowPixelsAbove("Canvas/UpgradeBar/Worker"), 150);
    EXPECT_EQ(ArrowPixelsAbove("Canvas/UpgradeBar/Explorer"), 0);
}

}  // namespace
