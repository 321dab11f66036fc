// The splash component in a tiny build: the splash scene first, then a title scene that is also
// the last one of the build list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/SDK/VorlinSplashscreen.h"

namespace {

using Engine::SceneManager;
using Vorlin::VorlinSplashscreen;

class VorlinSplashscreenTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Write("scenes/build.json", R"({"scenes": ["Splash", "Title"]})");
        assets_.Write("scenes/Splash.json", R"({"objects": [
            {"name": "Splash", "components": [{"type": "VorlinSplashscreen"}]}]})");
        assets_.Write("scenes/Title.json", R"({"objects": [
            {"name": "TitleRoot", "components": [{"type": "VorlinSplashscreen"}]}]})");
        StartRuntime({.assetsFolder = assets_.path()});
        runtime().LoadFirstScene();
        loads_ =
            SceneManager::sceneLoaded().Connect([this](Engine::Scene scene, Engine::LoadSceneMode) {
                loaded_.push_back(scene.name());
            });
    }
    void TearDown() override {
        loads_.Disconnect();
        EngineTest::TearDown();
    }
    // Calls SkipScene by name, as a button binding or a clip event does.
    static bool Skip(const char* objectName) {
        auto* object = Engine::GameObject::Find(objectName);
        auto* splash = object != nullptr ? object->GetComponent<VorlinSplashscreen>() : nullptr;
        return splash != nullptr && Engine::InvokeMethod(*splash, "SkipScene", {});
    }

    std::vector<std::string> loaded_;

  private:
    TestHarness::TempFolder assets_;
    Engine::Connection loads_;
};

TEST_F(VorlinSplashscreenTest, SkipSceneReplacesTheSplashWithTheNextSceneOfTheBuild) {
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Splash");
    ASSERT_TRUE(Skip("Splash"));
    ASSERT_TRUE(Skip("Splash"));  // a second call while the load runs starts nothing more
    Step();
    // Asynchronous: the splash stays until the load completes.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Title");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(Engine::GameObject::Find("Splash"), nullptr);
    Step(2);
    EXPECT_EQ(loaded_, (std::vector<std::string>{"Title"}));
}

TEST_F(VorlinSplashscreenTest, OnTheLastSceneNothingFollowsAndTheSceneStays) {
    ASSERT_TRUE(Skip("Splash"));
    Step(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Title");
    log().Clear();
    ASSERT_TRUE(Skip("TitleRoot"));
    Step(2);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "build index 2"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Title");
    EXPECT_NE(Engine::GameObject::Find("TitleRoot"), nullptr);
    EXPECT_EQ(loaded_, (std::vector<std::string>{"Title"}));
}

}  // namespace
