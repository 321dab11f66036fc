// The boats of the shipped maps, played through the game harness: the departure boat's count,
// pop and unlock, the leave-map flow from the button to the next map, the last map that offers no
// departure, and the selling boat on real time.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Excavation/ExcavationController.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/ExploreNewMapButton.h"
#include "game/Screens/UIManager.h"
#include "game/View/CameraController.h"
#include "game/World/BoatController.h"
#include "game/World/DepositScript.h"
#include "game/World/NextMapBoatController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using Dunmere::BigInteger;
using Dunmere::Find;
using Dunmere::NextMapBoatController;
using Vorlin::Services::CustomUserData::DataSave;

TEST(NextMapIndex, TheLastSceneOfTheBuildIsNeverEnteredByLeaving) {
    const struct {
        int index, count;
        std::optional<int> next;
    } cases[] = {
        {3, 6, 4},             // a map with one more before the trailing scene
        {4, 6, std::nullopt},  // 4 + 1 is not below 5
        {5, 6, std::nullopt},
        {1, 4, 2},  // the shipped build: bootstrap, two maps, a tools scene
        {2, 4, std::nullopt},
        {0, 2, std::nullopt},
        {-1, 4, std::nullopt},  // no active scene
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.count));
        EXPECT_EQ(Dunmere::NextMapIndex(c.index, c.count), c.next);
    }
}

class BoatsTest : public BootTests::BootTest {
  protected:
    static constexpr const char* LeaveButton = "Canvas/UpgradeBar/Explorer/NewMap";

    static NextMapBoatController& Boat() { return *Find<NextMapBoatController>(); }
    static Engine::Animator& BoatAnimator() { return *Boat()._animator; }
    static bool InState(Engine::Animator& animator, const char* state) {
        return animator.GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    static Dunmere::DepositScript& Deposit() { return *Find<Dunmere::DepositScript>(); }
    static bool PileShown() {
        for (const auto& piece : Deposit()._resources) {
            if (piece && piece->enabled()) {
                return true;
            }
        }
        return false;
    }
    // The map's explorer at its leave level with every point found, from the next start on (the
    // map at this build index); then every map piece collected and the price covered.
    void RestartReadyToLeave(const char* map, int buildIndex, int leaveLevel) {
        DataSave::Set(std::string(map) + "_explorer_upgrade_level", leaveLevel);
        DataSave::Set(std::string(map) + "_num_enabled_ressources", leaveLevel);
        DataSave::Set("last_loaded_scene_index", buildIndex);
        Step();
        ReadyFront();
        Restart();
        ASSERT_TRUE(StepUntilMap(buildIndex));
        Step(2);
        Find<Dunmere::ExcavationController>()->canLeaveMap = true;
        Find<Dunmere::CurrencyManager>()->AddCoins(BigInteger::Parse("100000000"));
        Step(10);
    }
};

// A build of six scenes: the shipped bootstrap, four small maps holding only a departure boat, and
// a last scene that is no map.
TEST_F(BoatsTest, InABuildOfSixScenesLeavingIndex3LoadsIndex4AndLeavingIndex4LoadsNothing) {
    namespace fs = std::filesystem;
    const fs::path shipped = DUNMERE_ASSETS_DIR;
    const fs::path build = data().path() / "six";
    fs::create_directories(build / "scenes");
    for (const char* folder : {"Resources", "templates"}) {
        fs::create_directory_symlink(shipped / folder, build / folder);
    }
    fs::copy_file(shipped / "scenes" / "Bootstrap.json", build / "scenes" / "Bootstrap.json");
    for (const std::string map : {"Map0", "Map1", "Map2", "Map3"}) {
        std::ofstream(build / "scenes" / (map + ".json"))
            << R"({"name": ")" << map
            << R"(", "objects": [{"name": "Boat", "components": [{"type": "NextMapBoatController"}]}]})";
    }
    std::ofstream(build / "scenes" / "End.json") << R"({"name": "End", "objects": []})";
    std::ofstream(build / "scenes" / "build.json")
        << R"({"scenes": ["Bootstrap", "Map0", "Map1", "Map2", "Map3", "End"]})";
    ReadyFront();
    Boot({.assetsFolder = build});
    ASSERT_TRUE(StepUntilMap(1));
    Engine::SceneManager::LoadScene(3);
    ASSERT_TRUE(StepUntilMap(3));

    Boat().LoadNextMap();
    ASSERT_TRUE(StepUntilMap(4));
    EXPECT_EQ(DataSave::Get<int>("last_loaded_scene_index", -1), 4);
    Step(2);
    EXPECT_FALSE(NextMapBoatController::HasNextMap());
    Boat().LoadNextMap();
    StepSeconds(3.0);
    EXPECT_EQ(ActiveIndex(), 4);
    EXPECT_EQ(DataSave::Get<int>("last_loaded_scene_index", -1), 4);
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
}

TEST_F(BoatsTest, TheDepartureBoatCountsPopsAndUnlocks) {
    BootOnFirstMap();
    Step(2);
    Boat().UpdateLockedLevelText(1, 3);
    EXPECT_EQ(Boat()._lockedLevelText->text(), "MAPS 1/3");
    Boat().UpdateLockedLevelText(2, 3);
    Boat().LootMapPiece();
    Step();
    EXPECT_TRUE(InState(BoatAnimator(), "Pop"));
    EXPECT_FALSE(Boat().unlocked());

    // The third piece: its count, its pop, and the boat unlocked.
    Boat().UpdateLockedLevelText(3, 3);
    Boat().LootMapPiece();
    Boat().BoatUnlocked();
    EXPECT_EQ(Boat()._lockedLevelText->text(), "MAPS 3/3");
    EXPECT_TRUE(BoatAnimator().IsTriggerSet("Pop"));
    StepSeconds(2.0);
    EXPECT_TRUE(InState(BoatAnimator(), "Unlocked"));
    EXPECT_TRUE(Boat().unlocked());
}

// The leave-map button flies the camera to the boat, the boat sails, and its clip loads the next
// map; the explorer upgrader of the map left pays its price and goes past its leave level.
TEST_F(BoatsTest, LeavingTheFirstMapSailsToTheNextOne) {
    BootOnFirstMap();
    RestartReadyToLeave("map0", 1, 8);
    ASSERT_TRUE(CanClick(LeaveButton));
    const BigInteger before = Find<Dunmere::CurrencyManager>()->coins;

    ASSERT_TRUE(Click(LeaveButton));
    ASSERT_TRUE(StepUntil([] { return InState(BoatAnimator(), "Departure"); }, 20.0));
    ASSERT_TRUE(StepUntilMap(2, 20.0));
    EXPECT_EQ(DataSave::Get<int>("map0_explorer_upgrade_level", -1), 9);
    EXPECT_LT(BigInteger::Parse(DataSave::Get<std::string>("map0_coins", "0")), before);
    EXPECT_EQ(DataSave::Get<int>("last_loaded_scene_index", -1), 2);
}

// From the last map there is nowhere to sail: the leave-map button is not offered, and its click
// neither hides the screen nor starts the flight.
TEST_F(BoatsTest, TheLastMapOffersNoDeparture) {
    BootOnFirstMap();
    RestartReadyToLeave("map1", 2, 9);
    EXPECT_FALSE(NextMapBoatController::HasNextMap());
    EXPECT_FALSE(Shown(LeaveButton));
    EXPECT_FALSE(CanClick("Canvas/UpgradeBar/Explorer/Upgrade")) << "nothing to buy at that level";

    Dunmere::ExploreNewMapButton button;
    button.OnClick();
    Step(120);
    EXPECT_TRUE(Shown("Canvas/Coins")) << "the screen stays";
    EXPECT_FALSE(Find<Dunmere::CameraController>()->LeaveMapRoutine.IsRunning());
    EXPECT_EQ(ActiveIndex(), 2);
}

// Every 45 seconds of real time the boat comes and empties the pile, also while game time stands.
TEST_F(BoatsTest, TheSellingBoatComesOnRealTime) {
    BootOnFirstMap();
    Engine::Time::SetTimeScale(0.0f);
    Deposit().StockResource(Dunmere::MineScript::MineType{});
    ASSERT_TRUE(PileShown());
    StepSeconds(40.0);
    EXPECT_TRUE(PileShown()) << "not yet";
    StepSeconds(10.0);  // 45 s, then the clip's sale
    EXPECT_FALSE(PileShown());

    // The next round, as long again.
    Deposit().StockResource(Dunmere::MineScript::MineType{});
    StepSeconds(40.0);
    EXPECT_TRUE(PileShown());
    StepSeconds(10.0);
    EXPECT_FALSE(PileShown());
}

}  // namespace
