// The explorer upgrader of the shipped maps, played through the game harness on its manual
// clocks: the one-time level correction for older players, the ascend flag at start, the
// leave-map button, and taps that cannot send an explorer.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../sdk/services/Analytics/AnalyticsTest.h"
#include "ShippedMapsBuild.h"
#include "game/Boot/GameState.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/Excavation/ExcavationController.h"
#include "game/GameTools/Managers.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkersController.h"
#include "harness/GameHarness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

namespace fs = std::filesystem;
using AnalyticsTests::AnalyticsCenter;
using AnalyticsTests::PROVIDERS;
using AnalyticsTests::Recording;
using AnalyticsTests::RecordingProvider;
using Dunmere::BigInteger;
using Dunmere::CurrencyManager;
using Dunmere::Find;
using Dunmere::Game;
using Dunmere::RessourcesManager;
using Dunmere::ScoutUpgrader;
using nlohmann::json;
using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;

TEST(PatchExplorerLevel, OnlyPlayersFromBeforeTheFirstVersionGetTheSitesOnceAsLevels) {
    struct Case {
        const char* version;
        bool hasPatched;
        int stored, sites, level;
        bool patchedNow;
    } cases[] = {
        {"1.6.0", false, 0, 0, 0, false},  // a new player: nothing to correct, nothing stored
        {"1.6.0", false, 2, 3, 2, false},
        {"1.2.0", false, 2, 3, 5, true},  // an older player: one level per site, once
        {"1.2.0", true, 5, 3, 5, false},  // corrected before: the stored level only
        {"1.2.0", false, 0, 0, 0, true},  // nothing discovered: the flag still goes in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " stored " + std::to_string(c.stored));
        const auto patched =
            Dunmere::PatchExplorerLevel(c.version, c.hasPatched, c.stored, c.sites);
        EXPECT_EQ(patched.level, c.level);
        EXPECT_EQ(patched.patchedNow, c.patchedNow);
    }
}

class ScoutUpgraderTest : public TestHarness::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        RecordReports();
    }
    void RecordReports() {
        AnalyticsCenter::RegisterProviderFactory(PROVIDERS::FACEBOOK, [this] {
            return std::make_unique<RecordingProvider>(PROVIDERS::FACEBOOK, recording_);
        });
    }

    fs::path WriteBuild(const UpgradeTests::SceneEdit& edit = {}) {
        return UpgradeTests::WriteShippedMapsBuild(data().path(), edit);
    }

    void BootMap0() {
        Boot({.assetsFolder = WriteBuild()});
        Step();
        AnalyticsCenter::Init();
        Step(30);
    }

    // The program again on the same data folder, with the first version played set first.
    void RestartAs(const std::string& firstVersion) {
        DataCache::CacheValueText(ScoutUpgrader::FirstVersionKey, firstVersion, -1,
                                  TIME_UNIT::Milliseconds, false);
        Step();
        Restart();
        RecordReports();
        Step();
        AnalyticsCenter::Init();
        Step();
    }

    // Points of map0 found in this run, to be found again at the next start (the resources
    // manager stores its live counters when the program ends).
    static void StoreFound(int points, int mines, int sites) {
        auto& ressources = *Find<RessourcesManager>();
        ressources.numEnableRessources = DataSave::Set("map0_num_enabled_ressources", points);
        ressources.numEnabledMines = DataSave::Set("map0_num_enabled_mine", mines);
        ressources.numEnabledExcavations = DataSave::Set("map0_num_enabled_excavations", sites);
    }

    static CurrencyManager& Currency() { return *Find<CurrencyManager>(); }
    static ScoutUpgrader& Scout() { return *Find<ScoutUpgrader>(); }
    static std::string Bar(const std::string& path) { return "Canvas/UpgradeBar/Explorer/" + path; }
    static int StoredInt(const std::string& key) { return DataSave::Get<int>(key, -1); }

    [[nodiscard]] int Reports(const std::string& event) {
        Step(30);
        return recording_->Events(PROVIDERS::FACEBOOK, event);
    }

    // The map's excavation controller (made when the map has none yet).
    static Dunmere::ExcavationController& Excavations() {
        if (auto* found = Dunmere::TryFind<Dunmere::ExcavationController>()) {
            return *found;
        }
        auto* object = Engine::GameObject::Create("ExcavationController");
        return *object->AddComponent<Dunmere::ExcavationController>();
    }

    std::shared_ptr<Recording> recording_ = std::make_shared<Recording>();
};

TEST_F(ScoutUpgraderTest, AnOlderPlayersSitesBecomeExplorerLevelsOnceANewPlayerKeepsLevel0) {
    BootMap0();
    // A player of this version on a new map: level 0 and nothing stored.
    RestartAs("1.6.0");
    EXPECT_EQ(Scout().level(), 0);
    EXPECT_EQ(TextOf(Bar("Upgrade/Level")), "Lvl 0");
    EXPECT_EQ(TextOf(Bar("Upgrade/Price")), "150");
    EXPECT_FALSE(DataSave::Exist("map0_has_patched"));
    EXPECT_FALSE(DataSave::Exist("map0_explorer_upgrade_level"));

    // An older player who found three sites (and two mines) at explorer level 2: +3, once.
    StoreFound(5, 2, 3);
    DataSave::Set("map0_explorer_upgrade_level", 2);
    RestartAs("1.2.0");
    EXPECT_EQ(Scout().level(), 5);
    EXPECT_TRUE(Scout()._hasPatched);
    EXPECT_EQ(StoredInt("map0_explorer_upgrade_level"), 5);
    EXPECT_TRUE(DataSave::Get<bool>("map0_has_patched", false));
    EXPECT_EQ(TextOf(Bar("Upgrade/Level")), "Lvl 5");
    EXPECT_EQ(TextOf(Bar("Upgrade/Price")), "3.00K");
    RestartAs("1.2.0");
    EXPECT_EQ(Scout().level(), 5) << "corrected once only";
    // The other map is corrected on its own, when it is first started.
    Engine::SceneManager::LoadScene(1);
    Step(2);
    EXPECT_EQ(Scout().level(), 0);
    EXPECT_TRUE(DataSave::Get<bool>("map1_has_patched", false));
}

TEST_F(ScoutUpgraderTest, TheAscendFlagOfAnEarlierRunIsClearedOnTheFirstMapWhenTheCoinsFallShort) {
    BootMap0();
    struct Case {
        int map;
        const char* coins;
        bool kept;
    } cases[] = {{0, "0", false}, {0, "149", false}, {0, "150", true}, {1, "0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.map) + " with " + c.coins);
        if (Engine::SceneManager::GetActiveScene().buildIndex() != c.map) {
            Engine::SceneManager::LoadScene(c.map);
            Step(2);
        }
        DataSave::Clear(ScoutUpgrader::FirstAscendKey);
        Game().tutorial._isAscend = true;
        Currency().coins = BigInteger::Parse(c.coins);
        Scout().CheckAscendOnLoad();
        EXPECT_EQ(Game().tutorial._isAscend, c.kept);
        if (c.kept) {
            EXPECT_FALSE(DataSave::Exist(ScoutUpgrader::FirstAscendKey));
        } else {
            EXPECT_FALSE(DataSave::Get<bool>(ScoutUpgrader::FirstAscendKey, true));
        }
    }
}

TEST_F(ScoutUpgraderTest, TheLeaveMapButtonWaitsForEveryMapPieceWhateverTheCoins) {
    BootMap0();
    StoreFound(8, 5, 3);
    DataSave::Set("map0_explorer_upgrade_level", 8);
    RestartAs("1.6.0");
    Currency().AddCoins(BigInteger::Parse("100000000"));
    Step(10);
    // At the leave level: the leave-map button with its price in the explorer button's place.
    EXPECT_FALSE(Shown(Bar("Upgrade")));
    ASSERT_TRUE(Shown(Bar("NewMap")));
    EXPECT_EQ(TextOf(Bar("NewMap/Price")), "20.0K");
    EXPECT_FALSE(CanClick(Bar("NewMap")));
    EXPECT_FALSE(Shown(Bar("Message")));

    // Every map piece collected: usable within five frames while the coins cover the price, and
    // the ascend tutorial starts on the first map.
    Excavations().canLeaveMap = true;
    Step(5);
    EXPECT_TRUE(CanClick(Bar("NewMap")));
    EXPECT_TRUE(Shown(Bar("Message")));
    EXPECT_TRUE(Game().tutorial._isAscend);
    EXPECT_TRUE(DataSave::Get<bool>(ScoutUpgrader::FirstAscendKey, false));
    Currency().coins = BigInteger(19999);
    Step(5);
    EXPECT_FALSE(CanClick(Bar("NewMap")));
    // The pieces no longer all there: disabled again, whatever the coins.
    Currency().AddCoins(BigInteger(1000000));
    Excavations().canLeaveMap = false;
    Step(5);
    EXPECT_FALSE(CanClick(Bar("NewMap")));

    // Leaving: the price paid, the level past the leave level (the top here), the explorer
    // button back, stored and reported.
    const BigInteger before = Currency().coins;
    Scout().OnLeaveMap();
    EXPECT_EQ(Currency().coins, before - BigInteger(20000));
    EXPECT_EQ(Scout().level(), 9);
    EXPECT_TRUE(Shown(Bar("Upgrade")));
    EXPECT_FALSE(Shown(Bar("NewMap")));
    EXPECT_EQ(TextOf(Bar("Upgrade/Price")), "MAX");
    EXPECT_FALSE(CanClick(Bar("Upgrade")));
    EXPECT_EQ(StoredInt("map0_explorer_upgrade_level"), 9);
    EXPECT_EQ(Reports("explorer_upgrade"), 1);
}

// An artefact that lowers the prices while the leave-map button is usable: its label shows the
// price that leaving pays.
TEST_F(ScoutUpgraderTest, TheLeaveMapPriceLabelFollowsACheaperPrice) {
    BootMap0();
    StoreFound(8, 5, 3);
    DataSave::Set("map0_explorer_upgrade_level", 8);
    RestartAs("1.6.0");
    Currency().AddCoins(BigInteger(100000));
    Excavations().canLeaveMap = true;
    Step(10);
    ASSERT_EQ(TextOf(Bar("NewMap/Price")), "20.0K");
    Find<Dunmere::ArtefactManager>()->UpdateUpgradeCostBoost(15.0f, 2);
    Step();
    EXPECT_EQ(TextOf(Bar("NewMap/Price")), "17.0K");
    const BigInteger before = Currency().coins;
    Scout().OnLeaveMap();
    EXPECT_EQ(Currency().coins, before - BigInteger(17000));
}

// A tap that cannot send an explorer (one on its way, the price short, no point left) changes
// nothing; without a point left the button stays disabled.
TEST_F(ScoutUpgraderTest, AnExplorerIsSentOnlyWhenOneCanBe) {
    BootMap0();
    RestartAs("1.6.0");
    auto& scout = Scout();
    auto& ressources = *Find<RessourcesManager>();
    int sent = 0;
    auto onSent = scout.UpgradeExplorer.Connect([&] { ++sent; });
    const auto expectNothingHappens = [&](const char* why) {
        SCOPED_TRACE(why);
        const BigInteger coins = Currency().coins;
        const int level = scout.level();
        const int points = ressources.numEnableRessources;
        const int explorers = sent;
        scout.OnUpgrade();
        EXPECT_EQ(Currency().coins, coins);
        EXPECT_EQ(scout.level(), level);
        EXPECT_EQ(ressources.numEnableRessources, points);
        EXPECT_EQ(sent, explorers);
        EXPECT_EQ(StoredInt("map0_explorer_upgrade_level"), level == 0 ? -1 : level);
    };

    // The price short.
    Currency().coins = BigInteger(149);
    Step(5);
    EXPECT_FALSE(CanClick(Bar("Upgrade")));
    expectNothingHappens("the price short");

    // One on its way.
    Currency().coins = BigInteger(500);
    Step(5);
    ASSERT_TRUE(Click(Bar("Upgrade")));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(Currency().coins, BigInteger(350));
    EXPECT_TRUE(Shown(Bar("Exploring")));
    Currency().AddCoins(BigInteger(10000));
    Step(5);
    EXPECT_FALSE(CanClick(Bar("Upgrade")));
    expectNothingHappens("an explorer on its way");
    EXPECT_EQ(Reports("explorer_upgrade"), 1);

    // No point left: every point found (the explorer's included), the explorer freed.
    ASSERT_TRUE(StepUntil([&] { return !scout._isExploring; }, 30.0));
    while (ressources.NextRessource() != nullptr) {
        ressources.OnStartExploration();
        ressources.OnEndExploration();
    }
    Currency().AddCoins(BigInteger(100000000));
    Step(5);
    EXPECT_FALSE(CanClick(Bar("Upgrade")));
    expectNothingHappens("no point left");
    EXPECT_EQ(Reports("explorer_upgrade"), 1);
}

TEST_F(ScoutUpgraderTest, AMapWithFewerPointsThanItsLeaveLevelIsReportedWithSceneAndField) {
    Boot({.assetsFolder = WriteBuild([](const std::string& map, json& scene) {
              if (map == "Map0") {
                  UpgradeTests::SetUpgraderField(scene, "ScoutUpgrader", "_canLeaveLevel", 9);
              }
          })});
    Step(3);
    EXPECT_TRUE(log().Contains(Engine::LogType::Exception,
                               "scene \"Map0\", object \"Upgraders\", field \"_canLeaveLevel\""));
}

}  // namespace
