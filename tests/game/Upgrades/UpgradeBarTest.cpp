// The upgrade bar of the shipped maps, played through the game harness on its manual clocks:
// the map scenes' own bar (their canvas as shipped) over a small world where the map lacks one,
// bought by clicks. Levels and prices of a new map, the older game-wide level keys moved once,
// the cost boost and a free level, the buttons without a mine, refused taps, and the camp's
// upgrade button in the worker button's place.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../sdk/services/Analytics/AnalyticsTest.h"
#include "ShippedMapsBuild.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/GameTools/Managers.h"
#include "game/Upgrades/CampUpgradeButton.h"
#include "game/Upgrades/Upgraders.h"
#include "game/World/CampScript.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkerBehaviour.h"
#include "game/World/WorkersController.h"
#include "harness/GameHarness.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

namespace fs = std::filesystem;
using AnalyticsTests::AnalyticsCenter;
using AnalyticsTests::PROVIDERS;
using AnalyticsTests::Recording;
using AnalyticsTests::RecordingProvider;
using Dunmere::BigInteger;
using Dunmere::CampScript;
using Dunmere::CurrencyManager;
using Dunmere::Find;
using Dunmere::ProfitUpgrader;
using Dunmere::RessourcesManager;
using Dunmere::SpeedUpgrader;
using Dunmere::WorkersController;
using Dunmere::WorkerUpgrader;
using nlohmann::json;
using Vorlin::Services::CustomUserData::DataSave;

class UpgradeBarTest : public TestHarness::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        AnalyticsCenter::RegisterProviderFactory(PROVIDERS::FACEBOOK, [this] {
            return std::make_unique<RecordingProvider>(PROVIDERS::FACEBOOK, recording_);
        });
    }

    fs::path WriteBuild() { return UpgradeTests::WriteShippedMapsBuild(data().path()); }

    void BootMap0() {
        Boot({.assetsFolder = WriteBuild()});
        Step();
        AnalyticsCenter::Init();
        Step(30);
    }

    void LoadMap(int index) {
        Engine::SceneManager::LoadScene(index);
        Step(2);
    }

    // An explorer's discovery of the next point, both phases.
    static void DiscoverNextPoint() {
        auto* ressources = Find<RessourcesManager>();
        ressources->OnStartExploration();
        ressources->OnEndExploration();
    }
    static void DiscoverAMine() {
        while (Find<RessourcesManager>()->EnabledMineCount() == 0) {
            ASSERT_NE(Find<RessourcesManager>()->NextRessource(), nullptr);
            DiscoverNextPoint();
        }
    }

    static CurrencyManager& Currency() { return *Find<CurrencyManager>(); }
    static std::string Stored(const std::string& key) {
        return DataSave::Exist(key) ? DataSave::Get<std::string>(key) : "(none)";
    }
    static int StoredInt(const std::string& key) { return DataSave::Get<int>(key, -1); }

    // The upgrade events the analytics received.
    [[nodiscard]] int Reports(const std::string& event) {
        Step(30);
        return recording_->Events(PROVIDERS::FACEBOOK, event);
    }

    static std::string Bar(const std::string& path) { return "Canvas/UpgradeBar/" + path; }

    std::shared_ptr<Recording> recording_ = std::make_shared<Recording>();
};

TEST_F(UpgradeBarTest, ANewMapStartsAtTheDefaultLevelsWithTheButtonsDisabledUntilAMine) {
    BootMap0();
    struct Case {
        int index;
        const char* profit;
        const char* speed;
        const char* worker;
    } cases[] = {{1, "65", "108", "100"}, {2, "650", "1.08K", "1.00K"}};  // Map1 costs x10
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (Engine::SceneManager::GetActiveScene().buildIndex() != c.index - 1) {
            LoadMap(c.index - 1);
        }
        Step(5);
        // Levels 1, 1, 0 at the prices of entries 1, 1 and 0 of their tables.
        EXPECT_EQ(TextOf(Bar("Profit/Level")), "Lvl 1");
        EXPECT_EQ(TextOf(Bar("Profit/Price")), c.profit);
        EXPECT_EQ(TextOf(Bar("Speed/Level")), "Lvl 1");
        EXPECT_EQ(TextOf(Bar("Speed/Price")), c.speed);
        EXPECT_EQ(TextOf(Bar("Worker/Level")), "Lvl 0");
        EXPECT_EQ(TextOf(Bar("Worker/Price")), c.worker);
        EXPECT_TRUE(Shown(Bar("Worker")));
        EXPECT_FALSE(Shown(Bar("Camp")));
        // The map's data: each table has a price for every level below the top.
        const Dunmere::BaseUpgrader* upgraders[] = {Find<ProfitUpgrader>(), Find<SpeedUpgrader>(),
                                                    Find<WorkerUpgrader>()};
        const int levelMax[] = {50, 30, 25};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(upgraders[i]->_levelMax, levelMax[i]);
            EXPECT_EQ(upgraders[i]->randomValue, i + 1);
            EXPECT_GE(static_cast<int>(upgraders[i]->_prices.size()), upgraders[i]->_levelMax);
        }
        EXPECT_LE(Find<WorkerUpgrader>()->_levelMax,
                  Find<CampScript>()->_maxWorkersPerLevel.back());
        // 500 coins cover every price, but no mine is enabled yet.
        for (const char* button : {"Profit", "Speed", "Worker"}) {
            EXPECT_FALSE(CanClick(Bar(button))) << button;
            EXPECT_FALSE(Shown(Bar(std::string(button) + "/Message"))) << button;
        }
        // Map1's prices are above a new map's 500 coins.
        Currency().AddCoins(BigInteger(10000));
        DiscoverAMine();
        Step(5);
        for (const char* button : {"Profit", "Speed", "Worker"}) {
            EXPECT_TRUE(CanClick(Bar(button))) << button;
            EXPECT_TRUE(Shown(Bar(std::string(button) + "/Message"))) << button;
        }
    }
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(log().Count(Engine::LogType::Exception), 0u);
}

TEST_F(UpgradeBarTest, AnOlderGameWideLevelMovesOnceIntoTheFirstMapStarted) {
    BootMap0();
    DataSave::Set("speed_upgrade_level", 7);
    DataSave::Set("profit_upgrade_level", 4);
    Restart();
    Step(2);
    EXPECT_EQ(Find<SpeedUpgrader>()->level(), 7);
    EXPECT_EQ(TextOf(Bar("Speed/Level")), "Lvl 7");
    EXPECT_EQ(StoredInt("map0_speed_upgrade_level"), 7);
    EXPECT_FALSE(DataSave::Exist("speed_upgrade_level"));
    EXPECT_EQ(Find<ProfitUpgrader>()->level(), 4);
    EXPECT_FALSE(DataSave::Exist("profit_upgrade_level"));
    EXPECT_EQ(Find<WorkerUpgrader>()->level(), 0) << "no older worker key: the default";
    // A map started later starts at the default; the first keeps its level.
    LoadMap(1);
    EXPECT_EQ(Find<SpeedUpgrader>()->level(), 1);
    EXPECT_EQ(Find<ProfitUpgrader>()->level(), 1);
    LoadMap(0);
    EXPECT_EQ(Find<SpeedUpgrader>()->level(), 7);
}

TEST_F(UpgradeBarTest, ACostBoostRepricesAtOnceAndAFreeLevelIsBoughtWithoutCoins) {
    BootMap0();
    DiscoverAMine();
    auto& artefacts = *Find<Dunmere::ArtefactManager>();
    artefacts.UpdateUpgradeCostBoost(50.0f, 1);  // half price
    EXPECT_EQ(TextOf(Bar("Profit/Price")), "32");
    EXPECT_EQ(TextOf(Bar("Worker/Price")), "50");
    artefacts.UpdateUpgradeCostBoost(100.0f, 2);  // nothing to pay
    EXPECT_EQ(TextOf(Bar("Profit/Price")), "FREE");
    auto& profit = *Find<ProfitUpgrader>();
    EXPECT_EQ(profit.GetCurrentPrice(), BigInteger(-1));
    Currency().coins = BigInteger(0);
    Step(5);
    ASSERT_TRUE(Click(Bar("Profit")));
    EXPECT_EQ(profit.level(), 2);
    EXPECT_EQ(Currency().coins, BigInteger(0));
    EXPECT_EQ(TextOf(Bar("Profit/Level")), "Lvl 2");
}

// A bought speed or profit level plays its effect on every worker of the map.
TEST_F(UpgradeBarTest, SpeedAndProfitLevelsPlayTheirEffectOnEveryWorker) {
    BootMap0();
    DiscoverAMine();
    Step(5);
    ASSERT_TRUE(Click(Bar("Worker")));
    auto& workers = *Find<WorkersController>();
    ASSERT_EQ(workers.WorkerCount(), 1);
    Dunmere::WorkerBehaviour& worker = *workers.workers[0];
    ASSERT_TRUE(worker._fxSpeed && worker._fxProfit);
    EXPECT_FALSE(worker._fxSpeed->isPlaying());
    Step(5);
    ASSERT_TRUE(Click(Bar("Speed")));
    EXPECT_TRUE(worker._fxSpeed->isPlaying());
    EXPECT_FALSE(worker._fxProfit->isPlaying());
    Step(5);
    ASSERT_TRUE(Click(Bar("Profit")));
    EXPECT_TRUE(worker._fxProfit->isPlaying());
}

TEST_F(UpgradeBarTest, AClickBuysPaysStoresAndReportsARefusedTapDoesNothing) {
    BootMap0();
    DiscoverAMine();
    Step(5);
    auto& profit = *Find<ProfitUpgrader>();
    auto& speed = *Find<SpeedUpgrader>();
    auto& workers = *Find<WorkersController>();
    int profitEvents = 0;
    int speedEvents = 0;
    auto onProfit = profit.UpgradeProfit.Connect([&] { ++profitEvents; });
    auto onSpeed = speed.UpgradeSpeed.Connect([&] { ++speedEvents; });

    // Bought: paid and stored at once, the level up, stored and reported.
    ASSERT_TRUE(Click(Bar("Profit")));
    EXPECT_EQ(Currency().coins, BigInteger(435));
    EXPECT_EQ(Stored("map0_coins"), "435");
    EXPECT_EQ(TextOf(Bar("Profit/Level")), "Lvl 2");
    EXPECT_EQ(TextOf(Bar("Profit/Price")), "84");
    EXPECT_EQ(StoredInt("map0_profit_upgrade_level"), 2);
    EXPECT_EQ(Currency()._profitMultiplier, 2);
    EXPECT_EQ(profitEvents, 1);
    EXPECT_EQ(Reports("profit_upgrade"), 1);

    // The coins fall short between two checks: the still enabled buttons refuse the tap.
    Currency().coins = BigInteger(60);
    const float speedBefore = workers._speed;
    ASSERT_TRUE(CanClick(Bar("Profit")));
    Click(Bar("Profit"));
    speed.OnUpgrade();  // its button's action, as a tap before the next check
    EXPECT_EQ(profit.level(), 2);
    EXPECT_EQ(speed.level(), 1);
    EXPECT_EQ(profitEvents, 1);
    EXPECT_EQ(speedEvents, 0);
    EXPECT_EQ(Currency()._profitMultiplier, 2);
    EXPECT_EQ(workers._speed, speedBefore);
    EXPECT_EQ(Currency().coins, BigInteger(60));
    EXPECT_EQ(Stored("map0_coins"), "435");
    EXPECT_EQ(StoredInt("map0_profit_upgrade_level"), 2);
    EXPECT_EQ(StoredInt("map0_speed_upgrade_level"), -1);
    EXPECT_EQ(Reports("profit_upgrade"), 1);
    EXPECT_EQ(Reports("speed_upgrade"), 0);
    // The next check disables them.
    Step(5);
    EXPECT_FALSE(CanClick(Bar("Profit")));
    EXPECT_FALSE(CanClick(Bar("Speed")));

    // At the top: disabled for good, "MAX", a tap refused.
    Currency().AddCoins(BigInteger::Parse("100000000000"));
    Find<Dunmere::ArtefactManager>()->UpdateUpgradeCostBoost(100.0f, 1);
    Step(5);
    while (!speed.isLevelMax()) {
        ASSERT_TRUE(Click(Bar("Speed")));
    }
    EXPECT_EQ(speed.level(), 30);
    EXPECT_EQ(TextOf(Bar("Speed/Price")), "MAX");
    const int events = speedEvents;
    speed.OnUpgrade();
    EXPECT_EQ(speedEvents, events);
    EXPECT_EQ(speed.level(), 30);
    Step(5);
    EXPECT_FALSE(CanClick(Bar("Speed")));
}

TEST_F(UpgradeBarTest, AFullCampGivesWayToTheCampButtonWhichBuysTheNextLevel) {
    BootMap0();
    DiscoverAMine();
    Step(5);
    auto& worker = *Find<WorkerUpgrader>();
    auto& workers = *Find<WorkersController>();
    auto& camp = *Find<CampScript>();
    int workerEvents = 0;
    auto onWorker = worker.UpgradeWorker.Connect([&] { ++workerEvents; });
    // Three workers fill the camp's level 0, at 100, 140 and 196 (the workers' deliveries add
    // coins on the way, so each payment is measured over its own click).
    struct Purchase {
        const char* level;
        int price;
    };
    for (const Purchase& purchase :
         {Purchase{"Lvl 1", 100}, Purchase{"Lvl 2", 140}, Purchase{"Lvl 3", 196}}) {
        Step(5);
        const BigInteger before = Currency().coins;
        ASSERT_TRUE(Click(Bar("Worker")));
        EXPECT_EQ(TextOf(Bar("Worker/Level")), purchase.level);
        EXPECT_EQ(Currency().coins, before - BigInteger(purchase.price));
    }
    EXPECT_EQ(workers.numWorkers, 3);
    EXPECT_EQ(StoredInt("map0_worker_upgrade_level"), 3);
    EXPECT_EQ(Reports("worker_upgrade"), 3);
    // The camp button in the worker button's place: this level and the next, the next level's
    // capacity and its price.
    EXPECT_FALSE(Shown(Bar("Worker")));
    ASSERT_TRUE(Shown(Bar("Camp")));
    EXPECT_EQ(TextOf(Bar("Camp/CurrentLevel")), "Lvl 1");
    EXPECT_EQ(TextOf(Bar("Camp/NextLevel")), "Lvl 2");
    EXPECT_EQ(TextOf(Bar("Camp/Population")), "6");
    EXPECT_EQ(TextOf(Bar("Camp/Price")), "400");
    Currency().coins = BigInteger(64);
    Step(5);
    EXPECT_FALSE(CanClick(Bar("Camp"))) << "64 coins do not cover 400";

    // A worker tap with the camp full (the hidden button's action) is refused whole.
    Currency().coins = BigInteger(1064);
    worker.OnUpgrade();
    EXPECT_EQ(workerEvents, 3);
    EXPECT_EQ(workers.numWorkers, 3);
    EXPECT_EQ(worker.level(), 3);
    EXPECT_EQ(Currency().coins, BigInteger(1064));
    EXPECT_EQ(Reports("worker_upgrade"), 3);

    // Bought: paid (and stored) at once, hidden, the new capacity at once, the worker button
    // back; the camp's level is stored when the camera's flight to the camp lands.
    Step(5);
    const BigInteger before = Currency().coins;
    ASSERT_TRUE(Click(Bar("Camp")));
    EXPECT_EQ(Currency().coins, before - BigInteger(400));
    EXPECT_EQ(Stored("map0_coins"), Currency().coins.ToString());
    EXPECT_FALSE(Shown(Bar("Camp")));
    EXPECT_TRUE(Shown(Bar("Worker")));
    EXPECT_EQ(camp.temporaryLevel, 1);
    EXPECT_TRUE(workers.CanSpawnWorker());
    EXPECT_EQ(StoredInt("map0_base_level"), -1);
    Step();
    EXPECT_EQ(camp.currentLevel, 0) << "the camera has only set out";
    ASSERT_TRUE(StepUntil([&] { return StoredInt("map0_base_level") == 1; }, 3.0))
        << "the camera's flight to the camp did not land";
    EXPECT_EQ(camp.currentLevel, 1);
    Step(5);
    ASSERT_TRUE(Click(Bar("Worker")));
    EXPECT_EQ(workers.numWorkers, 4);

    // A restart with the camp full shows the camp button again from the start.
    while (workers.numWorkers < 6) {
        Currency().AddCoins(BigInteger(10000));
        Step(5);
        ASSERT_TRUE(Click(Bar("Worker")));
    }
    EXPECT_TRUE(Shown(Bar("Camp")));
    Restart();
    Step(2);
    EXPECT_FALSE(Shown(Bar("Worker")));
    ASSERT_TRUE(Shown(Bar("Camp")));
    EXPECT_EQ(TextOf(Bar("Camp/CurrentLevel")), "Lvl 2");
    EXPECT_EQ(TextOf(Bar("Camp/Population")), "10");
    EXPECT_EQ(TextOf(Bar("Camp/Price")), "2.50K");
}

}  // namespace
