// The tutorials on the shipped maps: what each resumes to after a quit, where each one runs, and
// how the overlay lets the player's taps through to the screen and the map.
#include <string>

#include <gtest/gtest.h>

#include "../Excavation/ExcavationMapTest.h"
#include "game/Boot/GameManager.h"
#include "game/Boot/GameState.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/World/WorkersController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace {

using Dunmere::Find;
using Dunmere::Game;
using Dunmere::TutorialManager;
using Vorlin::Services::CustomUserData::DataSave;

constexpr const char* Overlay = "Canvas/TutorialOverlay";

// Builds a scene path under the overlay root, so Text("Step1") gives
// "Canvas/TutorialOverlay/Box/Step1". Pointer and Skip follow the same pattern with their own
// branch, and Skip(2) gives "Canvas/TutorialOverlay/Skip2".
std::string Text(const std::string& step) {
    return std::string(Overlay) + "/Box/" + step;
}
std::string Pointer(const std::string& name) {
    return std::string(Overlay) + "/Pointers/" + name;
}
std::string Skip(int area) {
    return std::string(Overlay) + "/Skip" + std::to_string(area);
}

class TutorialTest : public ExcavationTests::ExcavationMapTest {
  protected:
    static constexpr const char* ExplorerButton = "Canvas/UpgradeBar/Explorer/Upgrade";
    static constexpr const char* WorkerButton = "Canvas/UpgradeBar/Worker";

    // Starts a new player on the first map and leaves the tutorial at its opening step. The fatal
    // assertion ends only this helper, which has to return void for it to compile.
    void BootNewGame() {
        ReadyFront();
        Boot({.newPlayer = true});
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";
        Step(2);
    }
    // The overlay shows this step's text and no other step's.
    ::testing::AssertionResult ShowsStep(const std::string& step) {
        // A hidden overlay is reported with the result of Shown itself, so the failure message
        // names the overlay and not a step.
        if (auto shown = Shown(Overlay); !shown) {
            return shown;
        }
        // The list has to hold every step name a test asks for. A name missing here is never
        // compared, so asking for it would pass whenever the listed texts are all hidden.
        for (const char* other : {"Welcome", "Step1", "Step2", "Step3", "Step4", "Excavation1",
                                  "Excavation2", "Ascend1", "Ascend2", "Ascend3", "Ascend4"}) {
            // Each text must be shown exactly when it is the wanted one. For "Step2" that means
            // Step2 visible and the other ten hidden, and the first mismatch is returned by name.
            if (static_cast<bool>(Shown(Text(other))) != (other == step)) {
                return ::testing::AssertionFailure()
                       << "step " << other << (other == step ? " hidden" : " shown");
            }
        }
        return ::testing::AssertionSuccess();
    }
    static Dunmere::CameraController& Camera() { return *Find<Dunmere::CameraController>(); }
    // Discovers points until the first site is enabled.
    static void DiscoverTheFirstSite() {
        while (Ressources()._enabledExcavations.empty()) {
            // A null next point means the map has run out without enabling a site. The fatal
            // assertion leaves the loop, which would otherwise not end.
            ASSERT_NE(Ressources().NextRessource(), nullptr);
            DiscoverNext();
        }
    }
};

TEST_F(TutorialTest, QuittingDuringTheFirstTutorialBeginsItAgainKeepingOnlyTheHiredWorker) {
    BootNewGame();
    EXPECT_TRUE(ShowsStep("Welcome"));
    EXPECT_FALSE(CanClick(ExplorerButton)) << "every upgrade waits for its step";
    EXPECT_FALSE(CanClick(WorkerButton));
    // Coins and explorer level are noted before the first tap, because the explorer upgrade
    // changes the running game and the restart below must bring both back to these values.
    const std::string coinsBefore = Find<Dunmere::CurrencyManager>()->coins.ToString();
    const int explorerLevelBefore = DataSave::Get<int>("map0_explorer_upgrade_level", 0);

    // The skip area is not expected at once with the text, so the test waits up to 5 s for it
    // before clicking.
    ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(Shown(Skip(1))); }, 5.0));
    Click(Skip(1));
    ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(CanClick(ExplorerButton)); }, 5.0));
    EXPECT_TRUE(ShowsStep("Step1"));
    EXPECT_FALSE(Shown(Skip(1)));
    Click(ExplorerButton);
    Step();
    EXPECT_TRUE(ShowsStep("Step2"));
    EXPECT_TRUE(Shown(Pointer("Explorer")));
    // The worker button opens only when the explorer has finished its trip, hence the 60 s limit
    // where other waits have 5 s.
    ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(CanClick(WorkerButton)); }, 60.0))
        << "the explorer's arrival enables the worker";
    EXPECT_TRUE(ShowsStep("Step3"));
    EXPECT_TRUE(Shown(Pointer("Worker")));
    Click(WorkerButton);
    Step();
    EXPECT_TRUE(ShowsStep("Step4"));
    EXPECT_FALSE(CanClick(WorkerButton));
    EXPECT_EQ(DataSave::Get<int>("map0_number_of_workers", 0), 1) << "a hire is kept at once";

    RestartMap0();
    EXPECT_TRUE(Game().tutorial._isTuto);
    EXPECT_TRUE(ShowsStep("Welcome"));
    EXPECT_EQ(Ressources().numEnableRessources, 0) << "the tutorial's discovery is not kept";
    EXPECT_FALSE(DataSave::Exist("map0_num_enabled_ressources"));
    EXPECT_EQ(DataSave::Get<int>("map0_explorer_upgrade_level", 0), explorerLevelBefore);
    EXPECT_EQ(Find<Dunmere::CurrencyManager>()->coins.ToString(), coinsBefore);
    // The worker count is read from the restarted game, showing that the saved hire is loaded
    // again although the tutorial itself is back at Welcome.
    EXPECT_EQ(Find<Dunmere::WorkersController>()->numWorkers, 1);
}

TEST_F(TutorialTest, TheExcavationTutorialResumesAtTheStepTheDigHasReached) {
    BootMap0();
    EXPECT_FALSE(Shown(Overlay)) << "past the first tutorial nothing shows";
    DiscoverTheFirstSite();
    Step();
    // The fallback is the opposite of the expected value, so a key that was never stored fails the
    // check. The later check for false falls back to true for the same reason.
    EXPECT_TRUE(DataSave::Get<bool>(TutorialManager::FirstExcavationKey, false));
    EXPECT_TRUE(ShowsStep("Excavation1"));
    EXPECT_TRUE(Shown(Pointer("Site")));
    EXPECT_TRUE(Game().tutorial._isCamLocked);

    // Quit before the dig: the camera flies to the site again and the first step replays.
    RestartMap0();
    EXPECT_TRUE(Camera()._inRoutineMine) << "the flight to the site";
    EXPECT_TRUE(ShowsStep("Excavation1"));
    EXPECT_TRUE(Game().tutorial._isCamLocked);

    // The overlay lets the tap through to the site, which starts its dig and closes the step.
    TapSite(Site(0));
    Step();
    EXPECT_FALSE(Shown(Overlay));
    EXPECT_FALSE(Game().tutorial._isCamLocked);
    EXPECT_TRUE(Game().tutorial._isEcavation);
    FinishDig(Site(0));
    Step();
    EXPECT_TRUE(ShowsStep("Excavation2"));
    EXPECT_TRUE(Shown(Pointer("Discover")));
    EXPECT_TRUE(Game().tutorial._isCamLocked);

    // Quit with the discover button shown: straight to the second step.
    RestartMap0();
    ASSERT_TRUE(Shown(DiscoverButton));
    EXPECT_TRUE(ShowsStep("Excavation2"));

    Click(DiscoverButton);
    Step();
    EXPECT_FALSE(Shown(Overlay));
    EXPECT_FALSE(Game().tutorial._isEcavation);
    EXPECT_FALSE(Game().tutorial._isCamLocked);
    EXPECT_FALSE(DataSave::Get<bool>(TutorialManager::FirstExcavationKey, true));
    RestartMap0();
    EXPECT_FALSE(Shown(Overlay)) << "the excavation tutorial runs once";
}

TEST_F(TutorialTest, TheExcavationTutorialBelongsToTheFirstMapOnly) {
    BootMap0();
    Engine::SceneManager::LoadScene(2);
    ASSERT_TRUE(StepUntilMap(2));
    Step(2);
    DiscoverTheFirstSite();
    Step();
    EXPECT_FALSE(Game().tutorial._isEcavation);
    // Exist is stricter than reading the value: on this map the key must not be written at all,
    // not even as false.
    EXPECT_FALSE(DataSave::Exist(TutorialManager::FirstExcavationKey));
    EXPECT_FALSE(Shown(Overlay));
}

TEST_F(TutorialTest, TheAscendTutorialWelcomesOnTheNextMapAndEndsOnce) {
    BootMap0();
    EXPECT_FALSE(Game().game.hasAscended);
    // The first map found the next map affordable (as the explorer upgrade records it).
    Game().tutorial._isAscend = true;
    DataSave::Set(TutorialManager::FirstAscendKey, true);
    Engine::SceneManager::LoadScene(2);
    ASSERT_TRUE(StepUntilMap(2));
    Step(2);
    EXPECT_TRUE(ShowsStep("Ascend2"));
    EXPECT_TRUE(Camera().hasControl);

    ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(Shown(Skip(2))); }, 5.0));
    Click(Skip(2));
    Step();
    EXPECT_TRUE(ShowsStep("Ascend3"));
    EXPECT_TRUE(Shown(Pointer("MapButton")));
    EXPECT_FALSE(Shown(Skip(2)));
    ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(Shown(Skip(3))); }, 5.0));
    Click(Skip(3));
    Step();
    EXPECT_TRUE(ShowsStep("Ascend4"));
    EXPECT_TRUE(Shown(Pointer("ShopButton")));
    // Ascend4 has no tap here: the overlay has to close by itself within 10 s.
    ASSERT_TRUE(StepUntil([this] { return !Shown(Overlay); }, 10.0)) << "the last step ends it";
    EXPECT_FALSE(Game().tutorial._isAscend);
    EXPECT_TRUE(Game().game.hasAscended);
    EXPECT_TRUE(DataSave::Get<bool>(Dunmere::GameManager::HasAscendedKey, false));
    EXPECT_FALSE(DataSave::Get<bool>(TutorialManager::FirstAscendKey, true));

    // A second end changes nothing: no overlay hidden, no value written.
    DataSave::Set(Dunmere::GameManager::HasAscendedKey, false);
    FindPath(Overlay)->SetActive(true);
    Find<TutorialManager>()->EndAscend();
    Step();
    EXPECT_TRUE(Shown(Overlay));
    EXPECT_FALSE(DataSave::Get<bool>(Dunmere::GameManager::HasAscendedKey, true));
}

TEST_F(TutorialTest, TheAscendTutorialBeginsAgainOnTheFirstMapWhileTheLeavePriceIsCovered) {
    BootMap0();
    DataSave::Set(TutorialManager::FirstAscendKey, true);
    // The coins are saved as text and put in place before the restart, which is when the map reads
    // them.
    DataSave::Set("map0_coins", std::string("1000000000000"));
    RestartMap0();
    // Only the saved key was set in this test, so the running flag must have been restored from it
    // at the start.
    EXPECT_TRUE(Game().tutorial._isAscend);
    EXPECT_TRUE(ShowsStep("Ascend1"));
    EXPECT_TRUE(Shown(Pointer("LeaveMap")));
}

}  // namespace
