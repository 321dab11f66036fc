// The bootstrap's loader on the manual clock: the first load and its bounded wait for the
// monetization front, switching maps behind the closing screen, a run ended mid-switch, and the
// indices it refuses.
#include <string>

#include <gtest/gtest.h>

#include "BootTest.h"
#include "game/Boot/GameManager.h"
#include "game/Boot/GameState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using BootTests::BootTest;
using Dunmere::GameManager;
using Dunmere::MapLoader;
using Engine::LogType;
using Vorlin::Services::CustomUserData::DataSave;

constexpr const char* kFirstScreen = "MapLoader/FirstLoadingScreen";
constexpr const char* kSwitchScreen = "MapLoader/SwitchMapScreen";

using MapLoaderTest = BootTest;

TEST_F(MapLoaderTest, AFirstRunLoadsTheFirstMapAfterTheRealTimeWaitAloneWhenTheFrontIsReady) {
    ReadyFront();
    Boot();
    EXPECT_EQ(Loader().sceneIndex(), 1);
    EXPECT_TRUE(Shown(kFirstScreen));
    EXPECT_EQ(TextOf("MapLoader/FirstLoadingScreen/Loading"), "Loading...");
    ASSERT_TRUE(StepUntilMap(1));
    EXPECT_EQ(Loader().readinessPolls(), 0) << "a ready front costs no poll";
    // 1.5 s of real time, then the asynchronous load's two frames.
    const float loadedAt = Engine::Time::realtimeSinceStartup();
    EXPECT_GE(loadedAt, 1.5f);
    EXPECT_LT(loadedAt, 1.6f);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Map0");
    EXPECT_EQ(Dunmere::Game().game.sceneName, "map0");
    Step();  // the routine sees the load done in the next frame
    // The loader, its screens and the analytics manager outlived the load.
    EXPECT_FALSE(Shown(kFirstScreen));
    EXPECT_NE(FindPath(kFirstScreen), nullptr);
    EXPECT_NE(FindPath("AnalyticsManager"), nullptr);
    EXPECT_FALSE(DataSave::Exist(MapLoader::LastLoadedSceneKey)) << "the first load stores nothing";
}

TEST_F(MapLoaderTest, AFrontThatNeverGetsReadyIsPolledFiftyTimesInGameTimeThenTheMapLoads) {
    NeverReadyFront();
    Boot();
    // At half speed the polls' 5 s of game time take 10 s; the 1.5 s wait is real time.
    Engine::Time::SetTimeScale(0.5f);
    StepSeconds(11.4);
    EXPECT_NE(ActiveIndex(), 1) << "loaded before the polls and the real-time wait were over";
    EXPECT_TRUE(Shown(kFirstScreen));
    ASSERT_TRUE(StepUntilMap(1, 2.0));
    EXPECT_EQ(Loader().readinessPolls(), MapLoader::MaxReadinessPolls);
    Step();
    EXPECT_FALSE(Shown(kFirstScreen));
}

TEST_F(MapLoaderTest, ASwitchStoresTheIndexFirstAndTheScreenClosesOnceTheMapIsThere) {
    BootOnFirstMap();
    for (const int next : {2, 1}) {
        SCOPED_TRACE("to map " + std::to_string(next));
        GameManager::LoadMap(next);
        EXPECT_EQ(DataSave::Get<int>(MapLoader::LastLoadedSceneKey), next);
        EXPECT_TRUE(Shown(kSwitchScreen));
        EXPECT_TRUE(Loader().isLoading());
        auto* animator = FindPath(kSwitchScreen)->GetComponent<Engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_FALSE(animator->IsTriggerSet("Close")) << "closed before the map was there";
        ASSERT_TRUE(StepUntilMap(next, 1.0));
        // The trigger is set the frame the load completes; the closing clip then plays and its
        // last event hides the screen.
        ASSERT_TRUE(StepUntil(
            [animator] { return animator->GetCurrentAnimatorStateInfo(0).IsName("Closing"); },
            0.2));
        EXPECT_TRUE(Shown(kSwitchScreen));
        ASSERT_TRUE(StepUntil([this] { return !Shown(kSwitchScreen); }, 1.0))
            << "AutoHide did not hide the switch-map screen";
        EXPECT_FALSE(Loader().isLoading());
    }
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(MapLoaderTest, ARunEndedDuringASwitchStartsOnTheNewMap) {
    BootOnFirstMap();
    GameManager::LoadMap(2);
    Step();  // the frame's writes are committed; the new map is not there yet
    ASSERT_EQ(ActiveIndex(), 1);
    Restart();
    ASSERT_TRUE(StepUntilMap(2));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Map1");
    EXPECT_EQ(Dunmere::Game().game.sceneName, "map1");
}

TEST_F(MapLoaderTest, AnIndexThatIsNoMapIsRefusedAndStoresNothing) {
    BootOnFirstMap();
    DataSave::Set(MapLoader::LastLoadedSceneKey, 1);
    for (const int index : {0, -1, 3, 40}) {
        SCOPED_TRACE(index);
        log().Clear();
        GameManager::LoadMap(index);
        EXPECT_TRUE(log().Contains(LogType::Error, "is not a map"));
        EXPECT_EQ(DataSave::Get<int>(MapLoader::LastLoadedSceneKey), 1);
        EXPECT_FALSE(Shown(kSwitchScreen));
        EXPECT_FALSE(Loader().isLoading());
    }
    Step(5);
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(MapLoaderTest, ARequestWhileAMapLoadsIsIgnoredWithAWarning) {
    BootOnFirstMap();
    GameManager::LoadMap(2);
    log().Clear();
    GameManager::LoadMap(1);
    EXPECT_TRUE(log().Contains(LogType::Warning, "is ignored"));
    EXPECT_EQ(DataSave::Get<int>(MapLoader::LastLoadedSceneKey), 2);
    ASSERT_TRUE(StepUntilMap(2, 1.0));
    Step(5);
    EXPECT_EQ(ActiveIndex(), 2);
}

TEST_F(MapLoaderTest, AStoredIndexThatIsNoMapReadsAsTheFirstMap) {
    BootOnFirstMap();
    for (const int stored : {0, 3, -2}) {
        SCOPED_TRACE(stored);
        DataSave::Set(MapLoader::LastLoadedSceneKey, stored);
        Restart();
        EXPECT_EQ(Loader().sceneIndex(), 1);
        ASSERT_TRUE(StepUntilMap(1));
    }
}

}  // namespace
