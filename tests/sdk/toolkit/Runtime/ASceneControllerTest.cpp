/*
 * Tests loading a scene on top of a running one through the scene controller's promise. The
 * fixture writes small scene files to a temporary folder, starts the runtime on it and makes
 * "Game" the active scene. Each test then loads another scene by name and checks the root it gets
 * back, where that root was placed, whether its controller was started and which scene owns the
 * objects.
 */
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/Runtime/ASceneController.h"

namespace {

using Engine::SceneManager;
using Vorlin::Tools::Runtime::ASceneController;

// Counts its InitScene calls, so a test can tell a single start from none or a repeated one.
class CountingScene final : public ASceneController {
  public:
    void InitScene() override { ++inits; }
    int inits = 0;
};

class ASceneControllerTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        // Sub.json names this component type by string, so it has to be registered before that
        // scene is loaded.
        Engine::TypeRegistry::Global().Add<CountingScene, ASceneController>("CountingScene");
        assets_.Write("scenes/build.json", R"({"scenes": ["Game", "Sub", "Plain"]})");
        assets_.Write("scenes/Game.json", R"({"objects": [{"name": "World"}]})");
        assets_.Write(
            "scenes/Sub.json",
            R"({"objects": [{"name": "SubRoot", "components": [{"type": "CountingScene"}]},
                                      {"name": "Other"}]})");
        assets_.Write("scenes/Plain.json", R"({"objects": [{"name": "PlainRoot"}]})");
        StartRuntime({.assetsFolder = assets_.path()});
        (void)SceneManager::LoadSceneAsync("Game");
        // Loading is asynchronous; these frames let "Game" finish, so it is active when a test
        // begins.
        Step(3);
    }

    struct Loaded {
        // Empty if the load did not resolve. The reference inside can be null as well, so tests
        // check both layers before using it.
        std::optional<Engine::Ref<Engine::Transform>> root;
        std::string error;
    };
    std::shared_ptr<Loaded> Load(const std::string& name, glm::vec3 position, bool merge) {
        // Shared with the handlers, so a promise that settles after the frames below still writes
        // to a live object.
        auto loaded = std::make_shared<Loaded>();
        ASceneController::LoadSceneAsync(name, position, merge)
            .Done([loaded](const Engine::Ref<Engine::Transform>& root) { loaded->root = root; },
                  [loaded](const std::exception_ptr& error) {
                      loaded->error = Engine::ExceptionMessage(error);
                  });
        Step(3);
        return loaded;
    }

    TestHarness::TempFolder assets_;
};

TEST_F(ASceneControllerTest, AdditiveLoadsPlaceTheFirstRootAndStartItsController) {
    const Engine::Scene game = SceneManager::GetActiveScene();
    const auto sub = Load("Sub", {1, 2, 3}, true);
    ASSERT_TRUE(sub->root && *sub->root) << sub->error;
    EXPECT_EQ((*sub->root)->gameObject()->name(), "SubRoot");
    EXPECT_EQ((*sub->root)->position(), glm::vec3(1, 2, 3));
    EXPECT_EQ((*sub->root)->gameObject()->GetComponent<CountingScene>()->inits, 1);
    // Merged: its objects now belong to the game's scene, which stays active.
    EXPECT_FALSE(SceneManager::GetSceneByName("Sub").IsValid());
    EXPECT_EQ(SceneManager::GetActiveScene(), game);
    // World from the game plus SubRoot and Other from the merged scene. Only the first root,
    // SubRoot, is handed back and placed.
    EXPECT_EQ(game.rootCount(), 3);

    // Without merging, a root without a controller is placed and the scene stays its own.
    const auto plain = Load("Plain", {0, 5, 0}, false);
    ASSERT_TRUE(plain->root && *plain->root);
    EXPECT_EQ((*plain->root)->position(), glm::vec3(0, 5, 0));
    EXPECT_TRUE(SceneManager::GetSceneByName("Plain").isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene(), game);
}

TEST_F(ASceneControllerTest, AnUnknownSceneRejects) {
    // "Nowhere" is neither listed in build.json nor written as a file, and the rejection's message
    // has to name it.
    const auto missing = Load("Nowhere", {}, true);
    EXPECT_FALSE(missing->root);
    EXPECT_NE(missing->error.find("Nowhere"), std::string::npos) << missing->error;
}

}  // namespace
