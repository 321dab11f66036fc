// The results of excavations: the fixed first tries, coins, map pieces and the boat, instant
// excavations singly and all at once, the rating prompt, a result on show across a kill and a
// quit, and the effects of an artefact's new level, on the shipped first map.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExcavationMapTest.h"
#include "game/Boot/GameManager.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/Excavation/ExcavationArithmetic.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/World/NextMapBoatController.h"
#include "game/World/WorkersController.h"
#include "platform/engine/Scene.h"
#include "platform/vendors/RateUsPopUp.h"
#include "sdk/environment/Rating/RatingPopUp.h"
#include "sdk/toolkit/Events/EventDispatcher.h"

namespace {

using Dunmere::BigInteger;
using Dunmere::CheckMapPieces;
using Dunmere::DecodeShownResult;
using Dunmere::EncodeShownResult;
using Dunmere::ExcavationCoins;
using Dunmere::Find;
using Dunmere::Game;
using Dunmere::ShownResult;
using ExcavationTests::DataSave;
using Kind = ShownResult::Kind;

TEST(ExcavationResultArithmeticTest, ACoinResultIsTwelveSecondsOfCoinsGiveOrTakeFivePercent) {
    // The second argument picks the variation: 0 adds five percent, 1 takes it off and 2 leaves
    // the amount alone. At 1000 coins per second the base is 12 × 1000 = 12000 and five percent of
    // that is 600, which gives 12600, 11400 and 12000.
    EXPECT_EQ(ExcavationCoins(BigInteger(1000), 0), BigInteger(12600));
    EXPECT_EQ(ExcavationCoins(BigInteger(1000), 1), BigInteger(11400));
    EXPECT_EQ(ExcavationCoins(BigInteger(1000), 2), BigInteger(12000));
    // Integer divisions: 12 × 7 = 84, 5 % of it is 4.
    EXPECT_EQ(ExcavationCoins(BigInteger(7), 0), BigInteger(88));
    // This case pins the order of the divisions: 84 - 4 = 80, whereas taking 95 % of 84 in one
    // step would give 79.8 and be cut to 79.
    EXPECT_EQ(ExcavationCoins(BigInteger(7), 1), BigInteger(80));
    // A rate of 10^21 is beyond 64 bits, so the sum has to stay in BigInteger all the way through.
    EXPECT_EQ(ExcavationCoins(BigInteger::Parse("1000000000000000000000"), 1),
              BigInteger::Parse("11400000000000000000000"));
}

// Each entry of mapIndex is a mine number from 1 up to and including the map's mine count, so 9 of
// 9 passes while 6 of 5 and 0 are blamed on mapIndex. numMap must not be negative or exceed the
// distinct entries: {2, 2} offers one piece, so asking for two is blamed on _numMap.
TEST(ExcavationResultArithmeticTest, MapPiecesMustBeReachableOnTheirMap) {
    const struct {
        std::vector<int> mapIndex;
        int numMap, mines;
        const char* field;
    } cases[] = {
        {{2, 4}, 2, 5, ""},         {{2, 5, 9}, 3, 9, ""},      {{}, 0, 5, ""},
        {{2, 6}, 2, 5, "mapIndex"}, {{0, 2}, 1, 5, "mapIndex"}, {{2, 4}, 3, 5, "_numMap"},
        {{2, 2}, 2, 5, "_numMap"},  {{2}, -1, 5, "_numMap"},
    };
    for (const auto& c : cases) {
        std::string field;
        const std::string problem = CheckMapPieces(c.mapIndex, c.numMap, c.mines, field);
        // The field name counts only when a problem is reported; for an accepted table whatever
        // was left in it is ignored.
        EXPECT_EQ(problem.empty() ? "" : field, std::string(c.field)) << problem;
    }
}

// Each kind goes through encode and decode and must compare equal, including the instant flag and
// a 24-digit amount that would not fit a 64-bit integer.
TEST(ExcavationResultArithmeticTest, AResultOnShowIsKeptAsTextAndReadBack) {
    const ShownResult results[] = {
        {Kind::Artefact, 6, {}, false},
        {Kind::Coins, -1, BigInteger::Parse("123456789012345678901234"), true},
        {Kind::Map, -1, {}, false},
    };
    for (const ShownResult& result : results) {
        const auto back = DecodeShownResult(EncodeShownResult(result));
        ASSERT_TRUE(back.has_value()) << EncodeShownResult(result);
        EXPECT_EQ(*back, result) << EncodeShownResult(result);
    }
    // Decoding is strict: a missing or unknown last word, a negative or non-numeric value, an
    // unknown kind and trailing text each yield no result rather than a partly filled one.
    for (const char* bad : {"", "coins", "coins -5 site", "artefact x site", "map", "map later",
                            "chest 1 site", "artefact 1 site extra"}) {
        EXPECT_FALSE(DecodeShownResult(bad).has_value()) << bad;
    }
}

// Drives results through the panels as a player would, with the rate and the random draws pinned
// so that amounts can be compared exactly. Tests boot the map first, then set up the live
// controllers, then open and collect. Values set on live objects have to be set again after a
// restart, while values written to DataSave are picked up by the next start.
class ExcavationResultTest : public ExcavationTests::ExcavationMapTest {
  protected:
    static std::string Collect(const char* panel) { return std::string(panel) + "/Box/Collect"; }
    static std::string CollectAll(const char* panel) {
        return std::string(panel) + "/Box/CollectAll";
    }
    static Dunmere::CurrencyManager& Currency() { return *Find<Dunmere::CurrencyManager>(); }
    // The cast is to a reference, so it throws std::bad_cast if the installed rating vendor is not
    // the simulator.
    static Platform::RateUsPopUpSimulator& RateUs() {
        return dynamic_cast<Platform::RateUsPopUpSimulator&>(Platform::Vendors::RateUs());
    }
    // The panel on show and its result's text: "artefact <title>", "coins <amount>", "map n/m".
    std::string ShownPanel() {
        // The panels are tried in a fixed order and the first one showing wins, so the text
        // describes the whole state only while one panel at most is open.
        if (Shown(ArtifactPanel)) {
            return "artefact " + TextOf(std::string(ArtifactPanel) + "/Box/Name");
        }
        if (Shown(MoneyPanel)) {
            return "coins " + TextOf(std::string(MoneyPanel) + "/Box/Coins");
        }
        if (Shown(MapPanel)) {
            return "map " + TextOf(std::string(MapPanel) + "/Box/Number");
        }
        return "none";
    }
    // Collects the result on show with its panel's own button.
    void CollectShown() {
        // Collecting can bring up the next pending result at once, perhaps on another panel. The
        // else-if chain makes sure one call presses one button and so collects one result.
        if (Shown(ArtifactPanel)) {
            Click(Collect(ArtifactPanel));
        } else if (Shown(MoneyPanel)) {
            Click(Collect(MoneyPanel));
        } else if (Shown(MapPanel)) {
            Click(Collect(MapPanel));
        } else {
            ADD_FAILURE() << "no result on show";
        }
    }
    // Opens site 0 when its dig is done and returns the result shown.
    std::string OpenSite() {
        // The dig must already be running, which is why tests tap the site once before the first
        // call; later calls follow a collected result without another starting tap. A fatal
        // assertion inside these helpers leaves only the helper, so the caller still gets the
        // panel text, and its own comparison then fails.
        FinishDig(Site(0));
        TapSite(Site(0));
        return ShownPanel();
    }
    // Eight instant excavations bought by a player who owns the strong-worker artefact.
    void BuyEight() {
        BootMap0();
        // The flag, the table, the rate and the roll all have to be in place before the activation
        // below, because that draws and shows the first result immediately.
        Game().game.hasArtifact = true;
        GiveArtefactTable();
        SetRate(1000);
        Controller().luckRoll = [] { return 1.0f; };  // past the fixed tries: coins
        Controller().ActivateInstantExcavation(8);
        EXPECT_EQ(DataSave::Get<int>("num_iap_excavation"), 8);
        EXPECT_EQ(ShownPanel(), "coins 12.0K") << "the first fixed try";
        EXPECT_TRUE(Shown(CollectAll(MoneyPanel)));
    }
    void ExpectEightCollected() {
        EXPECT_EQ(ShownPanel(), "none");
        EXPECT_EQ(Controller().numInstantExcavation, 0);
        EXPECT_EQ(DataSave::Get<int>("num_iap_excavation"), 0);
        EXPECT_EQ(Controller().numTry(), 8) << "each instant excavation is one try";
        // Tries 1 to 6 follow the fixed order coins, artefact, artefact, coins, coins, artefact;
        // tries 7 and 8 roll 1.0 and give coins. That makes five coin results of 12000 on top of
        // the 500 the balance holds without them: 60500.
        EXPECT_EQ(Currency().coins, BigInteger(500 + 5 * 12000)) << "three artefacts, five coins";
        EXPECT_FALSE(RateUs().Showing().has_value()) << "no prompt while instant ones are pending";
    }
    void SetRate(int coinsPerSecond) {
        Currency().coinsPerSeconds = BigInteger(coinsPerSecond);
        // Draw 2 means no variation, so each coin result is exactly twelve times the rate: 1000
        // gives 12000, shown as 12.0K.
        Controller().coinDraw = [] { return 2; };
    }
};

TEST_F(ExcavationResultTest, BothMapsHoldReachablePiecesAndABadTableNamesSceneAndField) {
    BootMap0();
    EXPECT_EQ(Controller().numMap(), 2);
    EXPECT_EQ(Controller().mapIndex, (std::vector<int>{2, 4}));
    Engine::SceneManager::LoadScene(2);
    ASSERT_TRUE(StepUntilMap(2));
    EXPECT_TRUE(Find<Dunmere::GameManager>()->managersInitialised()) << "map1 starts";
    // A map may list more piece positions than it asks for, but never fewer.
    EXPECT_LE(Controller().numMap(), static_cast<int>(Controller().mapIndex.size()));

    // The bad values go into the live controller of the second map and Init runs again on it. Mine
    // 7 cannot be reached there, and two entries cannot supply three pieces; the message has to
    // name the scene, the object and the field at fault.
    const struct {
        std::vector<int> mapIndex;
        int numMap;
        const char* message;
    } cases[] = {
        {{3, 7}, 2, "scene \"Map1\", object \"ExcavationController\", field \"mapIndex\""},
        {{3, 6}, 3, "scene \"Map1\", object \"ExcavationController\", field \"_numMap\""},
    };
    for (const auto& c : cases) {
        Controller().mapIndex = c.mapIndex;
        Controller()._numMap = c.numMap;
        try {
            Controller().Init();
            // ADD_FAILURE does not throw, so an accepted table is recorded and the loop moves on
            // to the next case. An exception of another type is not caught here and fails the
            // test.
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const Dunmere::ConfigurationError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(ExcavationResultTest, TheFirstSixTriesAreFixedAndMapPiecesComeFirstWithoutATry) {
    BootMap0();
    DiscoverNext(2);  // mine 1, site
    GiveArtefactTable();
    SetRate(1000);
    // This tap starts the dig; the taps inside OpenSite open the finished loot.
    TapSite(Site(0));
    std::vector<std::string> results;
    for (int i = 0; i < 6; ++i) {
        // Two tries are used up by now. The piece takes a dig of its own, and the third fixed
        // result comes only from the dig after it, so six tries need seven digs.
        if (i == 2) {
            DiscoverNext(1);  // the second mine: one map piece becomes collectable
            SetRate(1000);    // the new mine set the rate anew
            EXPECT_EQ(Controller().numMapToCollect(), 1);
            EXPECT_EQ(OpenSite(), "map 1/2");
            CollectShown();
            EXPECT_EQ(Controller().numTry(), 2) << "a map piece uses no try";
        }
        results.push_back(OpenSite());
        CollectShown();
    }
    EXPECT_EQ(results,
              (std::vector<std::string>{"coins 12.0K", "artefact Artefact 6", "artefact Artefact 8",
                                        "coins 12.0K", "coins 12.0K", "artefact Artefact 0"}));
    EXPECT_EQ(DataSave::Get<int>("num_artefact_try"), 6);
    EXPECT_EQ(DataSave::Get<int>("num_iap_excavation", 0), 0) << "sites are no instant ones";
    // Tries 1, 4 and 5 were coins; the map piece and the artefacts add nothing to the balance.
    EXPECT_EQ(Currency().coins, BigInteger(500 + 3 * 12000));
}

TEST_F(ExcavationResultTest, OnceEveryArtefactIsAtItsTopEveryResultIsCoins) {
    BootMap0();
    // Written to the save and followed by a restart, so the new run starts with its six fixed
    // tries used up and the luck roll would decide.
    DataSave::Set("num_artefact_try", 6);
    RestartMap0();
    DiscoverNext(2);
    // With no upgrade possible, even a roll of 0.0 falls back to coins: 12 × 10 = 120. The table
    // is made after the restart because it belongs to the running scene.
    GiveArtefactTable()._canUpgrade = false;
    SetRate(10);
    Controller().luckRoll = [] { return 0.0f; };  // the surest roll
    TapSite(Site(0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(OpenSite(), "coins 120");
        CollectShown();
    }
}

TEST_F(ExcavationResultTest, EightInstantResultsCollectedOneByOne) {
    BuyEight();
    // Seven collections must each leave another result on show; the eighth, after the loop,
    // empties the queue.
    for (int shown = 1; shown < 8; ++shown) {
        CollectShown();
        ASSERT_NE(ShownPanel(), "none") << "after " << shown;
    }
    CollectShown();
    ExpectEightCollected();
}

TEST_F(ExcavationResultTest, EightInstantResultsCollectedAllAtOnce) {
    BuyEight();
    // The button sits on the money panel because the first fixed try is coins. One click takes the
    // result on show and the seven behind it, and must end in the same state as collecting singly.
    Click(CollectAll(MoneyPanel));
    ExpectEightCollected();
}

TEST_F(ExcavationResultTest, InstantExcavationsBoughtWhileAResultShowsFollowIt) {
    BootMap0();
    DiscoverNext(2);
    GiveArtefactTable();
    SetRate(1000);
    TapSite(Site(0));
    ASSERT_EQ(OpenSite(), "coins 12.0K");
    Controller().ActivateInstantExcavation(2);
    EXPECT_EQ(Controller().shownResult()->instant, false) << "the site's result stays on show";
    CollectShown();
    EXPECT_EQ(Controller().numInstantExcavation, 2) << "the site's result is no instant one";
    // These are tries 2 and 3, which the fixed order would make artefacts. Instant excavations
    // give artefacts only to an owner of the strong-worker artefact, and hasArtifact is not set
    // here.
    EXPECT_EQ(ShownPanel(), "coins 12.0K") << "no strong-worker artefact: coins";
    CollectShown();
    CollectShown();
    EXPECT_EQ(Controller().numInstantExcavation, 0);
    EXPECT_EQ(ShownPanel(), "none");
    EXPECT_EQ(Currency().coins, BigInteger(500 + 3 * 12000));
}

TEST_F(ExcavationResultTest, ALootOpenedWhileAResultShowsWaitsForIt) {
    BootMap0();
    DiscoverNext(2);
    SetRate(1000);
    // Set on the live controller, so it takes effect without a restart.
    Controller()._numTry = 6;
    Controller().luckRoll = [] { return 1.0f; };  // past the fixed tries: coins
    TapSite(Site(0));
    FinishDig(Site(0));
    Game().game.hasArtifact = true;
    Controller().ActivateInstantExcavation(1);
    ASSERT_EQ(ShownPanel(), "coins 12.0K");
    // Opening must be refused while a result is on show. Had it gone through, the loot would be
    // used up and the instant result replaced before it was collected.
    Site(0).OpenChestUI();
    EXPECT_TRUE(Site(0).canLoot()) << "the loot is still there";
    EXPECT_TRUE(Controller().shownResult()->instant) << "the instant result is still on show";
    CollectShown();
    EXPECT_TRUE(Shown(DiscoverButton));
    // The waiting loot is reached from this button once the panel is free, and only then does the
    // site stop being lootable.
    ASSERT_TRUE(Click(DiscoverButton));
    EXPECT_EQ(ShownPanel(), "coins 12.0K");
    EXPECT_FALSE(Site(0).canLoot());
    CollectShown();
    EXPECT_EQ(Currency().coins, BigInteger(500 + 2 * 12000));
}

TEST_F(ExcavationResultTest, MapPiecesFollowTheMinesAndTheLastOneUnlocksTheBoat) {
    BootMap0();
    auto& boat = *Find<Dunmere::NextMapBoatController>();
    EXPECT_EQ(boat._lockedLevelText->text(), "MAPS 0/2");
    DiscoverNext(6);  // mines at 1, 2 (a piece), 3, 4 (a piece)
    EXPECT_EQ(Controller().numMapToCollect(), 2);
    TapSite(Site(0));
    EXPECT_EQ(OpenSite(), "map 1/2");
    CollectShown();
    EXPECT_EQ(boat._lockedLevelText->text(), "MAPS 1/2");
    EXPECT_TRUE(boat._mapPieceMark->activeSelf());
    // One piece of two marks progress on the boat but unlocks nothing; leaving needs the full
    // count.
    EXPECT_FALSE(Controller().canLeaveMap);
    EXPECT_FALSE(boat.unlocked());
    EXPECT_EQ(OpenSite(), "map 2/2");
    CollectShown();
    EXPECT_TRUE(Controller().canLeaveMap);
    EXPECT_TRUE(boat.unlocked());
    EXPECT_TRUE(boat._unlockedObject->activeSelf());
    EXPECT_FALSE(boat._lockedObject->activeSelf());
    // Collecting moves a piece from one saved counter to the other, so two pieces end as 2
    // collected and 0 to collect, under keys that carry the map's name. Neither piece counted as a
    // try.
    EXPECT_EQ(DataSave::Get<int>("map0_num_map_collected"), 2);
    EXPECT_EQ(DataSave::Get<int>("map0_num_map_to_collect"), 0);
    EXPECT_EQ(Controller().numTry(), 0);

    RestartMap0();
    EXPECT_TRUE(Controller().canLeaveMap) << "kept across a restart";
    // The boat is looked up again because the reference taken above belongs to the run that has
    // ended.
    EXPECT_EQ(Find<Dunmere::NextMapBoatController>()->_lockedLevelText->text(), "MAPS 2/2");
}

TEST_F(ExcavationResultTest, TheRatingPromptShowsAtMostOncePerRun) {
    BootMap0();
    DataSave::Set("num_artefact_try", 1);  // the next fixed try is an artefact
    RestartMap0();
    DiscoverNext(2);
    GiveArtefactTable();
    TapSite(Site(0));
    ASSERT_EQ(OpenSite(), "artefact Artefact 6");
    EXPECT_FALSE(RateUs().Showing().has_value()) << "not before the artefact is collected";
    CollectShown();
    ASSERT_TRUE(RateUs().Showing().has_value());
    EXPECT_EQ(RateUs().Showing()->title, "Enjoying Dunmere?");
    EXPECT_EQ(RateUs().Showing()->message,
              "Please, let us know and rate it on the store! This would really help us in making "
              "Dunmere even better!");
    ASSERT_TRUE(RateUs().Press(Platform::RateUsButton::Rate));
    EXPECT_EQ(RateUs().openedLinks().size(), 1u);
    EXPECT_FALSE(DataSave::Get<bool>("show_rating"));

    // This artefact would qualify for a prompt too, but show_rating is already false, and it stays
    // so until a quit sets it back.
    ASSERT_EQ(OpenSite(), "artefact Artefact 8");
    CollectShown();
    EXPECT_FALSE(RateUs().Showing().has_value()) << "once per run";

    // A quit allows it again; the player answered, so the prompt refuses quietly.
    Quit();
    EXPECT_TRUE(DataSave::Get<bool>("show_rating"));
    ReadyFront();
    Restart();
    ASSERT_TRUE(StepUntilMap(1));
    Controller()._numTry = 5;  // the next fixed try is an artefact
    GiveArtefactTable();
    // No point is discovered in this run: the site found before the quit is still there.
    TapSite(Site(0));
    ASSERT_EQ(OpenSite(), "artefact Artefact 0");
    CollectShown();
    EXPECT_FALSE(RateUs().Showing().has_value());
    // The chance for this run is spent even though nothing appeared, and the refusal must not be
    // logged as an error.
    EXPECT_FALSE(DataSave::Get<bool>("show_rating"));
    EXPECT_FALSE(log().Contains(Engine::LogType::Error, "Already rated app."));
}

TEST_F(ExcavationResultTest, AResultOnShowComesBackAfterAKillAndIsCollectedAtAQuit) {
    BootMap0();
    DiscoverNext(2);
    SetRate(1000);
    TapSite(Site(0));
    ASSERT_EQ(OpenSite(), "coins 12.0K");
    KillAndRestart();
    // No rate is set in the new run, so the amount comes from the stored result and is not worked
    // out afresh.
    EXPECT_EQ(ShownPanel(), "coins 12.0K") << "shown again after the kill";
    // A try is counted when its result is collected, not when it is opened, so the kill leaves the
    // count at 0.
    EXPECT_EQ(Controller().numTry(), 0);
    CollectShown();
    EXPECT_EQ(Currency().coins, BigInteger(500 + 12000));
    KillAndRestart();
    EXPECT_EQ(ShownPanel(), "none") << "a collected result is gone";
}

TEST_F(ExcavationResultTest, AQuitHandsOutTheResultOnShowAndEveryPendingInstantOne) {
    BootMap0();
    Game().game.hasArtifact = true;
    SetRate(1000);
    // Starting past the fixed tries keeps artefacts out of the draw; this test sets up no artefact
    // table.
    Controller()._numTry = 6;
    Controller().luckRoll = [] { return 1.0f; };  // past the fixed tries: coins
    Controller().ActivateInstantExcavation(3);
    ASSERT_EQ(ShownPanel(), "coins 12.0K");
    // One result is on show and two are still pending. The quit hands out all three, taking the
    // tries from 6 to 9 and the balance to 500 + 36000 in the next run.
    Quit();
    EXPECT_EQ(DataSave::Get<int>("num_iap_excavation"), 0);
    EXPECT_EQ(DataSave::Get<int>("num_artefact_try"), 9);
    ReadyFront();
    Restart();
    ASSERT_TRUE(StepUntilMap(1));
    EXPECT_EQ(ShownPanel(), "none");
    EXPECT_EQ(Currency().coins, BigInteger(500 + 3 * 12000)) << "every try an unlucky roll: coins";
}

TEST_F(ExcavationResultTest, AnArtefactLevelHasItsEffectAndOneHandlerAfterASecondMapStart) {
    BootMap0();
    // Going to the second map and back starts the first map's controllers twice in one process. A
    // handler left over from the first start would answer the event as well.
    Engine::SceneManager::LoadScene(2);
    ASSERT_TRUE(StepUntilMap(2));
    Engine::SceneManager::LoadScene(1);
    ASSERT_TRUE(StepUntilMap(1));

    auto& boosts = *Find<Dunmere::ArtefactManager>();
    int profitEvents = 0;
    auto counted = boosts.OnUpgradeProfitBoost.Connect([&] { ++profitEvents; });
    Dunmere::Artefact artefact;
    artefact.Values = {5.0f, 15.0f, 20.0f};
    artefact.LevelMax = 3;
    artefact._currentLevel = 2;
    artefact._currentValue = 15.0f;
    const auto trigger = [&](Dunmere::ArtefactType type) {
        artefact.Type = type;
        // The event carries a pointer to this local artefact, so one object is reused and only its
        // type changes between triggers.
        Vorlin::Tools::EventDispatcher::Trigger("UpdateArtefact", &artefact);
    };
    trigger(Dunmere::ArtefactType::PROFIT);
    // Two events here would mean that a handler from the earlier map start is still connected.
    EXPECT_EQ(profitEvents, 1) << "one handler, on the live controller";
    EXPECT_FLOAT_EQ(boosts.profitBoost, 1.15f);

    using T = Dunmere::ArtefactType;
    // The same value of 15 is stored in different forms. Most boosts become a factor, 1 + 15 / 100
    // = 1.15; the cost becomes a reduction, 1 - 0.15 = 0.85; luck is kept as the fraction 0.15,
    // and expedition speed as the plain 15.
    const struct {
        T type;
        const char* key;
        float value;
    } boostCases[] = {
        {T::SPEED, "artifact_speed_boost", 1.15f},
        {T::EXPEDITION_SPEED, "artifact_expedition_speed_boost", 15.0f},
        {T::GLOBAL_COST, "artifact_upgrade_cost_boost", 0.85f},
        {T::TAP_POWER, "artifact_tap_tap_boost", 1.15f},
        {T::SUPERVISOR_ASSISTANT, "artifact_supervisor_boost", 1.15f},
        {T::LUCK_EXPEDITION, "artifact_luck_boost", 0.15f},
    };
    for (const auto& c : boostCases) {
        trigger(c.type);
        EXPECT_FLOAT_EQ(DataSave::Get<float>(c.key), c.value) << c.key;
    }
    // The live manager must hold the new values as well as the save.
    EXPECT_FLOAT_EQ(boosts.luckBoost, 0.15f);
    EXPECT_FLOAT_EQ(boosts.upgradeCostBoost, 0.85f);

    auto& workers = *Find<Dunmere::WorkersController>();
    trigger(T::STRONG_WORKER);
    trigger(T::SPEED_WORKER);
    // One trigger gives one worker of its kind; neither the artefact's level of 2 nor its value of
    // 15 is taken as the number.
    EXPECT_EQ(workers.numStrongWorkers, 1);
    EXPECT_EQ(workers.numSpeedWorkers, 1);
    // The nine real types have all been triggered by now; a value outside them must end in a
    // logged error.
    trigger(static_cast<T>(42));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Type 42 is out of range"));
}

}  // namespace
