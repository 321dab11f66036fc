// The economy's table assets: the shipped ones as authored, and the CSV import that fills their
// columns when they load, whose errors fail the load with the CSV's file and line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Economy/EconomyTables.h"
#include "game/GameTypes.h"
#include "harness/Harness.h"
#include "platform/engine/AssetError.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"

namespace {

using Dunmere::BrickMultiplierScriptable;
using Dunmere::BrickValueScriptable;
using Dunmere::UpgradePriceScriptable;

// Checks the economy's tables by three routes: loaded by path from the shipped resources, filled
// by calling ReadData on a bare object, and looked up in a runtime started on a temporary folder.
// A good table ends as column lists indexed 0 to 3; a bad one ends as an AssetError or as the
// problem text of an AssetLookup. The game's types are registered right after the base set-up,
// before a test loads an asset that names one of them.
class EconomyTablesTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameTypes();
    }
};

TEST_F(EconomyTablesTest, ShippedMapsHoldTheirValuesMultipliersAndPrices) {
    struct Map {
        std::string folder;
        int value;
        int profit;
        std::vector<float> multipliers;
        int scale;
    };
    // Map1 repeats Map0 at ten times the amounts, so the prices are written once below and
    // multiplied by scale. Multipliers are not scaled: both lists are powers of three, and Map1
    // goes one level further, to 243.
    const std::vector<Map> maps = {
        {"Economy/Map0/", 10, 2, {1, 3, 9, 27, 81}, 1},
        {"Economy/Map1/", 100, 20, {1, 3, 9, 27, 81, 243}, 10},
    };
    for (const Map& map : maps) {
        SCOPED_TRACE(map.folder);
        const auto* values =
            Engine::Resources::Load<BrickValueScriptable>(map.folder + "BrickValue");
        ASSERT_NE(values, nullptr);
        // Index 3 is the last of the four entries the loader insists on. With at(), a shorter list
        // throws here instead of being read past its end.
        EXPECT_EQ(values->brickValues.at(3), map.value);
        EXPECT_EQ(values->brickProfit.at(3), map.profit);
        const auto* mults =
            Engine::Resources::Load<BrickMultiplierScriptable>(map.folder + "BrickMultiplier");
        ASSERT_NE(mults, nullptr);
        // Without this size check an empty table would pass, as the loop below would compare
        // nothing.
        ASSERT_EQ(mults->mults.size(), 4u);
        for (const auto& column : mults->mults) {
            EXPECT_EQ(column.list, map.multipliers);
        }
        struct Prices {
            const char* name;
            std::size_t levels;
            std::vector<std::string> first;
        };
        // The sampled prices grow by about 1.3, 1.35 and 1.4 a level with the fraction dropped: 65
        // * 1.3 = 84.5 is stored as 84, and 108 * 1.35 = 145.8 as 145.
        const std::vector<Prices> tables = {
            {"ProfitPrices", 50, {"50", "65", "84"}},
            {"SpeedPrices", 30, {"80", "108", "145"}},
            {"WorkerPrices", 25, {"100", "140", "196"}},
        };
        for (const Prices& table : tables) {
            SCOPED_TRACE(table.name);
            const auto* prices =
                Engine::Resources::Load<UpgradePriceScriptable>(map.folder + table.name);
            ASSERT_NE(prices, nullptr);
            ASSERT_EQ(prices->prices.size(), 4u);
            const auto& column = prices->prices[3].list;
            // Stops the test before column[i] could run past a short column.
            ASSERT_EQ(column.size(), table.levels);
            for (std::size_t i = 0; i < table.first.size(); ++i) {
                // Prices are stored as text, so the scaled number is turned back into text: "65"
                // on Map1 must read exactly "650".
                EXPECT_EQ(column[i], std::to_string(std::stoll(table.first[i]) * map.scale));
            }
        }
    }
    // A load can return an object and still log an error, so the null checks alone do not prove
    // success.
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
}

TEST_F(EconomyTablesTest, ReadDataFillsFourColumnsAndNamesFileAndLineOfABadLine) {
    BrickMultiplierScriptable mults;
    // Field n of a line is appended to column n. The last line has one field, so column 0 gets
    // three values and column 3 two: columns may differ in length.
    mults.ReadData("1,2,3,4\n5,6,7,8\n9", "m.csv");
    ASSERT_EQ(mults.mults.size(), 4u);
    EXPECT_EQ(mults.mults[0].list, (std::vector<float>{1, 5, 9}));
    EXPECT_EQ(mults.mults[3].list, (std::vector<float>{4, 8}));

    UpgradePriceScriptable prices;
    // Unlike a multiplier table, a price table accepts an empty line: it becomes one empty price
    // in column 0 and adds nothing to the others.
    prices.ReadData("50,60,70,80\n\n90", "p.csv");
    EXPECT_EQ(prices.prices[0].list, (std::vector<std::string>{"50", "", "90"}));
    EXPECT_EQ(prices.prices[3].list, (std::vector<std::string>{"80"}));

    struct Case {
        bool multipliers;
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {true, "1,1,1,1\n3,3,3,3,3", "t.csv: line 2: more than four fields (5)"},
        {true, "1,1,1,1\n3,3,3,3\n", "t.csv: line 3: empty line"},
        {true, "1,1,1,1\n\n3,3,3,3", "t.csv: line 2: empty line"},
        {true, "1,1.5,1,1", "t.csv: line 1: field 1 \"1.5\" is not a whole number"},
        {true, "1,-3,1,1", "t.csv: line 1: field 1 \"-3\" is not a whole number"},
        {true, "1,,1,1", "t.csv: line 1: field 1 \"\" is not a whole number"},
        {false, "50,50,50,50\n65,65,65,65,65", "t.csv: line 2: more than four fields (5)"},
        {false, "50,50,5e1,50", "t.csv: line 1: field 2 \"5e1\" is not a price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            if (c.multipliers) {
                BrickMultiplierScriptable table;
                table.ReadData(c.text, "t.csv");
            } else {
                UpgradePriceScriptable table;
                table.ReadData(c.text, "t.csv");
            }
            ADD_FAILURE() << "no error";
        } catch (const Engine::AssetError& error) {
            // rfind from position 0 matches at the start alone, so the message must begin with
            // this text and may go on after it.
            EXPECT_EQ(std::string(error.what()).rfind(c.error, 0), 0u) << error.what();
        }
    }
}

TEST_F(EconomyTablesTest, ABadTableBesideAnAssetFailsTheAssetsLoad) {
    TestHarness::TempFolder assets;
    // csvFile is relative to the asset's own folder: "None.csv" is reported below as
    // "Resources/T/None.csv".
    assets.Write("Resources/T/Mults.json",
                 R"({"type": "BrickMultiplierScriptable", "fields": {"csvFile": "Mults.csv"}})");
    assets.Write("Resources/T/Mults.csv", "1,1,1,1\n3,3,x,3");
    assets.Write("Resources/T/Missing.json",
                 R"({"type": "UpgradePriceScriptable", "fields": {"csvFile": "None.csv"}})");
    assets.Write("Resources/T/Short.json",
                 R"({"type": "BrickValueScriptable", "fields": {"brickValues": [1, 2, 3]}})");
    StartRuntime({.assetsFolder = assets.path()});
    auto& store = runtime().resources();

    // Lookup paths leave out both the Resources folder and the .json ending. A failed load shows
    // as a null asset with the reason in problem.
    const Engine::AssetLookup mults = store.FindAsset("T/Mults");
    EXPECT_EQ(mults.asset, nullptr);
    EXPECT_NE(mults.problem.find("Resources/T/Mults.csv: line 2: field 2 \"x\""), std::string::npos)
        << mults.problem;
    const Engine::AssetLookup missing = store.FindAsset("T/Missing");
    EXPECT_NE(missing.problem.find("cannot read the table \"Resources/T/None.csv\""),
              std::string::npos)
        << missing.problem;
    const Engine::AssetLookup shortValues = store.FindAsset("T/Short");
    EXPECT_NE(shortValues.problem.find("/fields/brickValues: needs at least four entries"),
              std::string::npos)
        << shortValues.problem;
}

}  // namespace
