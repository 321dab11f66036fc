/*
 * Exercises the level generator, in which a chooser decides the next pattern, a picker draws it
 * from named decks when it is not scripted, and a spawner lays a copy of it behind the previous
 * one. The fixture's Build creates the patterns, the picker, the spawner and the host component
 * that ties them together; Use then hands the host a chooser and runs Init. The patterns live in
 * the scene, while the fixture and the tests own the other roles. A stage chooser also keeps its
 * random choices in DataCache, which outlives a restart and has to be emptied between cases that
 * expect different draws.
 */
#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTools/LevelGenerator/LevelGeneratorBehaviour.h"
#include "game/GameTools/LevelGenerator/LevelGeneratorTypes.h"
#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Cache/DataCache.h"

namespace {

namespace LG = Vorlin::Services::GameTools::LevelGenerator;
using Engine::GameObject;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;

// Counts the two callbacks of a pattern, so that a test can see that the spawner called each of
// them and how many times. Each copy has its own counters.
class StubPattern final : public LG::PatternDescriptor {
  public:
    int afterSpawn = 0;
    int beforeDespawn = 0;
    void AfterSpawn() override { ++afterSpawn; }
    void BeforeDespawn() override { ++beforeDespawn; }
};

// Turns a plain pointer into the reference type held by the pattern lists, so that it can stand
// inside their nested braces.
Engine::Ref<LG::PatternDescriptor> R(LG::PatternDescriptor* pattern) {
    return pattern;
}

class LevelGeneratorTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The types are registered before Build, which adds components of these types.
        LG::RegisterLevelGeneratorTypes();
        Engine::TypeRegistry::Global().Add<StubPattern, LG::PatternDescriptor>("StubPattern");
        Build();
    }

    // The patterns (inactive originals, some with an end point 5 ahead), the three roles and
    // the host; again after a restart.
    void Build() {
        // After a restart these pointers still name objects of the former run. Without the
        // clearing, the new patterns would be appended behind them and every index used by the
        // tests would hit an old one.
        deckA_.clear();
        deckB_.clear();
        scripted_.clear();
        for (int i = 0; i < 4; ++i) {
            deckA_.push_back(MakePattern("A" + std::to_string(i), true));
        }
        for (int i = 0; i < 2; ++i) {
            deckB_.push_back(MakePattern("B" + std::to_string(i), true));
        }
        for (int i = 0; i < 5; ++i) {
            scripted_.push_back(MakePattern("S" + std::to_string(i), true));
        }
        picker_ = std::make_unique<LG::DeckPicker>();
        picker_->SetName("Decks");
        picker_->Decks = {{"A", {}}, {"B", {}}};
        // The deck is filled in the order of deckA_, so a position reported or saved by the picker
        // is also an index into that vector.
        for (auto* p : deckA_) {
            picker_->Decks[0].Patterns.push_back(p);
        }
        for (auto* p : deckB_) {
            picker_->Decks[1].Patterns.push_back(p);
        }
        spawner_ = std::make_unique<LG::ClassicSpawner>();
        spawner_->SetName("Classic");
        host_ = GameObject::Create("Generator")->AddComponent<LG::LevelGeneratorBehaviour>();
        host_->patternPicker = picker_.get();
        host_->patternSpawner = spawner_.get();
    }

    // The end point is a child placed 5 along z, so it moves with its pattern and a copy brings
    // its own. Without it, endPoint stays unset, which is the case of a pattern that does not
    // advance the next one.
    LG::PatternDescriptor* MakePattern(const std::string& name, bool withEnd) {
        GameObject* object = GameObject::Create(name);
        auto* pattern = object->AddComponent<StubPattern>();
        if (withEnd) {
            GameObject* end = GameObject::Create("End");
            end->transform()->SetParent(object->transform());
            end->transform()->SetLocalPosition({0.0f, 0.0f, 5.0f});
            pattern->endPoint = end->transform();
        }
        object->SetActive(false);
        return pattern;
    }

    // A stage chooser: 3 scripted levels (the last of 5 patterns), procedural 3..10 from deck A
    // drawn at random, and 20..30 from deck B.
    std::unique_ptr<LG::StageChooser> MakeStages(bool reset) {
        auto stages = std::make_unique<LG::StageChooser>();
        stages->SetName("Stages");
        stages->ResetCounterForProceduralLevels = reset;
        stages->ScriptedLevels = {{"L0", {R(scripted_[0])}}, {"L1", {R(scripted_[1])}}, {"L2", {}}};
        for (auto* p : scripted_) {
            stages->ScriptedLevels[2].Patterns.push_back(p);
        }
        // With the flag false, the number behind it is the position to take, so "late" gives
        // deckB_[1]. The ranges leave a gap from 11 to 19, and levels below 3 belong to the
        // scripted list.
        stages->ProceduralLevels = {{"early", 3, 10, {{"A", true, 0}}},
                                    {"late", 20, 30, {{"B", false, 1}}}};
        return stages;
    }

    // The host keeps the chooser's address and does not own it, so the chooser must live as long
    // as the host is used. Init comes last, once all three roles are set.
    void Use(LG::PatternChooser& chooser) {
        host_->patternChooser = &chooser;
        host_->Init();
    }

    std::vector<LG::PatternDescriptor*> deckA_, deckB_, scripted_;
    std::unique_ptr<LG::DeckPicker> picker_;
    std::unique_ptr<LG::ClassicSpawner> spawner_;
    LG::LevelGeneratorBehaviour* host_ = nullptr;
};

TEST_F(LevelGeneratorTest, AStagesProceduralChoiceIsSavedAndReplayedAfterARestart) {
    auto stages = MakeStages(false);
    Use(*stages);
    // Scripted: clamped to the level's last pattern.
    EXPECT_EQ(stages->GetPattern({{"level", 2}, {"index", 7}}), scripted_[4]);
    EXPECT_EQ(stages->GetLevelLength(2), 5);
    // Level 4 falls in the "early" range, whose list has a single deck entry, hence a length of 1.
    EXPECT_EQ(stages->GetLevelLength(4), 1);

    LG::PatternDescriptor* drawn = stages->GetPattern({{"level", 4}, {"index", 0}});
    ASSERT_NE(std::find(deckA_.begin(), deckA_.end(), drawn), deckA_.end());
    const int position =
        static_cast<int>(std::find(deckA_.begin(), deckA_.end(), drawn) - deckA_.begin());
    auto saved = DataCache::GetJSONObject(LG::StageChooser::CACHE_KEY);
    ASSERT_TRUE(saved);
    // The choice is saved under the level and then the index, both as text, and holds the deck's
    // name with the position in it.
    EXPECT_EQ(saved["4"]["0"]["name"].ToText(), "A");
    EXPECT_EQ(saved["4"]["0"]["index"].ToInt(), position);
    // Ten fresh draws from four equally likely patterns would all repeat the first about once in a
    // million, so the repetition shows that the saved choice is used.
    for (int again = 0; again < 10; ++again) {
        EXPECT_EQ(stages->GetPattern({{"level", 4}, {"index", 0}}), drawn);
    }

    // The chooser, picker and spawner refer to patterns of the running scene, so they are released
    // before the restart and made again by Build and MakeStages.
    stages.reset();
    picker_.reset();
    spawner_.reset();
    Restart();
    Build();
    // The generator gets a new seed, so that the match rests on the saved choice and not on a
    // repeated random sequence. The comparison goes by position, since Build has made new pattern
    // objects and the old pointer means nothing now.
    Engine::Random::InitState(12345);
    stages = MakeStages(false);
    Use(*stages);
    EXPECT_EQ(stages->GetPattern({{"level", 4}, {"index", 0}}),
              deckA_[static_cast<size_t>(position)]);
}

TEST_F(LevelGeneratorTest, TheResetCounterLooksProceduralLevelsUpPastTheScriptedOnes) {
    struct Case {
        bool reset;
        int level;
        const char* deck;
    };
    // With the reset, level 4 is looked up as 1, which no range holds: the last range (deck B,
    // fixed position 1).
    const Case cases[] = {{false, 4, "A"}, {true, 4, "B"}, {true, 13, "A"}, {false, 25, "B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Choices are saved by level number. Left in place, the deck A pattern drawn for level 4
        // in the first case would be replayed in the second, which expects deck B.
        DataCache::RemoveOne(LG::StageChooser::CACHE_KEY);
        auto stages = MakeStages(c.reset);
        Use(*stages);
        EXPECT_EQ(stages->GetProceduralLevel(c.level).Patterns[0].DeckName, c.deck);
        // Index 3 lies past the single deck entry of the range and is still answered from that
        // entry.
        LG::PatternDescriptor* got = stages->GetPattern({{"level", c.level}, {"index", 3}});
        if (std::string(c.deck) == "B") {
            EXPECT_EQ(got, deckB_[1]);
        } else {
            EXPECT_NE(std::find(deckA_.begin(), deckA_.end(), got), deckA_.end());
        }
    }
}

TEST_F(LevelGeneratorTest, TheInfiniteChooserPlaysItsScriptThenLetsTheScoreChooseTheDeck) {
    LG::InfiniteChooser infinite;
    infinite.ScriptedPatterns = {R(scripted_[0]), R(scripted_[1])};
    infinite.ProceduralConfigs = {{"easy", 100, {{"B", 1.0f}}}, {"hard", 1000, {{"A", 1.0f}}}};
    Use(infinite);
    // The script needs no score, so empty data is enough until it has run out.
    EXPECT_EQ(infinite.GetPattern({}), scripted_[0]);
    EXPECT_EQ(infinite.nbSpawned, 1);
    EXPECT_EQ(infinite.GetPattern({}), scripted_[1]);
    struct Case {
        int score;
        const std::vector<LG::PatternDescriptor*>* deck;
    };
    // A configuration holds up to and including its score: 100 is still "easy" and 101 is "hard".
    // 5000 is above both limits and stays with the last one.
    const Case cases[] = {{50, &deckB_}, {100, &deckB_}, {101, &deckA_}, {5000, &deckA_}};
    for (const Case& c : cases) {
        LG::PatternDescriptor* got = infinite.GetPattern({{"score", c.score}});
        EXPECT_NE(std::find(c.deck->begin(), c.deck->end(), got), c.deck->end()) << c.score;
    }
    // Only the scripted patterns are counted, so the four procedural ones above leave the number
    // at 2.
    EXPECT_EQ(infinite.nbSpawned, 2);
    EXPECT_THROW((void)infinite.GetPattern({{"score", std::string("7")}}), std::bad_any_cast);

    // Without configurations the last scripted pattern repeats.
    LG::InfiniteChooser scriptOnly;
    scriptOnly.ScriptedPatterns = {R(scripted_[0]), R(scripted_[1])};
    Use(scriptOnly);
    std::vector<LG::PatternDescriptor*> got;
    for (int i = 0; i < 4; ++i) {
        got.push_back(scriptOnly.GetPattern({}));
    }
    EXPECT_EQ(got, (std::vector<LG::PatternDescriptor*>{scripted_[0], scripted_[1], scripted_[1],
                                                        scripted_[1]}));
}

// The walk adds up the weights and stops at the first deck whose running total is not below the
// number. For 1, 0, 3 the totals are 1, 1, 4: 1.0 stops at "one", and 1.0001 passes "zero" and
// stops at "three". A number above the total, such as 9, takes the last deck. A leading deck of
// weight 0 is reached by exactly 0.
TEST_F(LevelGeneratorTest, WeightsAreWalkedInOrderUpToTheDrawnNumber) {
    const LG::ProceduralInfiniteConfig weights{"w", 0, {{"one", 1}, {"zero", 0}, {"three", 3}}};
    const LG::ProceduralInfiniteConfig zeroFirst{"z", 0, {{"never", 0}, {"two", 2}}};
    struct Case {
        const LG::ProceduralInfiniteConfig* config;
        float r;
        const char* deck;
    };
    const Case cases[] = {
        {&weights, 0.0f, "one"},     {&weights, 1.0f, "one"},   {&weights, 1.0001f, "three"},
        {&weights, 4.0f, "three"},   {&weights, 9.0f, "three"}, {&zeroFirst, 0.0f, "never"},
        {&zeroFirst, 0.001f, "two"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.config->DeckNameAt(c.r), c.deck) << c.config->Description << " " << c.r;
    }
    // "zero" cannot appear, because its running total equals that of "one", which stops the walk
    // first. With odds of 1 to 3, two hundred draws practically always show both of the others.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(weights.RandomDeckName());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"one", "three"}));
}

TEST_F(LevelGeneratorTest, TheDeckPickerReadsNamesAndPositions) {
    LG::Data output;
    // "RANDOM" with a position: that position of some deck.
    for (int i = 0; i < 20; ++i) {
        LG::PatternDescriptor* got =
            picker_->GetPattern({{"name", std::string("RANDOM")}, {"index", 1}}, output);
        // The output names the deck that was really drawn, not "RANDOM", which is what makes a
        // random choice repeatable later. Position 1 exists in both decks, so it is never clamped
        // here.
        const std::string deck = std::any_cast<std::string>(output.at("name"));
        EXPECT_EQ(got, deck == "A" ? deckA_[1] : deckB_[1]);
        EXPECT_EQ(std::any_cast<int>(output.at("index")), 1);
    }
    // Without a position: any pattern; a position past the end is clamped; names ignore case.
    (void)picker_->GetPattern({{"name", std::string("b")}}, output);
    // The output carries the deck's own spelling, "B", although "b" was asked for.
    EXPECT_EQ(std::any_cast<std::string>(output.at("name")), "B");
    EXPECT_LT(std::any_cast<int>(output.at("index")), 2);
    EXPECT_EQ(picker_->GetPattern({{"name", std::string("a")}, {"index", 9}}), deckA_[3]);

    // A comma list is not trimmed: " B" names no deck.
    int found = 0;
    int refused = 0;
    // Each try picks one of the two names at random, so sixty tries are as good as certain to meet
    // both the valid one and the refused one.
    for (int i = 0; i < 60; ++i) {
        try {
            const LG::PatternDescriptor* got = picker_->GetPattern({{"name", std::string("A, B")}});
            EXPECT_NE(std::find(deckA_.begin(), deckA_.end(), got), deckA_.end());
            ++found;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Name doesn't exists");
            ++refused;
        }
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(refused, 0);
    // Three different failures: a name no deck has, a missing name, and a name of the wrong type,
    // which the stored std::any refuses to convert.
    EXPECT_THROW((void)picker_->GetPattern({{"name", std::string("C")}}), std::runtime_error);
    EXPECT_THROW((void)picker_->GetPattern({}), std::out_of_range);
    EXPECT_THROW((void)picker_->GetPattern({{"name", 3}}), std::bad_any_cast);
}

TEST_F(LevelGeneratorTest, PatternsAreLaidEndToEndUnderTheHost) {
    // The host stands away from the origin to tell parent and place apart: the first copy becomes
    // its child and yet stands at the world's origin, not at x = 100.
    host_->transform()->SetPosition({100.0f, 0.0f, 0.0f});
    LG::DebugChooser debug;
    debug.DebugMode = LG::DebugChooser::DEBUG_MODE::LEVEL;
    LG::PatternDescriptor* noEnd = MakePattern("Flat", false);
    debug.DebugLevel = {R(deckA_[0]), R(noEnd), R(deckA_[1])};
    Use(debug);

    // No previous end: the origin; then the first copy's own end point; a pattern without one
    // leaves the next at the same place.
    auto* first = host_->Spawn({});
    auto* second = host_->Spawn({});
    auto* third = host_->Spawn({});
    ASSERT_TRUE(first && second && third);
    EXPECT_NE(first, deckA_[0]);
    EXPECT_EQ(first->transform()->parent(), host_->transform());
    EXPECT_EQ(first->transform()->position(), glm::vec3(0.0f));
    // The end point must belong to the copy. One still pointing into the original would leave
    // every later pattern at the original's end.
    EXPECT_EQ(first->EndPoint()->gameObject()->transform()->parent(), first->transform());
    EXPECT_EQ(second->transform()->position(), glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(third->transform()->position(), glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(spawner_->previousEnd.get(), third->EndPoint());
    EXPECT_EQ(debug.nbSpawned, 3);
    // The third copy stands at 5 and its end lies 5 further on, so the fourth starts at 10.
    EXPECT_EQ(host_->Spawn({})->transform()->position(), glm::vec3(0.0f, 0.0f, 10.0f));  // cycles

    // This is a reference to the spawner's own list, so the emptying by DespawnAll is visible
    // through it.
    auto& live = spawner_->GetCurrentPatterns();
    ASSERT_EQ(live.size(), 4u);
    EXPECT_EQ(static_cast<StubPattern*>(first)->afterSpawn, 1);
    // One live pattern is destroyed from outside, and the step lets the destruction take effect,
    // so DespawnAll meets an entry whose object is gone.
    Engine::Destroy(second->gameObject());
    Step();
    spawner_->DespawnAll();
    EXPECT_TRUE(live.empty());
    // Despawning calls the hook once and forgets the patterns, but it leaves the objects and the
    // previous end as they were. A later spawn therefore goes on from that end unless a new one is
    // set.
    EXPECT_EQ(static_cast<StubPattern*>(first)->beforeDespawn, 1);
    EXPECT_NE(first->gameObject(), nullptr);  // nothing destroyed
    EXPECT_NE(spawner_->previousEnd.get(), nullptr);

    // A start spot set by the scene.
    GameObject* start = GameObject::Create("Start");
    start->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    spawner_->SetPreviousEndTransform(start->transform());
    debug.DebugMode = LG::DebugChooser::DEBUG_MODE::PATTERN;
    debug.DebugPattern = deckB_[0];
    EXPECT_EQ(host_->Spawn({})->transform()->position(), glm::vec3(0.0f, 2.0f, 0.0f));

    EXPECT_EQ(host_->GetChooser<LG::DebugChooser>(), &debug);
    // Asking for the wrong kind of chooser throws, whereas a host without any chooser answers
    // null.
    EXPECT_THROW((void)host_->GetChooser<LG::StageChooser>(), std::bad_cast);
    host_->patternChooser = nullptr;
    EXPECT_EQ(host_->GetChooser<LG::DebugChooser>(), nullptr);
}

TEST_F(LevelGeneratorTest, EmptyListsFailNamingTheAsset) {
    LG::InfiniteChooser emptyInfinite;
    emptyInfinite.SetName("Endless");
    LG::StageChooser noLevels;
    noLevels.SetName("Stages");
    LG::StageChooser emptyScripted;
    emptyScripted.SetName("Stages");
    emptyScripted.ScriptedLevels = {{"L0", {}}};
    LG::DeckPicker noDecks;
    noDecks.SetName("NoDecks");
    // This deck exists but holds nothing, so the name is found and the failure comes from the
    // empty list, unlike an unknown name.
    picker_->Decks.push_back({"Empty", {}});
    struct Case {
        std::function<void()> call;
        const char* named;
    };
    const Case cases[] = {
        {[&] {
             (void)emptyInfinite.GetPattern({{"score", 1}});
         },
         "InfiniteChooser \"Endless\""},
        {[&] {
             (void)noLevels.GetPattern({{"level", 0}, {"index", 0}});
         },
         "StageChooser \"Stages\""},
        {[&] {
             (void)emptyScripted.GetPattern({{"level", 0}, {"index", 0}});
         },
         "StageChooser \"Stages\""},
        {[&] { (void)noLevels.GetLevelLength(3); }, "StageChooser \"Stages\""},
        {[&] {
             (void)noDecks.GetPattern({{"name", std::string("RANDOM")}});
         },
         "DeckPicker \"NoDecks\""},
        {[&] {
             (void)picker_->GetPattern({{"name", std::string("Empty")}});
         },
         "DeckPicker \"Decks\""},
    };
    // The choosers are called without Use, so the errors do not depend on Init. A call that
    // returns is reported as a failure, and the message must hold both the kind of asset and its
    // name, which is what finds the asset to correct.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.named;
        } catch (const LG::LevelGeneratorError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

TEST_F(LevelGeneratorTest, SavedEntriesThatAreNotObjectsAreDroppedWithAWarning) {
    auto saved = Vorlin::Libs::JSON::JSON::Parse(
                     R"({"4": 7, "5": {"0": "x", "1": {"name": "A", "index": 2}}})")
                     .As<JSONObject>();
    ASSERT_TRUE(saved);
    // The entries are cached before the chooser is initialised, since that is when they are loaded
    // and checked. Level 4 is a number and goes as a whole; in level 5 only position 0, a string,
    // is dropped, and position 1 still leads to deckA_[2].
    DataCache::CacheJSONObject(LG::StageChooser::CACHE_KEY, saved, -1, TIME_UNIT::Milliseconds);
    auto stages = MakeStages(false);
    Use(*stages);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "dropped saved level \"4\""));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "dropped saved pattern \"0\""));
    EXPECT_FALSE(stages->savedPattern->Has("4"));
    EXPECT_EQ(stages->GetPattern({{"level", 5}, {"index", 1}}), deckA_[2]);
    // The dropped position is drawn afresh and saved as an object.
    (void)stages->GetPattern({{"level", 5}, {"index", 0}});
    EXPECT_TRUE(stages->savedPattern["5"]["0"].AsObject());
}

}  // namespace
