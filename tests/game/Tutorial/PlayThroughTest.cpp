// A new game played on the shipped build as a player would: only taps on what the screen shows
// (Click, TapWorld), each decision taken from what is shown and what the texts say. The runtime's
// random numbers start from its fixed default seed, so every run plays the same game.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using Vorlin::Services::CustomUserData::DataSave;

constexpr const char* Overlay = "Canvas/TutorialOverlay";
constexpr const char* ExplorerButton = "Canvas/UpgradeBar/Explorer/Upgrade";
constexpr const char* ExplorerUsable = "Canvas/UpgradeBar/Explorer/Message";
constexpr const char* WorkerButton = "Canvas/UpgradeBar/Worker";
constexpr const char* DiscoverButton = "Canvas/DiscoverButton/Button";
// The first site of the first map, where the map places it.
constexpr glm::vec3 FirstSite{15.0f, 0.0f, 20.0f};
// What a whole play-through may take.
constexpr double GameMinutesBound = 15.0;

std::string Text(const char* step) {
    return std::string(Overlay) + "/Box/" + step;
}

class PlayThroughTest : public BootTests::BootTest {
  protected:
    // Steps until the path is shown (or hidden), within the seconds given.
    bool WaitShown(const std::string& path, double seconds, bool shown = true) {
        return StepUntil([this, &path, shown] { return static_cast<bool>(Shown(path)) == shown; },
                         seconds);
    }
};

TEST_F(PlayThroughTest, ANewGameFromTheFirstTutorialThroughTheExcavationTutorial) {
    ReadyFront();
    Boot({.newPlayer = true});
    ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";

    // The first tutorial: the welcome, then the explorer, then a worker.
    ASSERT_TRUE(WaitShown(Text("Welcome"), 5.0));
    EXPECT_FALSE(TextOf(Text("Welcome")).empty());
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Skip1", 5.0)) << "the welcome's touch area";
    Click(std::string(Overlay) + "/Skip1");
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Pointers/Explorer", 5.0));
    ASSERT_TRUE(Shown(ExplorerUsable));
    Click(ExplorerButton);
    ASSERT_TRUE(WaitShown(Text("Step3"), 60.0)) << "the explorer's arrival";
    ASSERT_TRUE(WaitShown(std::string(Overlay) + "/Pointers/Worker", 1.0));
    Click(WorkerButton);
    ASSERT_TRUE(WaitShown(Text("Step4"), 2.0));
    ASSERT_TRUE(WaitShown(Overlay, 10.0, false)) << "the first tutorial's end";
    EXPECT_FALSE(DataSave::Get<bool>("first_tuto", true));

    // Playing on: the next explorer the coins pay for finds the first site.
    ASSERT_TRUE(WaitShown(ExplorerUsable, 120.0)) << "coins for the next explorer";
    Click(ExplorerButton);
    ASSERT_TRUE(WaitShown(Text("Excavation1"), 60.0)) << "the excavation tutorial";
    // The camera flies to the site; once there the player taps it through the overlay.
    StepSeconds(5.0);
    ASSERT_TRUE(TapWorld(FirstSite + glm::vec3(0.0f, 2.5f, 0.0f)));
    ASSERT_TRUE(WaitShown(Overlay, 2.0, false)) << "a tap on the idle site closes the step";
    ASSERT_TRUE(WaitShown(Text("Excavation2"), 30.0)) << "the dig's end";
    ASSERT_TRUE(Shown(DiscoverButton));
    Click(DiscoverButton);
    ASSERT_TRUE(WaitShown(Overlay, 2.0, false));
    EXPECT_FALSE(DataSave::Get<bool>("first_excavation", true));
    // The find's panel: whichever result came up is collected.
    const bool panelShown = StepUntil(
        [this] {
            for (const char* panel : {"ArtifactPanel", "MoneyPanel", "MapPanel"}) {
                if (Shown(std::string("Canvas/ExcavationPanels/") + panel + "/Box/Collect")) {
                    return true;
                }
            }
            return false;
        },
        5.0);
    ASSERT_TRUE(panelShown) << "the find is shown";
    for (const char* panel : {"ArtifactPanel", "MoneyPanel", "MapPanel"}) {
        const std::string collect =
            std::string("Canvas/ExcavationPanels/") + panel + "/Box/Collect";
        if (Shown(collect)) {
            Click(collect);
            break;
        }
    }
    Step(5);

    // Stopping point: the map pieces, leaving the first map, the ascend tutorial's steps on the
    // second map and the map and shop buttons continue here once the boats, the map menu and the
    // shop are part of this build.

    EXPECT_FALSE(DataSave::Get<bool>("first_tuto", true));
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
    EXPECT_LT(Engine::Time::timeAsDouble(), GameMinutesBound * 60.0);
}

}  // namespace
