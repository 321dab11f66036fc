// The map menu: which look each map's button takes, and the menu on the shipped maps opened from
// the screen's map button, switching maps and showing the highest map reached.
#include <string>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Boot/GameManager.h"
#include "game/Boot/GameState.h"
#include "game/Screens/MapMenuPanelUI.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using Dunmere::MapButtonState;
using Vorlin::Services::CustomUserData::DataSave;

// Checks the rule that picks a map button's look, then the menu itself on the shipped maps. The
// table test calls the rule directly with the button's scene, the scene in play and the highest
// one reached. The fixture tests write progress into the save, restart and then click as a player
// would. Button names count from zero while scene indices count from one, so choosing Map1 loads
// scene 2.
TEST(MapButtonStateFor, TheCurrentMapTheReachedOnesAndTheRestLocked) {
    const struct {
        int sceneIndex, current, lastUnlocked;
        MapButtonState state;
    } cases[] = {
        // Highest reached 3, playing 2: a lower map stays reachable.
        {1, 2, 3, MapButtonState::Unlocked},
        {2, 2, 3, MapButtonState::Selected},
        {3, 2, 3, MapButtonState::Unlocked},
        {4, 2, 3, MapButtonState::Locked},
        {5, 2, 3, MapButtonState::Locked},
        // A first player on the first map.
        {1, 1, 1, MapButtonState::Selected},
        {2, 1, 1, MapButtonState::Locked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.sceneIndex) + " on " + std::to_string(c.current));
        EXPECT_EQ(Dunmere::MapButtonStateFor(c.sceneIndex, c.current, c.lastUnlocked), c.state);
    }
}

class MapMenuTest : public BootTests::BootTest {
  protected:
    static constexpr const char* MapButton = "Canvas/MapButton";
    static constexpr const char* Panel = "Canvas/MapMenu/Panel";
    static std::string Button(const char* map) {
        return std::string("Canvas/MapMenu/Panel/Window/") + map;
    }
    std::string Caption(const char* map) { return TextOf(Button(map) + "/Caption"); }

    // The flag is saved before the restart, so the new run starts with it. The return type has to
    // be void because ASSERT_TRUE leaves the function without a value.
    void RestartAscended() {
        DataSave::Set(Dunmere::GameManager::HasAscendedKey, true);
        Step();
        ReadyFront();
        Restart();
        ASSERT_TRUE(StepUntilMap(1));
        Step(2);
    }
};

TEST_F(MapMenuTest, TheMapButtonWaitsForTheFirstAscend) {
    BootOnFirstMap();
    Step(2);
    EXPECT_FALSE(Shown(MapButton));
    RestartAscended();
    EXPECT_TRUE(Shown(MapButton));
    EXPECT_FALSE(Shown(Panel));
}

TEST_F(MapMenuTest, TheMenuLocksMapsNotReachedAndSwitchesToReachedOnes) {
    BootOnFirstMap();
    RestartAscended();
    ASSERT_TRUE(Click(MapButton));
    Step();
    ASSERT_TRUE(Shown(Panel));
    EXPECT_EQ(Caption("Map0"), "CURRENT");
    EXPECT_EQ(Caption("Map1"), "LOCKED");
    // Neither button can be clicked, for different reasons: Map0 is being played and Map1 is not
    // reached yet.
    EXPECT_FALSE(CanClick(Button("Map0")));
    EXPECT_FALSE(CanClick(Button("Map1")));
    EXPECT_TRUE(Shown(Button("Map1") + "/Locked"));
    ASSERT_TRUE(Click("Canvas/MapMenu/Panel/Window/Close"));
    Step();
    EXPECT_FALSE(Shown(Panel));

    // Once the second map has been reached, either map can be chosen from the other.
    DataSave::Set(Dunmere::GameManager::LastUnlockMapKey, 2);
    // The running game's field gets the same 2 as the save, so the two agree without another
    // restart.
    Dunmere::Game().game.lastUnlockedMapIndex = 2;
    ASSERT_TRUE(Click(MapButton));
    Step();
    EXPECT_EQ(Caption("Map1"), "LET'S GO!");
    EXPECT_TRUE(Shown(Button("Map1") + "/Unlocked"));
    ASSERT_TRUE(Click(Button("Map1")));
    ASSERT_TRUE(StepUntilMap(2));
    // Having the map loaded is not enough: the switch screen can still cover the button, and the
    // next click needs it free.
    ASSERT_TRUE(StepUntil([this] { return bool(CanClick(MapButton)); }))
        << "the switch screen goes";
    ASSERT_TRUE(Click(MapButton));
    Step();
    EXPECT_EQ(Caption("Map0"), "LET'S GO!");
    EXPECT_EQ(Caption("Map1"), "CURRENT");
    ASSERT_TRUE(Click(Button("Map0")));
    ASSERT_TRUE(StepUntilMap(1));
    // Going back to scene 1 must leave the saved 2 alone, or Map1 would lock again.
    EXPECT_EQ(DataSave::Get<int>(Dunmere::GameManager::LastUnlockMapKey, 0), 2)
        << "the highest map reached never falls";
}

}  // namespace
