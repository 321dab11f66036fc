// The shipped build: every scene of the build list loads, and a map shows its world and its coins
// label to the player.
#include <string>

#include <gtest/gtest.h>

#include "BootTest.h"
#include "game/Boot/MapLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/Screen.h"

namespace {

using BootTests::BootTest;
using Engine::LogType;
using Engine::SceneManager;

using ScenesTest = BootTest;

TEST_F(ScenesTest, TheBuildListIsTheBootstrapAndTwoMapsAndEachLoads) {
    BootOnFirstMap();
    ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 5);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(0), "Bootstrap");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "Map0");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(2), "Map1");
    // The SDK's interstitial and the developer scene come after the maps and are none of them.
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(3), "CrossPromoInterstitial");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(4), "GameToolsCheck");
    EXPECT_EQ(Dunmere::MapLoader::MapsEnd(), 3);
    EXPECT_FALSE(Dunmere::MapLoader::IsMapIndex(3));
    EXPECT_FALSE(Dunmere::MapLoader::IsMapIndex(4));
    for (const int index : {2, 1}) {
        SCOPED_TRACE(index);
        SceneManager::LoadScene(index);
        Step(4);
        ASSERT_EQ(ActiveIndex(), index);
        // The world: an orthographic camera above and behind the camp, looking down at it.
        const Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->orthographic);
        const glm::vec3 from = camera->transform()->position();
        EXPECT_FLOAT_EQ(from.x, 0.0f);
        EXPECT_FLOAT_EQ(from.y, 113.0f);
        EXPECT_FLOAT_EQ(from.z, -75.0f);
        const glm::vec3 camp = camera->WorldToViewportPoint({0.0f, 0.0f, 0.0f});
        EXPECT_NEAR(camp.x, 0.5f, 0.01f);
        EXPECT_NEAR(camp.y, 0.5f, 0.02f) << "the camera does not look at the ground's centre";
        EXPECT_GT(camp.z, 0.0f);
        ASSERT_NE(FindPath("Ground"), nullptr);
        EXPECT_NE(FindPath("Ground")->GetComponent<Engine::MeshRenderer>(), nullptr);
        ASSERT_NE(FindPath("Camp"), nullptr);
        EXPECT_NE(FindPath("Camp")->GetComponent<Engine::MeshRenderer>(), nullptr);
        // Taps reach the user interface through the map's event system.
        EXPECT_NE(Engine::EventSystem::current(), nullptr);
        // The coins label near the top of the screen: a new map's 500.
        ASSERT_TRUE(Shown("Canvas/Coins"));
        EXPECT_EQ(TextOf("Canvas/Coins"), "500");
        const glm::vec2 label = ScreenCentreOf(*FindPath("Canvas/Coins"));
        EXPECT_GT(label.y, 0.85f * static_cast<float>(Engine::Screen::height()));
        EXPECT_NEAR(label.x, 0.5f * static_cast<float>(Engine::Screen::width()), 1.0f);
    }
    EXPECT_EQ(log().Count(LogType::Error), 0u);
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
}

}  // namespace
