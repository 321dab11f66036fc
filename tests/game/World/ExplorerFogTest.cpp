// Explorers and the fog on the shipped first map, played through the game harness on its manual
// clocks: a bought explorer walks from the camp to the next point and discovers it on arrival,
// a game quit while it walks comes back with the point found, and the fog follows the points.
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/CurrencyManager.h"
#include "game/GameTools/Managers.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "game/World/FogManager.h"
#include "game/World/RessourceScript.h"
#include "game/World/RessourcesManager.h"
#include "game/World/ScoutBehaviour.h"
#include "game/World/WorkersController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using BootTests::BootTest;
using Dunmere::BigInteger;
using Dunmere::Find;
using Dunmere::FogManager;
using Dunmere::RessourcesManager;
using Dunmere::ScoutBehaviour;
using Dunmere::ScoutUpgrader;
using Engine::LogType;
using Vorlin::Services::CustomUserData::DataSave;

class ExplorerFogTest : public BootTest {
  protected:
    static RessourcesManager& Ressources() { return *Find<RessourcesManager>(); }
    static FogManager& Fog() { return *Find<FogManager>(); }
    static ScoutUpgrader& Scout() { return *Find<ScoutUpgrader>(); }
    static std::string Bar(const std::string& path) { return "Canvas/UpgradeBar/Explorer/" + path; }

    void BootMap0() {
        ReadyFront();
        Boot();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";
        Step(5);
    }
    void RestartMap0() {
        Step();
        ReadyFront();
        Restart();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load again";
        Step(5);
    }

    // The explorer on its way (the one the pool handed out last).
    static ScoutBehaviour* Explorer() {
        ScoutBehaviour* found = nullptr;
        for (auto* explorer : Engine::FindObjectsOfType<ScoutBehaviour>()) {
            found = explorer;
        }
        return found;
    }

    // Which of the fog's patches show.
    std::vector<bool> Patches() {
        std::vector<bool> shown;
        for (int i = 0; FindPath("Fog/Patch" + std::to_string(i)) != nullptr; ++i) {
            shown.push_back(FindPath("Fog/Patch" + std::to_string(i))->activeSelf());
        }
        return shown;
    }
    // The first `clear` patches cleared, the others shown.
    static std::vector<bool> Cleared(int clear, int total = 8) {
        std::vector<bool> shown(static_cast<std::size_t>(total), true);
        for (int i = 0; i < clear; ++i) {
            shown[static_cast<std::size_t>(i)] = false;
        }
        return shown;
    }
};

// The camera's flight for a discovered point: to the point itself (not its spot), a mine exactly
// for a MineScript.
TEST_F(ExplorerFogTest, TheCameraFliesToThePointItselfAndCallsItAMineOnlyForAMine) {
    BootMap0();
    auto* plain = Engine::GameObject::Create("Plain")->AddComponent<Dunmere::RessourceScript>();
    plain->transform()->SetPosition({3, 0, 4});
    const Dunmere::RessourceScript* points[] = {Ressources()._allRessources[0].get(),
                                                Ressources()._allRessources[1].get(), plain};
    const bool mine[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Dunmere::DiscoveryFlight flight = Dunmere::DiscoveryFlightFor(*points[i]);
        EXPECT_EQ(flight.position, points[i]->transform()->position());
        EXPECT_EQ(flight.isMine, mine[i]);
        if (points[i]->spawnTransform) {
            EXPECT_NE(flight.position, points[i]->spawnTransform->position());
        }
    }
}

TEST_F(ExplorerFogTest, ABoughtExplorerWalksOutAndDiscoversThePointOnceWithin3Point5Units) {
    BootMap0();
    EXPECT_EQ(Patches(), Cleared(0)) << "a new map is all fog";
    EXPECT_EQ(Fog()._index, -1);
    int enabled = 0;
    auto onEnabled = Ressources().NewRessourceEnabled.Connect([&] { ++enabled; });

    ASSERT_TRUE(Click(Bar("Upgrade")));
    EXPECT_EQ(Find<Dunmere::CurrencyManager>()->coins, BigInteger(350));
    EXPECT_EQ(DataSave::Get<int>("map0_explorer_upgrade_level", -1), 1);
    EXPECT_EQ(DataSave::Get<int>("map0_num_enabled_ressources", -1), 1) << "counted at once";
    EXPECT_EQ(Ressources().EnabledMineCount(), 0) << "enabled on arrival";
    EXPECT_TRUE(Shown(Bar("Exploring")));
    ScoutBehaviour* explorer = Explorer();
    ASSERT_NE(explorer, nullptr);
    // From the camp's spawn point, at three quarters of the workers' top speed, fixed.
    const auto& workers = *Find<Dunmere::WorkersController>();
    EXPECT_FLOAT_EQ(explorer->_navigationAgent->speed(), workers._maxSpeed * 0.75f);
    EXPECT_FLOAT_EQ(explorer->_navigationAgent->acceleration(), workers._maxSpeed * 3.0f);
    EXPECT_FLOAT_EQ(explorer->_animator->speed(), 1.75f);
    const Dunmere::RessourceScript& point = *explorer->_currentRessource;
    EXPECT_EQ(typeid(point), typeid(Dunmere::MineScript));
    EXPECT_EQ(explorer->_currentDestination, point.spawnTransform->position());

    // It arrives as soon as it is within 3.5 units of the spot, not on it.
    ASSERT_TRUE(StepUntil(
        [&] { return explorer->state() == ScoutBehaviour::WorkerState::Discovering; }, 20.0));
    const glm::vec3 at = explorer->transform()->position();
    const float distance = glm::length(
        glm::vec2(at.x - explorer->_currentDestination.x, at.z - explorer->_currentDestination.z));
    EXPECT_LE(distance, 3.5f);
    EXPECT_GT(distance, 2.5f);
    // The arrival's steps in the frame it arrives: the point enabled and announced, the fog one
    // step up, the explorer's model hidden; the upgrade still taken.
    EXPECT_EQ(Ressources().EnabledMineCount(), 1);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(Fog()._index, 0);
    EXPECT_FALSE(explorer->_meshHolder->activeSelf());
    EXPECT_TRUE(Scout()._isExploring);
    EXPECT_TRUE(Shown(Bar("Exploring")));
    Step();
    EXPECT_EQ(Patches(), Cleared(1));

    // 1 s of game time later the upgrade is free again; 2 s after the arrival the explorer is back
    // in its pool; the routine ran once.
    StepSeconds(0.9);
    EXPECT_TRUE(Scout()._isExploring);
    StepSeconds(0.15);
    EXPECT_FALSE(Scout()._isExploring);
    EXPECT_FALSE(Shown(Bar("Exploring")));
    EXPECT_TRUE(explorer->gameObject()->activeSelf());
    StepSeconds(1.0);
    EXPECT_FALSE(explorer->gameObject()->activeSelf());
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(Fog()._index, 0);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
}

TEST_F(ExplorerFogTest, AGameQuitWhileTheExplorerWalksComesBackWithThePointFoundAndTheUpgradeFree) {
    BootMap0();
    ASSERT_TRUE(Click(Bar("Upgrade")));
    Step(10);
    ASSERT_NE(Explorer(), nullptr);
    ASSERT_EQ(Explorer()->state(), ScoutBehaviour::WorkerState::Walking);
    Quit();
    RestartMap0();
    EXPECT_EQ(Ressources().EnabledMineCount(), 1);
    EXPECT_EQ(Fog()._index, 0);
    EXPECT_EQ(Patches(), Cleared(1));
    EXPECT_EQ(Explorer(), nullptr) << "no explorer on its way";
    EXPECT_FALSE(Scout()._isExploring);
    EXPECT_FALSE(Shown(Bar("Exploring")));
    EXPECT_EQ(Scout().level(), 1);
    Find<Dunmere::CurrencyManager>()->AddCoins(BigInteger(1000));
    Step(5);
    EXPECT_TRUE(CanClick(Bar("Upgrade")));
    // The next explorer goes to the next point.
    ASSERT_TRUE(Click(Bar("Upgrade")));
    ASSERT_NE(Explorer(), nullptr);
    EXPECT_EQ(Explorer()->_currentRessource.get(), Ressources().NextRessource());
    EXPECT_EQ(typeid(*Explorer()->_currentRessource), typeid(Dunmere::ExcavationScript));
}

TEST_F(ExplorerFogTest, TheFogFollowsTheDiscoveredPointsUpToItsTopLevel) {
    BootMap0();
    // Three points found (the resources manager stores its live counters when the game ends).
    Ressources().numEnableRessources = DataSave::Set("map0_num_enabled_ressources", 3);
    Ressources().numEnabledMines = DataSave::Set("map0_num_enabled_mine", 2);
    Ressources().numEnabledExcavations = DataSave::Set("map0_num_enabled_excavations", 1);
    RestartMap0();
    FogManager& fog = Fog();
    EXPECT_EQ(fog._index, 2);
    EXPECT_EQ(fog._fogAnimator->GetInteger(FogManager::LevelParameter), 2);
    EXPECT_EQ(Patches(), Cleared(3));
    fog.OnNewMineDiscovered();
    Step();
    EXPECT_EQ(fog._index, 3);
    EXPECT_EQ(Patches(), Cleared(4));
    // Past the top level the count goes on and the fog stays.
    EXPECT_EQ(fog._maxLevel, 7);
    while (fog._index < fog._maxLevel) {
        fog.OnNewMineDiscovered();
    }
    Step();
    EXPECT_EQ(Patches(), Cleared(8));
    fog.OnNewMineDiscovered();
    Step();
    EXPECT_EQ(fog._index, 8);
    EXPECT_EQ(fog._fogAnimator->GetInteger(FogManager::LevelParameter), 7);
    EXPECT_EQ(Patches(), Cleared(8));
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

}  // namespace
