// The world of the shipped maps, played through the game harness on its manual clocks: the resource
// points and their counters across restarts, the re-created workers walking between the camp and
// the mines, their deliveries and payments, the taps that speed them up, the camp's capacity, the
// pool of coin pop-ups over a change of map, and the data every map scene must keep to.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Boot/GameState.h"
#include "game/Boot/InitOrder.h"
#include "game/Boot/MapLoader.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/CoinMath.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/PoolManager.h"
#include "game/GameTools/PoolScript.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "game/World/CampScript.h"
#include "game/World/DepositScript.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkerBehaviour.h"
#include "game/World/WorkerFX.h"
#include "game/World/WorkersController.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/world/Camera.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using BootTests::BootTest;
using Dunmere::BigInteger;
using Dunmere::CampScript;
using Dunmere::CurrencyManager;
using Dunmere::DepositScript;
using Dunmere::Find;
using Dunmere::Game;
using Dunmere::MineScript;
using Dunmere::RessourcesManager;
using Dunmere::WorkerBehaviour;
using Dunmere::WorkersController;
using Engine::LogType;
using Vorlin::Services::CustomUserData::DataSave;

class WorkersMapTest : public BootTest {
  protected:
    static RessourcesManager& Ressources() { return *Find<RessourcesManager>(); }
    static WorkersController& Workers() { return *Find<WorkersController>(); }
    static CurrencyManager& Currency() { return *Find<CurrencyManager>(); }
    static CampScript& Camp() { return *Find<CampScript>(); }
    static DepositScript& Deposit() { return *Find<DepositScript>(); }
    static Dunmere::ArtefactManager& Artefacts() { return *Find<Dunmere::ArtefactManager>(); }

    void BootMap0(TestHarness::Pointer pointer = TestHarness::Pointer::Mouse) {
        ReadyFront();
        Boot({.pointer = pointer});
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";
    }
    // Saves the values (the game's own keys), then starts the program again on them.
    void RestartWith(const std::vector<std::pair<std::string, int>>& values) {
        for (const auto& [key, value] : values) {
            DataSave::Set(key, value);
        }
        Step();
        ReadyFront();
        Restart();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load again";
    }
    // An explorer sets out for the next point, arrives, and announces it.
    static void DiscoverNext() {
        Ressources().OnStartExploration();
        Ressources().OnEndExploration();
        Ressources().NewRessourceEnabled.Emit();
    }
    // Steps until the worker has been paid for one more load; the coins it added.
    BigInteger NextDelivery(double limitSeconds = 40.0) {
        const BigInteger before = Currency().coins;
        EXPECT_TRUE(StepUntil([&] { return !(Currency().coins == before); }, limitSeconds))
            << "no delivery";
        return Currency().coins - before;
    }
    void ExpectNoErrors() {
        EXPECT_EQ(log().Count(LogType::Error), 0u);
        EXPECT_EQ(log().Count(LogType::Exception), 0u);
        for (const auto& line : log().lines()) {
            if (line.type == LogType::Error || line.type == LogType::Exception) {
                ADD_FAILURE() << line.text;
            }
        }
    }
};

TEST_F(WorkersMapTest, OldSavesRebuildTheirCountersFromTheMinesOnBothMaps) {
    // Both maps begin [mine A, site X, mine B, ...]; a save that counted only mines (2).
    BootMap0();
    struct Case {
        int buildIndex;
        const char* prefix;
        int savedMines;
        int ressources, excavations, enabledMines;
    } cases[] = {
        {2, "map1", 2, 3, 1, 2},
        {1, "map0", 2, 4, 2, 2},
        // More saved mines than the map has: up to its last mine (map1's ninth point).
        {2, "map1", 99, 9, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " " + std::to_string(c.savedMines));
        const std::string prefix = c.prefix;
        DataSave::Clear(prefix + "_num_enabled_ressources");
        DataSave::Clear(prefix + "_num_enabled_excavations");
        DataSave::Set(prefix + "_num_enabled_mine", c.savedMines);
        Engine::SceneManager::LoadScene(c.buildIndex);
        ASSERT_TRUE(StepUntilMap(c.buildIndex));
        Step();
        EXPECT_EQ(Ressources().numEnableRessources, c.ressources);
        EXPECT_EQ(Ressources().numEnabledExcavations, c.excavations);
        EXPECT_EQ(Ressources().EnabledMineCount(), c.enabledMines);
        EXPECT_EQ(DataSave::Get(prefix + "_num_enabled_ressources", -1), c.ressources);
        EXPECT_EQ(DataSave::Get(prefix + "_num_enabled_excavations", -1), c.excavations);
    }
    ExpectNoErrors();
}

TEST_F(WorkersMapTest, APointExploredAtQuitIsEnabledAtTheNextStartAndWorkersGoThere) {
    BootMap0();
    EXPECT_EQ(Ressources().EnabledMineCount(), 0);
    // The explorer sets out for the first mine; the game ends before it arrives.
    Ressources().OnStartExploration();
    EXPECT_EQ(Ressources().EnabledMineCount(), 0);
    RestartWith({{"map0_number_of_workers", 1}});
    ASSERT_EQ(Ressources().EnabledMineCount(), 1);
    ASSERT_TRUE(StepUntil([] { return Workers().WorkerCount() == 1; }, 2.0));
    auto& worker = *Workers().workers.front();
    EXPECT_EQ(worker._currentMine.get(), Ressources()._enabledMines.front().get());
    EXPECT_EQ(worker.state(), WorkerBehaviour::WorkerState::Walking);
    EXPECT_TRUE(worker._navigationAgent->hasPath());
    ExpectNoErrors();
}

TEST_F(WorkersMapTest, BestAvailableMineTakesTheFirstOfTheLeastSentAndNoneWithoutMines) {
    BootMap0();
    EXPECT_EQ(Ressources().BestAvailableMine(), nullptr);
    DiscoverNext();  // mine A
    DiscoverNext();  // site X
    DiscoverNext();  // mine B
    ASSERT_EQ(Ressources().EnabledMineCount(), 2);
    MineScript* a = Ressources()._enabledMines[0].get();
    MineScript* b = Ressources()._enabledMines[1].get();
    a->numberOfWorker = 3;
    b->numberOfWorker = 3;
    EXPECT_EQ(Ressources().BestAvailableMine(), a);
    EXPECT_EQ(a->numberOfWorker, 4);
    a->numberOfWorker = 3;
    b->numberOfWorker = 2;
    EXPECT_EQ(Ressources().BestAvailableMine(), b);
    EXPECT_EQ(b->numberOfWorker, 3);
    // Mine B is valued by its index among mines (1), not among points (2).
    EXPECT_EQ(b->ressourceValue,
              Dunmere::MineValue(Currency().GetBrickMultiplierByIndex(1), Currency().brickValue));
}

TEST_F(WorkersMapTest, ReCreatedWorkersWaitForAMineThenComeAQuarterSecondOfRealTimeApart) {
    BootMap0();
    RestartWith({{"map0_number_of_workers", 2}, {"number_of_speed_workers", 1}});
    Step(120);
    EXPECT_EQ(Workers().WorkerCount(), 0) << "workers before the first mine";
    // In game time nothing moves: the re-creation counts real time.
    Engine::Time::SetTimeScale(0.0f);
    DiscoverNext();
    std::vector<int> frames;
    for (int frame = 0; frame < 120 && Workers().WorkerCount() < 3; ++frame) {
        const int before = Workers().WorkerCount();
        Step();
        if (Workers().WorkerCount() != before) {
            frames.push_back(frame);
        }
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames[1] - frames[0], 15, 1);
    EXPECT_NEAR(frames[2] - frames[1], 15, 1);
    // The speed worker first; re-created workers change no count and save nothing.
    EXPECT_FLOAT_EQ(Workers().workers[0]->_coefSpeed, 1.5f);
    EXPECT_EQ(Workers().numWorkers, 2);
    EXPECT_EQ(DataSave::Get("map0_number_of_workers", 0), 2);
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(WorkersMapTest, ADeliveryPaysTheLoadShowsItsCoinsAndStocksAPieceInTheMinesColour) {
    BootMap0();
    RestartWith({{"map0_number_of_workers", 1}});
    DiscoverNext();
    ASSERT_TRUE(StepUntil([] { return Workers().WorkerCount() == 1; }, 2.0));
    WorkerBehaviour& worker = *Workers().workers.front();
    // A mine of value 100, profit 20, an artefact bonus of 1.5 and a game multiplier of 2.
    MineScript& mine = *Ressources()._enabledMines.front();
    mine.ressourceValue = 100;
    Currency().profitValue = 20;
    Currency()._profitMultiplier = 1;
    Artefacts().profitBoost = 1.5f;
    Game().game.profitMultiplier = 2;
    EXPECT_EQ(NextDelivery(), BigInteger(360));
    EXPECT_EQ(worker.lastPayment(), 360u);
    // The pile's first piece, in the mine's material; the pop-up from the pool with the amount.
    ASSERT_FALSE(Deposit()._resources.empty());
    EXPECT_TRUE(Deposit()._resources[0]->enabled());
    EXPECT_EQ(Deposit()._resources[0]->material.get(), Deposit().MaterialFor(mine.mineType));
    EXPECT_EQ(Deposit()._index, 1);
    auto* pool = Dunmere::PoolManager::FindPool(*worker._fxTemplate);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->active.size(), 1u);
    auto* label = pool->active.front()->GetComponent<Dunmere::CoinFXScript>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->_coinText->text(), "360");
    // Back to the walk to the mine; the pop-up goes back 3 s after its 1 s clip.
    EXPECT_EQ(worker.state(), WorkerBehaviour::WorkerState::Walking);
    StepSeconds(3.5);
    EXPECT_EQ(pool->active.size(), 1u);
    StepSeconds(1.0);
    EXPECT_EQ(pool->active.size(), 0u);
    // A coefficient of 1.2 pays 432.
    worker._coefValue = 1.2f;
    EXPECT_EQ(NextDelivery(), BigInteger(432));
    ExpectNoErrors();
}

TEST_F(WorkersMapTest, TheCoinPoolStartsAfreshOnTheNextMap) {
    BootMap0();
    RestartWith({{"map0_number_of_workers", 1}, {"map1_number_of_workers", 1}});
    DiscoverNext();
    NextDelivery();
    ASSERT_EQ(Dunmere::PoolManager::Pools().size(), 1u);
    Engine::SceneManager::LoadScene(2);
    ASSERT_TRUE(StepUntilMap(2));
    EXPECT_TRUE(Dunmere::PoolManager::Pools().empty()) << "a pool of the map left";
    DiscoverNext();
    NextDelivery();
    ASSERT_EQ(Dunmere::PoolManager::Pools().size(), 1u);
    EXPECT_EQ(Dunmere::PoolManager::Pools().front()->active.size(), 1u);
    ExpectNoErrors();
}

TEST_F(WorkersMapTest, ATapSpeedsEveryWorkerUpForAbout215Frames) {
    BootMap0();
    RestartWith({{"map0_number_of_workers", 2}});
    DiscoverNext();
    ASSERT_TRUE(StepUntil([] { return Workers().WorkerCount() == 2; }, 2.0));
    const float walking = Workers().workers[0]->_navigationAgent->speed();
    ASSERT_TRUE(TapWorld({8.0f, 0.0f, 25.0f}));
    // The tap's frame already let it fall once.
    EXPECT_NEAR(Workers().tapMultiplier(), 1.75f - 0.0035f, 1e-4f);
    EXPECT_EQ(Workers()._tapCount, 1);
    for (const auto& worker : Workers().workers) {
        EXPECT_NEAR(worker->_navigationAgent->speed(), walking * (1.75f - 0.0035f), 1e-3f);
    }
    auto* circle = FindPath("Canvas/FXTapUI/Circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->activeSelf());
    // Where the player tapped.
    const glm::vec3 tapped = Engine::Camera::main()->WorldToScreenPoint({8.0f, 0.0f, 25.0f});
    const glm::vec2 shown = ScreenCentreOf(*circle);
    EXPECT_NEAR(shown.x, tapped.x, 2.0f);
    EXPECT_NEAR(shown.y, tapped.y, 2.0f);
    Step(213);
    EXPECT_GT(Workers().tapMultiplier(), 1.0f);
    Step();
    EXPECT_FLOAT_EQ(Workers().tapMultiplier(), 1.0f);
    EXPECT_FALSE(circle->activeSelf());
    // Taps never lift it above the map's bound.
    for (int i = 0; i < 6; ++i) {
        TapWorld({8.0f, 0.0f, 25.0f});
    }
    EXPECT_LE(Workers().tapMultiplier(), Workers()._maxSpeedMultiplier);
    ExpectNoErrors();
}

TEST_F(WorkersMapTest, TapsOfAPlayUnderAMinuteWaitForTheNextReportAndLongerPlaysReportThem) {
    BootMap0();
    StepSeconds(1.0);  // the loading screen has gone: a press on it is no tap
    TapWorld({8.0f, 0.0f, 25.0f});
    TapWorld({8.0f, 0.0f, 25.0f});
    Quit();
    ReadyFront();
    Restart();
    ASSERT_TRUE(StepUntilMap(1));
    EXPECT_EQ(Workers()._tapCount, 2) << "taps of a short play are carried over";
    TapWorld({8.0f, 0.0f, 25.0f});
    StepSeconds(65.0);
    Engine::SceneManager::LoadScene(2);
    ASSERT_TRUE(StepUntilMap(2));
    EXPECT_EQ(Workers()._tapCount, 0) << "the report after a minute resets the count";
    EXPECT_EQ(DataSave::Get("tap_count", -1), 0);
}

TEST_F(WorkersMapTest, ATapOnTheInterfaceIsNoMapTap) {
    BootMap0();
    auto* panel = FindPath("Canvas/WelcomeBack/Panel");
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    Step();
    Tap(ScreenCentreOf(*panel));
    Step();
    EXPECT_EQ(Workers()._tapCount, 0);
    EXPECT_FLOAT_EQ(Workers().tapMultiplier(), 1.0f);
}

TEST_F(WorkersMapTest, OnATouchScreenADragOrTwoFingersAreNoTap) {
    BootMap0(TestHarness::Pointer::Touch);
    const glm::vec2 centre{540.0f, 700.0f};
    Drag(centre, centre + glm::vec2(0.0f, 40.0f), 10);
    Step();
    Pinch(centre, 200.0f, 400.0f, 10);
    Step();
    EXPECT_EQ(Workers()._tapCount, 0);
    EXPECT_FLOAT_EQ(Workers().tapMultiplier(), 1.0f);
    Tap(centre);
    EXPECT_EQ(Workers()._tapCount, 1);
    EXPECT_GT(Workers().tapMultiplier(), 1.7f);
}

TEST_F(WorkersMapTest, TwoMinutesOfDeliveriesPayEveryLoadAndARestartRestoresTheMap) {
    BootMap0();
    RestartWith({{"map0_number_of_workers", 3}, {"number_of_speed_workers", 1}});
    // A profit high enough to lift the rate over its floor: a new mine recomputes it from the
    // enabled mines and the workers.
    Currency().profitValue = 1000;
    EXPECT_EQ(Currency().coinsPerSeconds, BigInteger(Dunmere::kCoinRateFloor));
    DiscoverNext();  // mine A
    EXPECT_EQ(Currency().coinsPerSeconds,
              Dunmere::CoinRate({.multipliers = Currency()._brickMultiplier(),
                                 .enabledMines = 1,
                                 .workers = 3,
                                 .brickValue = Currency().brickValue,
                                 .profitValue = 1000,
                                 .profitMultiplier = Currency()._profitMultiplier}));
    EXPECT_GT(Currency().coinsPerSeconds, BigInteger(Dunmere::kCoinRateFloor));
    DiscoverNext();  // site X
    DiscoverNext();  // mine B
    Workers().SpeedBoost();
    BigInteger paid(0);
    std::vector<WorkerBehaviour::WorkerState> states;
    for (int frame = 0; frame < 2 * 60 * 60; ++frame) {
        Step();
        const auto& workers = Workers().workers;
        states.resize(workers.size(), WorkerBehaviour::WorkerState::Walking);
        for (std::size_t i = 0; i < workers.size(); ++i) {
            const auto now = workers[i]->state();
            if (states[i] == WorkerBehaviour::WorkerState::Stocking &&
                now == WorkerBehaviour::WorkerState::Walking) {
                paid += BigInteger(workers[i]->lastPayment());
            }
            states[i] = now;
        }
    }
    EXPECT_GT(paid, BigInteger(0));
    EXPECT_EQ(Currency().coins, BigInteger(500) + paid);
    // Both mines are worked.
    for (const auto& mine : Ressources()._enabledMines) {
        EXPECT_GT(mine->numberOfWorker, 0);
    }
    const BigInteger coins = Currency().coins;
    const BigInteger rate = Currency().coinsPerSeconds;
    const float speed = Workers()._speed;
    Quit();
    ReadyFront();
    Restart();
    ASSERT_TRUE(StepUntilMap(1));
    EXPECT_EQ(Currency().coins, coins);
    EXPECT_EQ(Currency().coinsPerSeconds, rate);
    EXPECT_FLOAT_EQ(Workers()._speed, speed);
    EXPECT_EQ(Ressources().EnabledMineCount(), 2);
    EXPECT_EQ(Ressources().numEnabledExcavations, 1);
    ASSERT_TRUE(StepUntil([] { return Workers().WorkerCount() == 4; }, 2.0));
    ExpectNoErrors();
}

TEST_F(WorkersMapTest, BoughtWorkersFillTheCampThenTheCampButtonIsDueAndSpeedStopsAtTheTop) {
    BootMap0();
    DiscoverNext();
    int due = 0;
    int created = 0;
    auto listening = Workers().BaseUpgradeButtonDue.Connect([&due] { ++due; });
    auto creations = Workers().WorkerCreated.Connect([&created](WorkerBehaviour& worker) {
        EXPECT_EQ(worker.state(), WorkerBehaviour::WorkerState::Walking);
        ++created;
    });
    ASSERT_EQ(Camp().GetMaxWorker(), 3);
    for (int i = 0; i < 4; ++i) {
        Workers().SpawnWorker();
    }
    EXPECT_EQ(Workers().WorkerCount(), 3) << "the camp holds three";
    EXPECT_EQ(Workers().numWorkers, 3);
    EXPECT_EQ(DataSave::Get("map0_number_of_workers", 0), 3);
    EXPECT_EQ(due, 1);
    // Artefact workers need no room and count game-wide.
    Workers().SpawnStrongWorker();
    EXPECT_EQ(Workers().WorkerCount(), 4);
    EXPECT_EQ(DataSave::Get("number_of_strong_workers", 0), 1);
    EXPECT_EQ(created, 4);
    // The speed upgrade reaches every worker, and stops at the map's top speed.
    Workers().SpeedBoost();
    Step(400);  // the upgrade's burst has fallen back
    const float expected = 5.205f * 1.0035f;
    EXPECT_NEAR(Workers().workers[0]->_navigationAgent->speed(), expected, 0.05f);
    Workers()._speed = Workers()._maxSpeed;
    Workers().SpeedBoost();
    EXPECT_FLOAT_EQ(Workers()._speed, Workers()._maxSpeed);
    ExpectNoErrors();
}

TEST_F(WorkersMapTest,
       TheCampHoldsFiveWorkersAtLevelOneWithoutStoringItAndAStoredLevelPastItsTable) {
    BootMap0();
    CampScript& camp = Camp();
    camp._maxLevel = 2;
    camp._maxWorkersPerLevel = {3, 6, 9};
    camp._prices = {"400", "2500"};
    Workers().numWorkers = 5;
    camp.Init();
    EXPECT_EQ(camp.currentLevel, 1);
    EXPECT_EQ(camp.GetMaxWorker(), 6);
    EXPECT_FALSE(DataSave::Exist("map0_base_level"));
    // A level stored from a longer table uses the table's last entry and is at the top.
    DataSave::Set("map0_base_level", 7);
    camp.Init();
    EXPECT_EQ(camp.GetMaxWorker(), 9);
    EXPECT_TRUE(camp.IsLevelMax());
    EXPECT_EQ(camp.GetCurrentPrice(), "2500");
    EXPECT_EQ(camp.GetPopulationIncrease(), 0);
}

TEST_F(WorkersMapTest, AMapSetUpWronglyStopsItsStartWithOneErrorNamingSceneObjectAndField) {
    BootMap0();
    const auto expectError = [](const std::function<void()>& init, const std::string& where) {
        try {
            init();
            ADD_FAILURE() << "no error for " << where;
        } catch (const Dunmere::ConfigurationError& error) {
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
    };
    auto savedPieces = Deposit()._resources;
    Deposit()._resources.clear();
    expectError([] { Deposit().Init(); },
                "scene \"Map0\", object \"Deposit\", field \"_resources\"");
    Deposit()._resources = savedPieces;
    auto savedSpots = Ressources()._ressourceStockTransforms;
    Ressources()._ressourceStockTransforms.clear();
    expectError([] { Ressources().Init(); },
                "object \"RessourcesManager\", field \"_ressourceStockTransforms\"");
    Ressources()._ressourceStockTransforms = savedSpots;
    CampScript& camp = Camp();
    camp._maxWorkersPerLevel.pop_back();
    expectError([&camp] { camp.Init(); }, "object \"Camp\", field \"_maxWorkersPerLevel\"");
    camp._maxWorkersPerLevel.push_back(25);
    // A missing template, through the map's order: one error, the rows after it left out.
    Workers()._strongWorkerTemplate = {};
    log().Clear();
    EXPECT_FALSE(Dunmere::MapInitOrder().Run("map0"));
    ASSERT_EQ(log().Count(LogType::Error), 1u);
    EXPECT_TRUE(log().Contains(LogType::Error, "field \"_strongWorkerTemplate\""));
    EXPECT_TRUE(log().Contains(LogType::Error, "WorkersController (9)"));
}

// The data rules every shipped map scene keeps.
TEST_F(WorkersMapTest, EveryShippedMapKeepsTheWorldsDataRules) {
    BootMap0();
    // Top levels of the upgraders' tables: the speed upgrade's and the worker upgrade's.
    constexpr int kSpeedLevels = 30;
    constexpr int kWorkerLevelMax = 25;
    for (int index = 1; index < Dunmere::MapLoader::MapsEnd(); ++index) {
        if (index != 1) {
            Engine::SceneManager::LoadScene(index);
            ASSERT_TRUE(StepUntilMap(index));
            Step();
        }
        const std::string name = Engine::SceneManager::GetActiveScene().name();
        SCOPED_TRACE(name);
        // The points: a mine first on the first map, and a site; a material per mine kind.
        RessourcesManager& ressources = Ressources();
        std::vector<const Dunmere::RessourceScript*> points;
        for (const auto& mine : ressources._allMines)
            points.push_back(mine.get());
        int mines = static_cast<int>(ressources._allMines.size());
        int sites = static_cast<int>(ressources._allExcavations.size());
        ASSERT_GT(mines, 0);
        if (index == 1) {
            ASSERT_FALSE(ressources._allRessources.empty());
            EXPECT_EQ(typeid(*ressources._allRessources.front()), typeid(MineScript));
            EXPECT_GT(sites, 0);
            EXPECT_EQ(mines + sites, 8);
        } else {
            EXPECT_EQ(mines, 6);
            EXPECT_EQ(mines + sites, 9);
        }
        EXPECT_EQ(ressources._ressourceStockTransforms.size(), 3u);
        EXPECT_EQ(Deposit()._resources.size(), 12u);
        for (const auto& mine : ressources._allMines) {
            EXPECT_NE(Deposit().MaterialFor(mine->mineType), nullptr);
            EXPECT_NE(mine->spawnTransform.get(), nullptr);
        }
        // The multipliers cover every mine.
        EXPECT_GE(static_cast<int>(Currency()._brickMultiplier().size()), mines);
        // A new game's 500 buys the first explorer and the first worker.
        const std::string folder = index == 1 ? "Map0" : "Map1";
        const auto firstPrice = [&folder](const std::string& table) {
            const auto prices = Engine::Resources::LoadText("Economy/" + folder + "/" + table);
            EXPECT_TRUE(prices.has_value()) << table;
            std::istringstream firstRow(prices.value_or("").substr(0, prices->find('\n')));
            std::string cell;
            for (int column = 0; column <= 3; ++column)
                std::getline(firstRow, cell, ',');
            return std::stoll(cell);
        };
        if (index == 1) {
            EXPECT_LE(firstPrice("WorkerPrices.csv") + firstPrice("ExplorerPrices.csv"), 500);
        }
        // Every explorer below the leave level has a point of its own.
        EXPECT_EQ(Find<Dunmere::ScoutUpgrader>()->_canLeaveLevel, mines + sites);
        // The camp's tables, and its top level room for the worker upgrade's levels.
        CampScript& camp = Camp();
        EXPECT_EQ(static_cast<int>(camp._maxWorkersPerLevel.size()), camp._maxLevel + 1);
        EXPECT_EQ(static_cast<int>(camp._prices.size()), camp._maxLevel);
        EXPECT_LE(kWorkerLevelMax, camp._maxWorkersPerLevel.back());
        // Every speed level stays within the top speed.
        WorkersController& workers = Workers();
        EXPECT_FLOAT_EQ(workers._maxSpeed, 11.15f);
        EXPECT_FLOAT_EQ(workers._maxSpeedMultiplier, 3.0f);
        float speed = 5.0f;
        for (int level = 0; level < kSpeedLevels; ++level) {
            ASSERT_LT(speed, workers._maxSpeed) << "level " << level << " is not reachable";
            speed += 0.205f;
        }
        EXPECT_LE(speed, workers._maxSpeed + 1e-4f);
        // The worker kinds.
        EXPECT_FLOAT_EQ(workers._speedWorkerTemplate->GetComponent<WorkerBehaviour>()->_coefSpeed,
                        1.5f);
        EXPECT_FLOAT_EQ(workers._strongWorkerTemplate->GetComponent<WorkerBehaviour>()->_coefValue,
                        2.0f);
    }
    ExpectNoErrors();
}

}  // namespace
