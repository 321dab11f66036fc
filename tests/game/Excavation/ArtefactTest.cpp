// The artefacts: their levels in the data cache, the event a level-up raises, the artefact table
// with its available list, random choice and screen rows, the boosts with their map figures, the
// table's check at map start, and the shipped maps' artefacts kept game-wide across both maps and
// a restart.
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Excavation/Artefact.h"
#include "game/Excavation/ArtefactController.h"
#include "game/Excavation/ArtefactFigureLook.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/Excavation/BaseArtefactScript.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/GameTypes.h"
#include "game/Screens/ArtefactUI.h"
#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/toolkit/Events/EventDispatcher.h"
#include "sdk/toolkit/Events/ListenerRef.h"

namespace {

using Dunmere::Artefact;
using Dunmere::ArtefactController;
using Dunmere::ArtefactManager;
using Dunmere::ArtefactType;
using Dunmere::ArtefactUI;
using Dunmere::BaseArtefactScript;
using Dunmere::Find;
using Engine::GameObject;
using Engine::LogType;
using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;
using Vorlin::Tools::EventDispatcher;
using Vorlin::Tools::ListenerRef;

// Follows an artefact's level from a single object up to the running maps. An Artefact keeps its
// level, stores it in the data cache under its SaveString and raises "UpdateArtefact";
// ArtefactController holds the table, its screen rows and the list of those still below their top;
// ArtefactManager turns values into boosts, saves these in DataSave and plays the map's figures.
// The fixtures add these layers one by one, and on the shipped maps the excavations link event and
// manager. Stored levels are read in Init, so tests plant them before calling it.
constexpr int kTypes = 9;

// Builds an artefact without an asset file. The caller owns it and must keep it alive as long as a
// controller's table refers to it.
std::unique_ptr<Artefact> MakeArtefact(ArtefactType type, std::vector<float> values) {
    auto artefact = std::make_unique<Artefact>();
    artefact->Type = type;
    artefact->Values = std::move(values);
    artefact->Title = "Title " + Artefact::SaveStringOf(type);
    artefact->Description = "Description " + Artefact::SaveStringOf(type);
    artefact->Sign = "+";
    artefact->Unite = "%";
    // Derives SaveString from Type and LevelMax from the number of Values, so it has to run after
    // both are set: SPEED with three values gets "artefact_speed" and 3.
    artefact->OnValidate();
    return artefact;
}

// Writes to the cache without going through an Artefact, so a test can plant levels that
// SetCurrentLevel would refuse, such as 99.
void StoreLevel(const std::string& key, int level) {
    DataCache::CacheValue(key, level, -1, TIME_UNIT::Milliseconds);
}

[[nodiscard]] int StoredLevel(const std::string& key) {
    // -1 means that nothing is stored; 0 could not say so, since it is a real level.
    return DataCache::GetValue(key, -1).ToInt();
}

// What "UpdateArtefact" delivered: the artefact, and its level and value when it was raised.
struct Raised {
    // Level and value are copied because the artefact keeps changing after the event: read through
    // the pointer at the end of a test, each entry would show the last level.
    Artefact* artefact = nullptr;
    int level = 0;
    float value = 0.0f;
};

// Listens to "UpdateArtefact" the way the excavation controller does.
class LevelUpRecorder {
  public:
    LevelUpRecorder() {
        // The handler captures this, so a recorder must stay where it was built while it listens.
        // It sees only level-ups made after its construction.
        EventDispatcher::Listen<Artefact*>(ref_, Artefact::UpdateEvent, [this](Artefact* artefact) {
            // ASSERT returns on failure, which is possible here because the handler is a void
            // lambda; it could not stand directly in the constructor.
            ASSERT_NE(artefact, nullptr);
            raised.push_back({artefact, artefact->GetCurrentLevel(), artefact->GetCurrentValue()});
        });
    }
    std::vector<Raised> raised;

  private:
    // Initialized before the constructor's body runs, so Listen gets a ready reference although
    // the member is declared last.
    std::shared_ptr<ListenerRef> ref_ = std::make_shared<ListenerRef>();
};

using ArtefactTest = TestHarness::SdkTest;

TEST_F(ArtefactTest, ALevelUpSetsTheValueRaisesTheArtefactAndStoresTheLevelUntilTheTop) {
    LevelUpRecorder recorder;
    // Level n takes the value at index n - 1, so level 1 is worth 5 and level 3 is worth 20. Level
    // 0 has no entry and is worth 0.
    const auto speed = MakeArtefact(ArtefactType::SPEED, {5, 10, 20});
    ASSERT_EQ(speed->SaveString, "artefact_speed");
    ASSERT_EQ(speed->LevelMax, 3);
    speed->Init();
    EXPECT_EQ(speed->GetCurrentLevel(), 0);
    EXPECT_EQ(speed->GetCurrentValue(), 0.0f);
    // One call more than the table has levels, to reach the top and then push against it.
    for (int i = 0; i < 4; ++i) {
        speed->LevelUp();
    }
    // The fourth level-up, at the top, changes nothing and raises nothing.
    ASSERT_EQ(recorder.raised.size(), 3u);
    const float values[] = {5.0f, 10.0f, 20.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.raised[static_cast<std::size_t>(i)].artefact, speed.get());
        EXPECT_EQ(recorder.raised[static_cast<std::size_t>(i)].level, i + 1);
        EXPECT_EQ(recorder.raised[static_cast<std::size_t>(i)].value, values[i]);
    }
    EXPECT_EQ(speed->GetCurrentLevel(), 3);
    EXPECT_TRUE(speed->IsLevelMax());
    EXPECT_EQ(StoredLevel("artefact_speed"), 3);
    EXPECT_EQ(StoredLevel("artefact_profit"), -1) << "another type's key was written";
}

TEST_F(ArtefactTest, AStoredLevelTheTableCannotHoldIsIgnoredAndTheArtefactKeepsItsLevel) {
    const auto luck = MakeArtefact(ArtefactType::LUCK_EXPEDITION, {5, 10, 15});
    ASSERT_EQ(luck->SaveString, "artefact_luck_expedition");
    // Level 2 is planted first so that a refused level can be told from a reset: the artefact has
    // to stay at 2 and not fall back to 0.
    StoreLevel(luck->SaveString, 2);
    luck->Init();
    EXPECT_EQ(luck->GetCurrentLevel(), 2);
    EXPECT_EQ(luck->GetCurrentValue(), 10.0f);
    // Just above the top of 3, far above it, and below 0. Each is tried by both ways in, the cache
    // read in Init and a direct SetCurrentLevel.
    for (const int stored : {4, 99, -1}) {
        SCOPED_TRACE(stored);
        StoreLevel(luck->SaveString, stored);
        luck->Init();
        EXPECT_EQ(luck->GetCurrentLevel(), 2);
        EXPECT_EQ(luck->GetCurrentValue(), 10.0f);
        luck->SetCurrentLevel(stored);
        EXPECT_EQ(luck->GetCurrentLevel(), 2);
    }
    // A fresh run with a level above the top starts at 0.
    const auto fresh = MakeArtefact(ArtefactType::PROFIT, {10, 25});
    // Two values make 2 the top, so 3 is one too many. This artefact has no earlier level to keep
    // and stays at 0.
    StoreLevel(fresh->SaveString, 3);
    fresh->Init();
    EXPECT_EQ(fresh->GetCurrentLevel(), 0);
    EXPECT_EQ(fresh->GetCurrentValue(), 0.0f);
    // Back to 0 keeps the last value (only a level above 0 sets it).
    luck->SetCurrentLevel(0);
    EXPECT_EQ(luck->GetCurrentLevel(), 0);
    EXPECT_EQ(luck->GetCurrentValue(), 10.0f);
}

TEST_F(ArtefactTest, LevelsSurviveARestartInTheDataCache) {
    // This artefact is gone at the end of the statement, so level 1 can reach the next one only
    // through the cache. The next one loads it in Init and stores 2.
    MakeArtefact(ArtefactType::TAP_POWER, {10, 25, 50})->LevelUp();
    const auto tap = MakeArtefact(ArtefactType::TAP_POWER, {10, 25, 50});
    tap->Init();
    tap->LevelUp();
    Restart();
    // A new object after the restart, so level and value can come from nowhere but the cache:
    // level 2 of {10, 25, 50} is 25.
    const auto again = MakeArtefact(ArtefactType::TAP_POWER, {10, 25, 50});
    again->Init();
    EXPECT_EQ(again->GetCurrentLevel(), 2);
    EXPECT_EQ(again->GetCurrentValue(), 25.0f);
}

TEST_F(ArtefactTest, AnAssetWhoseDerivedFieldsDoNotMatchFailsItsLoadNamingTheField) {
    TestHarness::TempFolder assets;
    // Wraps a piece of JSON, the inside of "fields", into a complete Artefact asset under the
    // given name.
    const auto write = [&](const char* name, const char* fields) {
        assets.Write(std::string("Resources/Artefacts/") + name + ".json",
                     std::string(R"({"type": "Artefact", "fields": {)") + fields + "}}");
    };
    // The one consistent asset: LevelMax equals the number of Values and SaveString matches Type.
    // Each asset below breaks one of these rules.
    write("Good", R"("Type": "PROFIT", "Values": [10, 25], "LevelMax": 2,
                     "SaveString": "artefact_profit", "Sign": "+", "Unite": "%")");
    write("ShortTable", R"("Type": "PROFIT", "Values": [10, 25], "LevelMax": 3,
                           "SaveString": "artefact_profit")");
    write("WrongKey", R"("Type": "PROFIT", "Values": [10], "LevelMax": 1,
                         "SaveString": "artefact_speed")");
    // The types run from 0 to 8, so 12 names none of them.
    write("NoSuchType", R"("Type": 12, "Values": [10], "LevelMax": 1, "SaveString": "")");
    RegisterGameTypes();
    StartRuntime({.assetsFolder = assets.path()});

    const Artefact* good = Engine::Resources::Load<Artefact>("Artefacts/Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->Type, ArtefactType::PROFIT);
    EXPECT_EQ(good->Values, (std::vector<float>{10, 25}));
    EXPECT_EQ(log().Count(LogType::Error) + log().Count(LogType::Exception), 0u);
    const struct {
        const char* name;
        const char* place;
    } bad[] = {{"ShortTable", "/fields/LevelMax"},
               {"WrongKey", "/fields/SaveString"},
               {"NoSuchType", "/fields/Type"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so an error logged for an earlier file cannot satisfy this one.
        log().Clear();
        const Artefact* loaded =
            Engine::Resources::Load<Artefact>(std::string("Artefacts/") + c.name);
        // A failed load still hands back an artefact, but an empty one. Callers cannot tell
        // failure by a null pointer; the log tells them.
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->Values.empty()) << "the bad file's values were kept";
        bool named = false;
        for (const auto& line : log().lines()) {
            // File name and field have to appear in the same log line; two separate lines that
            // each hold one of them do not count.
            named = named || (line.text.find(std::string(c.name) + ".json") != std::string::npos &&
                              line.text.find(c.place) != std::string::npos);
        }
        EXPECT_TRUE(named) << "no error names the file and " << c.place;
    }
}

// A map's table built in code: one artefact of each type in type order, SPEED {5, 10, 20} and
// every other {1, 2, 3}, each with its screen row.
class ArtefactTableTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        // Init is left to the tests, which first store levels, change texts or spoil the table.
        controller = GameObject::Create("ArtefactController")->AddComponent<ArtefactController>();
        // Adding in enumeration order makes an artefact's index equal to its type's value, which
        // At, IndexOf and Available rely on.
        for (int i = 0; i < kTypes; ++i) {
            const auto type = static_cast<ArtefactType>(i);
            artefacts_.push_back(MakeArtefact(type, type == ArtefactType::SPEED
                                                        ? std::vector<float>{5, 10, 20}
                                                        : std::vector<float>{1, 2, 3}));
            // The table gets plain pointers. They stay valid while artefacts_ grows, because
            // growing moves the unique_ptrs and not the artefacts they own.
            controller->_artefacts.emplace_back(artefacts_.back().get());
            controller->_artefactUis.emplace_back(MakeRow(i));
        }
    }

    // Builds the objects a scene would supply and sets the references the controller fills in:
    // picture, three texts, level bar and the cover for an unknown artefact.
    static ArtefactUI* MakeRow(int index) {
        GameObject* row = GameObject::Create("Row" + std::to_string(index));
        auto* ui = row->AddComponent<ArtefactUI>();
        // Hangs each part under the row's transform, so a row forms one small tree as it would on
        // a screen.
        const auto child = [row](const char* name) {
            GameObject* object = GameObject::Create(name);
            object->transform()->SetParent(row->transform());
            return object;
        };
        ui->Image = child("Image")->AddComponent<Engine::UI::Image>();
        ui->TextTitle = child("Title")->AddComponent<Engine::UI::Text>();
        ui->TextDescription = child("Description")->AddComponent<Engine::UI::Text>();
        ui->TextValue = child("Value")->AddComponent<Engine::UI::Text>();
        ui->LevelSlider = child("Fill")->AddComponent<Engine::UI::Image>();
        ui->UnknownImage = child("Unknown");
        return ui;
    }

    [[nodiscard]] ArtefactUI& Row(int index) const {
        return *controller->_artefactUis[static_cast<std::size_t>(index)];
    }
    // Reaches the artefact through the fixture's own list, which stays whole when a test changes
    // the controller's table.
    [[nodiscard]] Artefact& At(ArtefactType type) const {
        return *artefacts_[static_cast<std::size_t>(type)];
    }
    [[nodiscard]] static int IndexOf(ArtefactType type) { return static_cast<int>(type); }
    // Returned as a set of type values, so tests do not depend on the order in which the
    // controller keeps its list.
    [[nodiscard]] std::set<int> Available() const {
        std::set<int> indices;
        for (const auto& artefact : controller->_availableArtefacts) {
            indices.insert(static_cast<int>(artefact->Type));
        }
        return indices;
    }

    ArtefactController* controller = nullptr;

  private:
    std::vector<std::unique_ptr<Artefact>> artefacts_;
};

TEST_F(ArtefactTableTest, TheStartListsTheArtefactsBelowTheirTopAndFillsEveryRow) {
    StoreLevel("artefact_speed", 3);
    StoreLevel("artefact_profit", 1);
    // Set before Init, which writes the row's text from Sign, value and Unite: "x", 1 and " coins"
    // read "x1 coins".
    At(ArtefactType::PROFIT).Sign = "x";
    At(ArtefactType::PROFIT).Unite = " coins";
    controller->Init();
    EXPECT_EQ(controller->_artefactLength, kTypes);
    EXPECT_TRUE(controller->CanUpgrade());
    // Only 2 is absent, which is SPEED at its top of 3. PROFIT at level 1 stays in the list.
    EXPECT_EQ(Available(), (std::set<int>{0, 1, 3, 4, 5, 6, 7, 8}));

    const struct {
        ArtefactType type;
        const char* value;
        float fill;
        // A row is covered at level 0 and uncovered from level 1 on. The bar shows level divided
        // by top: 1 of 3 for PROFIT, 3 of 3 for SPEED.
        bool covered;
    } rows[] = {
        {ArtefactType::SPEED, "+20%", 1.0f, false},
        {ArtefactType::PROFIT, "x1 coins", 1.0f / 3.0f, false},
        {ArtefactType::SPEED_WORKER, "+0%", 0.0f, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(Artefact::SaveStringOf(r.type));
        const ArtefactUI& row = Row(IndexOf(r.type));
        EXPECT_EQ(row.TextValue->text(), r.value);
        EXPECT_FLOAT_EQ(row.LevelSlider->fillAmount(), r.fill);
        EXPECT_EQ(row.UnknownImage->activeSelf(), r.covered);
        EXPECT_EQ(row.TextTitle->text(), At(r.type).Title);
        EXPECT_EQ(row.TextDescription->text(), At(r.type).Description);
    }
}

TEST_F(ArtefactTableTest, ALevelUpRefreshesItsRowAndTheTopLevelLeavesTheAvailableList) {
    controller->Init();
    // Made after Init, so it counts nothing but the level-ups of this test.
    LevelUpRecorder recorder;
    const int speed = IndexOf(ArtefactType::SPEED);
    controller->LevelUpByIndex(speed);
    ASSERT_EQ(recorder.raised.size(), 1u);
    EXPECT_EQ(recorder.raised[0].artefact, &At(ArtefactType::SPEED));
    EXPECT_EQ(Row(speed).TextValue->text(), "+5%");
    EXPECT_FLOAT_EQ(Row(speed).LevelSlider->fillAmount(), 1.0f / 3.0f);
    EXPECT_FALSE(Row(speed).UnknownImage->activeSelf());
    EXPECT_EQ(controller->GetLevelByIndex(speed), 1);
    EXPECT_EQ(controller->GetValueByIndex(speed), 5.0f);

    // The second of three levels: SPEED has to stay available until the third call takes it to the
    // top.
    controller->LevelUpByIndex(speed);
    EXPECT_TRUE(Available().contains(speed));
    controller->LevelUpByIndex(speed);
    EXPECT_EQ(Row(speed).TextValue->text(), "+20%");
    EXPECT_FALSE(Available().contains(speed));
    EXPECT_EQ(Available().size(), static_cast<std::size_t>(kTypes - 1));
    EXPECT_TRUE(controller->CanUpgrade());
    // At the top: nothing raised, the list unchanged.
    controller->LevelUpByIndex(speed);
    EXPECT_EQ(recorder.raised.size(), 3u);
    EXPECT_EQ(controller->GetLevelByIndex(speed), 3);
    // An index outside the table is an error, not a crash.
    controller->LevelUpByIndex(kTypes);
    // kTypes is the first index past the end. -1 is what DiscoverRandomArtefact returns when
    // nothing is left, so passing that result on unchecked logs an error and changes no level.
    controller->LevelUpByIndex(-1);
    EXPECT_EQ(recorder.raised.size(), 3u);
    EXPECT_EQ(log().Count(LogType::Error), 2u);
}

TEST_F(ArtefactTableTest, TheRandomChoiceIsAmongTheAvailableOnlyEachInTurnAndEndsWithTheLast) {
    for (const char* key :
         {"artefact_speed_worker", "artefact_speed", "artefact_profit", "artefact_expedition_speed",
          "artefact_global_cost", "artefact_tap_power", "artefact_supervisor_assistant"}) {
        // Brings seven of the nine types to their top of 3, which leaves STRONG_WORKER (1) and
        // LUCK_EXPEDITION (8) to choose from.
        StoreLevel(key, 3);
    }
    // One level short of the top, so a single level-up later in the test removes it from the list.
    StoreLevel("artefact_luck_expedition", 2);
    controller->Init();
    EXPECT_EQ(Available(), (std::set<int>{1, 8}));
    // The strong worker's index is returned while it can still be levelled, and -1 once it is at
    // its top.
    EXPECT_EQ(controller->GetStrongWorker(), IndexOf(ArtefactType::STRONG_WORKER));

    // A fixed seed makes the draws the same on each run.
    Engine::Random::InitState(7);
    std::set<int> drawn;
    // With two candidates, 200 draws are ample for both to turn up, and a draw of a finished
    // artefact would add a third number to the set.
    for (int i = 0; i < 200; ++i) {
        drawn.insert(controller->DiscoverRandomArtefact());
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 8}));

    controller->LevelUpByIndex(IndexOf(ArtefactType::STRONG_WORKER));
    controller->LevelUpByIndex(IndexOf(ArtefactType::STRONG_WORKER));
    controller->LevelUpByIndex(IndexOf(ArtefactType::STRONG_WORKER));
    EXPECT_EQ(controller->GetStrongWorker(), -1);
    // With one artefact left the choice is certain, whatever the random state.
    EXPECT_EQ(controller->DiscoverRandomArtefact(), IndexOf(ArtefactType::LUCK_EXPEDITION));
    EXPECT_TRUE(controller->CanUpgrade());
    // The last available artefact reaches its top: no more artefacts to give.
    controller->LevelUpByIndex(IndexOf(ArtefactType::LUCK_EXPEDITION));
    EXPECT_FALSE(controller->CanUpgrade());
    EXPECT_FALSE(controller->_canUpgrade);
    EXPECT_EQ(controller->DiscoverRandomArtefact(), -1);
}

TEST_F(ArtefactTableTest, TheTableCheckRefusesAShortTableATypeTwiceAndMissingRows) {
    const struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and change only
        // the controller they are given.
        void (*spoil)(ArtefactController&);
        const char* field;
        const char* problem;
    } cases[] = {
        {"eight entries", [](ArtefactController& c) { c._artefacts.pop_back(); }, "_artefacts",
         "has 8 entries, needs 9"},
        {"speed twice", [](ArtefactController& c) { c._artefacts[3] = c._artefacts[2]; },
         "_artefacts", "has SPEED at entries 2 and 3"},
        {"an entry not set", [](ArtefactController& c) { c._artefacts[5] = nullptr; }, "_artefacts",
         "entry 5 is not set"},
        {"ten entries, luck twice",
         [](ArtefactController& c) { c._artefacts.push_back(c._artefacts[8]); }, "_artefacts",
         "has LUCK_EXPEDITION at entries 8 and 9"},
        {"a row short", [](ArtefactController& c) { c._artefactUis.pop_back(); }, "_artefactUis",
         "has 8 rows for 9 artefacts"},
    };
    // Copies of the intact lists. They are put back before each case, so one case's damage does
    // not carry into the next.
    const auto table = controller->_artefacts;
    const auto rows = controller->_artefactUis;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->_artefacts = table;
        controller->_artefactUis = rows;
        c.spoil(*controller);
        try {
            controller->Init();
            ADD_FAILURE() << "the table was accepted";
        } catch (const Dunmere::ConfigurationError& error) {
            const std::string text = error.what();
            // The message has to start with the scene; the object, the field and the problem may
            // follow anywhere after it.
            EXPECT_EQ(text.rfind("scene \"", 0), 0u) << text;
            EXPECT_NE(
                text.find("object \"ArtefactController\", field \"" + std::string(c.field) + "\""),
                std::string::npos)
                << text;
            EXPECT_NE(text.find(c.problem), std::string::npos) << text;
        }
    }
}

// The boosts with map figures: two SPEED figures, a luck figure and its companion, none for the
// supervisor.
class ArtefactBoostTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        manager = GameObject::Create("ArtefactManager")->AddComponent<ArtefactManager>();
        // The order fixes the indices that the expected lists use: 0 and 1 are SPEED, 2 PROFIT, 3
        // EXPEDITION_SPEED, 4 GLOBAL_COST, 5 TAP_POWER and 6 LUCK_EXPEDITION. The companion added
        // after the loop is 7.
        for (const auto type : {ArtefactType::SPEED, ArtefactType::SPEED, ArtefactType::PROFIT,
                                ArtefactType::EXPEDITION_SPEED, ArtefactType::GLOBAL_COST,
                                ArtefactType::TAP_POWER, ArtefactType::LUCK_EXPEDITION}) {
            AddFigure<BaseArtefactScript>(type);
        }
        AddFigure<Dunmere::CompanionArtefactScript>(ArtefactType::LUCK_EXPEDITION);
    }

    // Adds a figure to the manager and to figures in the same step, so an index means the same
    // figure in both lists.
    template <class Figure>
    void AddFigure(ArtefactType type) {
        GameObject* object = GameObject::Create("Figure" + std::to_string(figures.size()));
        auto* figure = object->AddComponent<Figure>();
        figure->artefactType = type;
        GameObject* fx = GameObject::Create("LevelUpFX");
        fx->transform()->SetParent(object->transform());
        // Hidden at the start, because Played takes a visible effect as the sign that the figure
        // played a level.
        fx->SetActive(false);
        figure->_fxLevelUp = fx;
        manager->_artifacts.emplace_back(figure);
        figures.push_back(figure);
    }

    // The figures that played a level (their effect shown), as their indices.
    [[nodiscard]] std::vector<int> Played() const {
        std::vector<int> played;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            if (figures[i]->_fxLevelUp->activeSelf()) {
                played.push_back(static_cast<int>(i));
            }
        }
        return played;
    }

    ArtefactManager* manager = nullptr;
    std::vector<BaseArtefactScript*> figures;
};

TEST_F(ArtefactBoostTest, EachUpdatePlaysItsFiguresThenSetsTheBoostRaisesItsEventAndSavesIt) {
    manager->Init();
    using Update = void (*)(ArtefactManager&, float);
    using Boost = float (*)(const ArtefactManager&);
    // Most values are percentages that become factors: 5 gives 1 + 0.05 = 1.05, and the price
    // value 15 is taken off, 1 - 0.15 = 0.85. Luck becomes the bare share 0.1, and the dig time
    // keeps its 60 unchanged. In played, SPEED lists just the first of its two figures, while luck
    // lists its figure and the companion.
    const struct Case {
        const char* name;
        // Each boost has its own method and its own field, so a case carries one function to call
        // and one to read the result.
        Update update;
        float value;
        Boost boost;
        const char* key;
        float expected;
        std::vector<int> played;
    } cases[] = {
        {"speed",
         [](ArtefactManager& m, float v) { m.UpdateSpeedBoost(v, 2); },
         5,
         [](const ArtefactManager& m) { return m.speedBoost; },
         ArtefactManager::SpeedKey,
         1.05f,
         {0}},
        {"profit",
         [](ArtefactManager& m, float v) { m.UpdateProfitBoost(v, 2); },
         10,
         [](const ArtefactManager& m) { return m.profitBoost; },
         ArtefactManager::ProfitKey,
         1.1f,
         {2}},
        {"dig time",
         [](ArtefactManager& m, float v) { m.UpdateExpeditionSpeedBoost(v, 2); },
         60,
         [](const ArtefactManager& m) { return m.expeditionSpeedBoost; },
         ArtefactManager::ExpeditionSpeedKey,
         60.0f,
         {3}},
        {"prices",
         [](ArtefactManager& m, float v) { m.UpdateUpgradeCostBoost(v, 2); },
         15,
         [](const ArtefactManager& m) { return m.upgradeCostBoost; },
         ArtefactManager::UpgradeCostKey,
         0.85f,
         {4}},
        {"taps",
         [](ArtefactManager& m, float v) { m.UpdateTapTapBoost(v, 2); },
         25,
         [](const ArtefactManager& m) { return m.taptapBoost; },
         ArtefactManager::TapTapKey,
         1.25f,
         {5}},
        {"supervisor (no figure)",
         [](ArtefactManager& m, float v) { m.UpdateSupervisorBoost(v, 2); },
         50,
         [](const ArtefactManager& m) { return m.superviorBoost; },
         ArtefactManager::SupervisorKey,
         1.5f,
         {}},
        {"luck",
         [](ArtefactManager& m, float v) { m.UpdateLuckBoost(v, 2); },
         10,
         [](const ArtefactManager& m) { return m.luckBoost; },
         ArtefactManager::LuckKey,
         0.1f,
         {6, 7}},
    };
    // The events come after their boost is set.
    float seenCost = 0.0f;
    float seenProfit = 0.0f;
    // The handler copies the boost at the moment of the event: raised too early, it would catch
    // the old value and not 0.85. It writes to locals of this test by reference, so the event must
    // not be raised after the test has ended.
    manager->OnUpgradeCostBoost.Connect([&] { seenCost = manager->upgradeCostBoost; }).Release();
    manager->OnUpgradeProfitBoost.Connect([&] { seenProfit = manager->profitBoost; }).Release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides what the previous case showed, so that Played reports this case alone.
        for (BaseArtefactScript* figure : figures) {
            figure->_fxLevelUp->SetActive(false);
        }
        c.update(*manager, c.value);
        EXPECT_FLOAT_EQ(c.boost(*manager), c.expected);
        // The fallback of -1 equals no expected boost, so a boost that was never saved fails here.
        EXPECT_FLOAT_EQ(DataSave::Get(c.key, -1.0f), c.expected);
        EXPECT_EQ(Played(), c.played);
        for (const int i : c.played) {
            EXPECT_EQ(figures[static_cast<std::size_t>(i)]->_currentLevel, 2);
        }
    }
    EXPECT_FLOAT_EQ(seenCost, 0.85f);
    EXPECT_FLOAT_EQ(seenProfit, 1.1f);
    EXPECT_EQ(figures[1]->_currentLevel, 0) << "the second speed figure played";

    // The boosts come back from the save store at the next start, and the figures their levels
    // from the cache.
    StoreLevel("artefact_luck_expedition", 3);
    // Wiped in memory, so that 1.05 and 0.1 can only come from the save store.
    manager->speedBoost = manager->luckBoost = 0.0f;
    manager->Init();
    EXPECT_FLOAT_EQ(manager->speedBoost, 1.05f);
    // Still 0.1 although the cache now says level 3: Init restores the boost as it was saved and
    // does not work it out from the level.
    EXPECT_FLOAT_EQ(manager->luckBoost, 0.1f);
    EXPECT_EQ(figures[6]->_currentLevel, 3);
    EXPECT_EQ(figures[7]->_currentLevel, 3);
    // This figure played level 2 in the loop, yet it returns to 0: the update saved the boost but
    // no level, and the cache holds none for SPEED.
    EXPECT_EQ(figures[0]->_currentLevel, 0);
}

TEST_F(ArtefactBoostTest, ATypeValueOutsideTheEnumerationIsRefusedNamingType) {
    const auto unknown = static_cast<ArtefactType>(42);
    try {
        // Passed straight as an argument, an unknown type is the caller's error and throws
        // out_of_range before a figure has played.
        manager->ApplyCurrentLevel(unknown, 1);
        ADD_FAILURE() << "accepted";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("Type"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(Played().empty());
    // A figure of no known type is the map's error, naming its field.
    figures[0]->artefactType = unknown;
    try {
        manager->Init();
        ADD_FAILURE() << "accepted";
    } catch (const Dunmere::ConfigurationError& error) {
        EXPECT_NE(std::string(error.what()).find("field \"artefactType\""), std::string::npos)
            << error.what();
    }
}

// The shipped maps.
class ArtefactMapTest : public BootTests::BootTest {
  protected:
    // Table and Boosts search on each call, because loading a map or restarting replaces the
    // objects an earlier call returned.
    static ArtefactController& Table() { return *Find<ArtefactController>(); }
    static ArtefactManager& Boosts() { return *Find<ArtefactManager>(); }
    // Waits until the map has arrived and then steps once more before a test looks at it. A failed
    // wait ends this helper, not the test that called it.
    void LoadMap(int index) {
        Engine::SceneManager::LoadScene(index);
        ASSERT_TRUE(StepUntilMap(index));
        Step();
    }
    // Gives the first figure of the type, skipping empty entries, or null if the map has none. The
    // pointer is good until the next map load or restart.
    [[nodiscard]] static const BaseArtefactScript* FigureOf(ArtefactType type) {
        for (const auto& figure : Boosts()._artifacts) {
            if (figure && figure->artefactType == type) {
                return figure.get();
            }
        }
        return nullptr;
    }
    // Reports each error line by its text, so a failing run shows what went wrong and not just how
    // many errors there were.
    void ExpectNoErrors() {
        for (const auto& line : log().lines()) {
            if (line.type == LogType::Error || line.type == LogType::Exception) {
                ADD_FAILURE() << line.text;
            }
        }
    }
};

TEST_F(ArtefactMapTest, EachMapHasTheNineArtefactsInTypeOrderWithRowsAndAFigurePerBoost) {
    BootOnFirstMap();
    for (const int map : {1, 2}) {
        SCOPED_TRACE(map);
        // The boot has already loaded map 1, so only the second round loads a map.
        if (map != 1) {
            LoadMap(map);
        }
        const ArtefactController& table = Table();
        ASSERT_EQ(table._artefacts.size(), static_cast<std::size_t>(kTypes));
        ASSERT_EQ(table._artefactUis.size(), static_cast<std::size_t>(kTypes));
        EXPECT_TRUE(table._artefactUIPanel);
        EXPECT_TRUE(table._artefactPanelGo);
        for (int i = 0; i < kTypes; ++i) {
            const Artefact& artefact = *table._artefacts[static_cast<std::size_t>(i)];
            SCOPED_TRACE(artefact.SaveString);
            // The position must equal the type's value, since callers turn a type into an index by
            // a plain cast.
            EXPECT_EQ(static_cast<int>(artefact.Type), i);
            EXPECT_FALSE(artefact.Title.empty());
            EXPECT_FALSE(artefact.Description.empty());
            ASSERT_FALSE(artefact.Values.empty());
            // Ascending values mean that a level-up does not make an artefact worse. With the
            // first value above 0, checked next, all of them are positive.
            EXPECT_TRUE(std::is_sorted(artefact.Values.begin(), artefact.Values.end()));
            EXPECT_GT(artefact.Values.front(), 0.0f);
            // A fresh game: every row covered, an empty bar.
            const ArtefactUI& row = *table._artefactUis[static_cast<std::size_t>(i)];
            EXPECT_TRUE(row.UnknownImage->activeSelf());
            EXPECT_EQ(row.TextTitle->text(), artefact.Title);
            EXPECT_FLOAT_EQ(row.LevelSlider->fillAmount(), 0.0f);
        }
        // Prices stay positive and the artefact chance within 1 at the top levels.
        EXPECT_LT(table.GetArtefactByType(ArtefactType::GLOBAL_COST)->Values.back(), 100.0f);
        // The luck value counts as a percentage, as 10 became 0.1 in the boosts. With 0.35 added,
        // the top value may be at most 65.
        EXPECT_LE(
            table.GetArtefactByType(ArtefactType::LUCK_EXPEDITION)->Values.back() / 100.0f + 0.35f,
            1.0f);
        EXPECT_EQ(table.GetArtefactByType(ArtefactType::SPEED)->Values,
                  (std::vector<float>{5, 10, 20}));
        // SPEED_WORKER and STRONG_WORKER are left out of this list, so no figure is required for
        // them.
        for (const auto type :
             {ArtefactType::SPEED, ArtefactType::PROFIT, ArtefactType::EXPEDITION_SPEED,
              ArtefactType::GLOBAL_COST, ArtefactType::TAP_POWER,
              ArtefactType::SUPERVISOR_ASSISTANT, ArtefactType::LUCK_EXPEDITION}) {
            const BaseArtefactScript* figure = FigureOf(type);
            ASSERT_NE(figure, nullptr) << Artefact::SaveStringOf(type);
            EXPECT_TRUE(figure->_animator);
            EXPECT_TRUE(figure->_fxLevelUp);
        }
    }
    ExpectNoErrors();
}

TEST_F(ArtefactMapTest, LevelsAreGameWideAcrossBothMapsAndSurviveARestart) {
    BootOnFirstMap();
    // Created after the boot, so the four level-ups below are the events it should hold, in the
    // order they are made: SPEED twice, luck, then the strong worker at position 3.
    LevelUpRecorder recorder;
    const int speed = static_cast<int>(ArtefactType::SPEED);
    const int strong = static_cast<int>(ArtefactType::STRONG_WORKER);
    const int luck = static_cast<int>(ArtefactType::LUCK_EXPEDITION);
    Table().LevelUpByIndex(speed);
    Table().LevelUpByIndex(speed);
    Table().LevelUpByIndex(luck);
    // The strong worker's level is an event for the excavations to act on: no boost, no figure.
    Table().LevelUpByIndex(strong);
    ASSERT_EQ(recorder.raised.size(), 4u);
    EXPECT_EQ(recorder.raised[3].artefact->Type, ArtefactType::STRONG_WORKER);
    EXPECT_EQ(recorder.raised[3].value, 1.0f);
    // The map's excavations apply each level: the boost is stored and the figure plays it.
    EXPECT_FLOAT_EQ(DataSave::Get<float>(ArtefactManager::SpeedKey, 1.0f), 1.1f);
    // Nothing in the test calls the manager, so a figure at level 2 shows that the event reached
    // it through the map's excavations. The boost of 1.1 fits: level 2 of SPEED is worth 10, and 1
    // + 10 / 100 = 1.1.
    EXPECT_EQ(FigureOf(ArtefactType::SPEED)->_currentLevel, 2);

    // Run once on the second map and once after the restart. It looks up table and figures afresh
    // each time and keeps no pointer from the scene before.
    const auto expectLevels = [&] {
        EXPECT_EQ(Table().GetLevelByIndex(speed), 2);
        EXPECT_EQ(Table().GetValueByIndex(speed), 10.0f);
        EXPECT_EQ(Table().GetLevelByIndex(luck), 1);
        EXPECT_EQ(Table().GetLevelByIndex(strong), 1);
        // PROFIT was never levelled, so a level above 0 here would mean that one artefact's level
        // had reached another.
        EXPECT_EQ(Table().GetLevelByIndex(static_cast<int>(ArtefactType::PROFIT)), 0);
        EXPECT_EQ(Table()._artefactUis[static_cast<std::size_t>(speed)]->TextValue->text(),
                  "+10% speed");
        EXPECT_FALSE(
            Table()._artefactUis[static_cast<std::size_t>(speed)]->UnknownImage->activeSelf());
        EXPECT_EQ(FigureOf(ArtefactType::SPEED)->_currentLevel, 2);
        // The figure's level is also handed to its animator, whose "Level" parameter has to agree
        // with it.
        EXPECT_EQ(FigureOf(ArtefactType::SPEED)->_animator->GetInteger("Level"), 2);
        EXPECT_EQ(FigureOf(ArtefactType::LUCK_EXPEDITION)->_currentLevel, 1);
    };
    {
        SCOPED_TRACE("the second map");
        LoadMap(2);
        expectLevels();
    }
    {
        SCOPED_TRACE("after a restart");
        Step();
        ReadyFront();
        Restart();
        // The restart leads back to the first map although the second was loaded last, so the
        // levels are now checked on the map where they were earned.
        ASSERT_TRUE(StepUntilMap(1));
        Step();
        expectLevels();
    }
    // The figure's look follows its level: the first two pieces shown.
    Step(2);
    const auto* look =
        FigureOf(ArtefactType::SPEED)->gameObject()->GetComponent<Dunmere::ArtefactFigureLook>();
    // The look is a separate component on the figure's own object, so a figure without it stops
    // the test here, before shownLevel is read.
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->shownLevel, 2);
    ExpectNoErrors();
}

}  // namespace
