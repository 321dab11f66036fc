// The map start (key prefix, progression, multipliers), Escape, the interstitial and the boost
// handlers.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "BootTest.h"
#include "game/Boot/GameManager.h"
#include "game/Boot/GameState.h"
#include "harness/sdk/SdkTest.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using BootTests::BootTest;
using Dunmere::Game;
using Dunmere::GameManager;
using Engine::LogType;
using Engine::SceneManager;
using Vorlin::Services::CustomUserData::DataSave;

// The tests that write their own build load maps by index and then read what the map start left in
// the shared Game() state and in DataSave. The Escape and interstitial tests boot the shipped
// build instead and never touch the build folder.
class GameManagerTest : public BootTest {
  protected:
    // A build of four scenes without a loader: maps are loaded directly by the test.
    std::filesystem::path FourMapBuild() {
        // A scene's build index is its place in this list: Start is 0, Map0 1, Second 2 and
        // DeepMap 3. The tests pass these numbers to LoadMapDirectly and expect them back as the
        // furthest map, so reordering the list breaks them.
        build.Write("scenes/build.json", R"({"scenes": ["Start", "Map0", "Second", "DeepMap"]})");
        build.Write("scenes/Start.json", R"({"name": "Start", "objects": []})");
        // Each map holds a GameManager and nothing else, so its map start runs without the other
        // managers, while Start stays empty.
        for (const char* name : {"Map0", "Second", "DeepMap"}) {
            build.Write(std::string("scenes/") + name + ".json",
                        std::string(R"({"name": ")") + name +
                            R"(", "objects": [{"name": "GameManager",
                                 "components": [{"type": "GameManager"}]}]})");
        }
        return build.path();
    }
    // A failed ASSERT here returns from this helper only. The calling test goes on, and its later
    // expectations then fail as well.
    void LoadMapDirectly(int index) {
        SceneManager::LoadScene(index);
        Step();
        ASSERT_EQ(ActiveIndex(), index);
    }

    // Kept in the fixture because FourMapBuild hands out only the path: the folder has to outlast
    // that call and the loads that follow.
    TestHarness::TempFolder build;
};

TEST_F(GameManagerTest, TheMapStartTakesTheLowerCasedPrefixAndRecordsTheFurthestMap) {
    Boot({.assetsFolder = FourMapBuild()});
    LoadMapDirectly(1);
    EXPECT_EQ(Game().game.sceneName, "map0");
    EXPECT_EQ(Game().game.lastUnlockedMapIndex, 1);
    EXPECT_FALSE(DataSave::Exist(GameManager::LastUnlockMapKey)) << "nothing written on map 1";
    EXPECT_EQ(Engine::Time::targetFrameRate(), GameManager::TargetFrameRate);

    // Jumping from 1 to 3 shows that the record takes the index of the map reached and does not
    // count maps one by one.
    LoadMapDirectly(3);
    EXPECT_EQ(Game().game.sceneName, "deepmap");
    EXPECT_EQ(Game().game.lastUnlockedMapIndex, 3);
    EXPECT_EQ(DataSave::Get<int>(GameManager::LastUnlockMapKey), 3);

    // Going back keeps the furthest map.
    LoadMapDirectly(2);
    EXPECT_EQ(Game().game.sceneName, "second");
    EXPECT_EQ(Game().game.lastUnlockedMapIndex, 3);
    EXPECT_EQ(DataSave::Get<int>(GameManager::LastUnlockMapKey), 3);
}

TEST_F(GameManagerTest, TheMapStartRestoresTheProgressionFlags) {
    Boot({.assetsFolder = FourMapBuild()});
    LoadMapDirectly(1);
    EXPECT_FALSE(Game().game.hasAscended);
    EXPECT_FALSE(Game().game.hasArtifact);
    // The flags are saved after map 1 has started with both false, so the true values below can
    // only have been read by the start of map 2.
    DataSave::Set(GameManager::HasAscendedKey, true);
    DataSave::Set(GameManager::HasArtifactKey, true);
    LoadMapDirectly(2);
    EXPECT_TRUE(Game().game.hasAscended);
    EXPECT_TRUE(Game().game.hasArtifact);
    // The tutorial flags stay as a new run has them.
    EXPECT_FALSE(Game().tutorial._isTuto);
}

TEST_F(GameManagerTest, EachMapStartsBothMultipliersFromOne) {
    Boot({.assetsFolder = FourMapBuild()});
    LoadMapDirectly(1);
    // A boost running when its map is left raises no end event.
    GameManager::IncreaseProfitMultiplier();
    // Two profit boosts take the multiplier from 1 to 2 to 4. No Decrease handler is called
    // afterwards, so only the next map's start can bring it back to 1.
    GameManager::IncreaseProfitMultiplier();
    GameManager::IncreaseSpeedMultiplier();
    ASSERT_EQ(Game().game.profitMultiplier, 4);
    LoadMapDirectly(2);
    EXPECT_EQ(Game().game.profitMultiplier, 1);
    EXPECT_FLOAT_EQ(Game().game.speedMultiplier, 1.0f);
}

TEST_F(GameManagerTest, LoadMapWithoutTheBootstrapsLoaderIsAnErrorAndChangesNothing) {
    Boot({.assetsFolder = FourMapBuild()});
    LoadMapDirectly(1);
    GameManager::LoadMap(2);
    EXPECT_TRUE(log().Contains(LogType::Error, "there is no map loader"));
    // A few spare frames, so that a load begun in spite of the error would show as a changed
    // scene.
    Step(3);
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(GameManagerTest, EscapeQuitsFromTheMap) {
    BootOnFirstMap();
    // Read before the key is pressed, so the difference of one below shows that quitting did not
    // cut that frame short.
    const int frame = Engine::Time::frameCount();
    PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(runtime().quitRequested());
    EXPECT_EQ(Engine::Time::frameCount(), frame + 1) << "the frame of the key ran to its end";
}

TEST_F(GameManagerTest, AnInterstitialAlwaysLeavesTheTimeScaleAtOne) {
    BootOnFirstMap();
    struct Case {
        // True and false are the answers of an interstitial that was shown. An empty value makes
        // the request fail with interstitialError as its text.
        std::optional<bool> watched;
        LogType type;
        std::string line;
    };
    for (const Case& c : {Case{true, LogType::Log, "Watch inter !!"},
                          Case{false, LogType::Log, "Did not watch till the end..."},
                          Case{std::nullopt, LogType::Exception, "no fill"}}) {
        SCOPED_TRACE(c.line);
        ads->interstitialWatched = c.watched;
        ads->interstitialError = "no fill";
        // The fake and the log serve all three cases, so both are emptied; otherwise the exact
        // comparison of requests would also see those of the earlier cases.
        ads->asked.clear();
        log().Clear();
        // Starting from 0 makes the check meaningful: a final scale of 1 must have been set on the
        // way, in the failing case too.
        Engine::Time::SetTimeScale(0.0f);
        GameManager::DisplayInterstitial("Level Up Inter");
        Step();
        EXPECT_EQ(ads->asked,
                  std::vector<std::string>{"interstitial Level Up Inter paced loading"});
        EXPECT_TRUE(log().Contains(c.type, c.line));
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(GameManagerTest, AnInterstitialRefusedByAFrontThatIsNotReadyIsLoggedAndTimeGoesOn) {
    NeverReadyFront();
    Boot();
    Engine::Time::SetTimeScale(0.0f);
    GameManager::DisplayInterstitial("Level Up Inter");
    Step();
    EXPECT_TRUE(log().Contains(LogType::Exception, "Didn't initialized correctly"));
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
}

using BoostHandlerTest = TestHarness::SdkTest;

TEST_F(BoostHandlerTest, ProfitHalvesToNoLessThanOneAndSpeedDividesToNoLessThanOne) {
    struct ProfitCase {
        int before;
        int increased;
        int decreased;
    };
    // Halving is integer division with a floor of 1: 4 gives 2, 3 gives 1, and 0 is raised to 1.
    // Doubling has no floor, so 0 stays 0.
    for (const ProfitCase& c : {ProfitCase{1, 2, 1}, ProfitCase{3, 6, 1}, ProfitCase{4, 8, 2},
                                ProfitCase{2, 4, 1}, ProfitCase{0, 0, 1}}) {
        SCOPED_TRACE(c.before);
        Game().game.profitMultiplier = c.before;
        GameManager::IncreaseProfitMultiplier();
        EXPECT_EQ(Game().game.profitMultiplier, c.increased);
        // Set back so that the decrease starts from the same value as the increase, not from its
        // result.
        Game().game.profitMultiplier = c.before;
        GameManager::DecreaseProfitMultiplier();
        EXPECT_EQ(Game().game.profitMultiplier, c.decreased);
    }
    struct SpeedCase {
        float before;
        float increased;
        float decreased;
    };
    // The factor is 1.5 both ways: 2.25 / 1.5 = 1.5, while 1.2 / 1.5 = 0.8 is raised to 1.
    for (const SpeedCase& c : {SpeedCase{1.0f, 1.5f, 1.0f}, SpeedCase{1.2f, 1.8f, 1.0f},
                               SpeedCase{2.25f, 3.375f, 1.5f}, SpeedCase{1.5f, 2.25f, 1.0f}}) {
        SCOPED_TRACE(c.before);
        Game().game.speedMultiplier = c.before;
        GameManager::IncreaseSpeedMultiplier();
        EXPECT_FLOAT_EQ(Game().game.speedMultiplier, c.increased);
        Game().game.speedMultiplier = c.before;
        GameManager::DecreaseSpeedMultiplier();
        EXPECT_FLOAT_EQ(Game().game.speedMultiplier, c.decreased);
    }
}

TEST_F(BoostHandlerTest, TwoProfitBoostsTogetherGiveFourAndTheirEndsBringItBackToOne) {
    GameManager::IncreaseProfitMultiplier();
    GameManager::IncreaseProfitMultiplier();
    EXPECT_EQ(Game().game.profitMultiplier, 4);
    GameManager::DecreaseProfitMultiplier();
    EXPECT_EQ(Game().game.profitMultiplier, 2);
    GameManager::DecreaseProfitMultiplier();
    EXPECT_EQ(Game().game.profitMultiplier, 1);
}

}  // namespace
