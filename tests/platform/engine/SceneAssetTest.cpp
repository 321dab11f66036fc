// Assets named in scene files by path, of every kind, and persistent roots.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/AssetError.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneSystem.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/Texture.h"

namespace {

// A custom asset type with one field, filled from Tuning/Deep.json to show that registered types
// load by path too.
class Tuning : public Engine::ScriptableObject {
  public:
    int depth = 0;
};

// Has one reference per kind of asset, so a scene file can name a fitting or an unfitting asset
// for each field.
class Display : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::Sprite> icon;
    Engine::Ref<Engine::Texture2D> picture;
    Engine::Ref<Engine::Material> material;
    Engine::Ref<Tuning> tuning;
};

// The names given here are the ones the JSON files use: "type" selects the registered class and
// each key under "fields" selects a member.
void RegisterTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<Tuning, Engine::ScriptableObject>("Tuning").Field("depth", &Tuning::depth);
    registry.Add<Display, Engine::Behaviour>("Display")
        .Field("icon", &Display::icon)
        .Field("picture", &Display::picture)
        .Field("material", &Display::material)
        .Field("tuning", &Display::tuning);
}

// A 3 x 2 image whose bottom-left pixel is red.
std::string CoinPng() {
    Engine::Texture2D texture(3, 2);
    // Only this pixel gets a value. The tests check it and the size, which is uneven so that
    // swapped width and height would show.
    texture.SetPixel(0, 0, Engine::Color(1, 0, 0, 1));
    const auto png = texture.EncodeToPNG();
    return {png->begin(), png->end()};
}

// The smallest controller the tests need: the layer starts in its default state "Idle", which
// refers to the clip by the name "idle".
constexpr const char* kController = R"({
  "clips": [{"name": "idle", "length": 1.0, "loop": true}],
  "layers": [{"name": "Base", "defaultState": "Idle",
              "states": [{"name": "Idle", "clip": "idle"}]}]})";

// Prepares an asset folder with a working file of several kinds and one broken image, then starts
// the runtime on it. Boot.json is left out, so each test must call WriteBoot before it loads that
// scene.
class SceneAssetTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        RegisterTypes();
        EngineTest::SetUp();
        // The order matters: Boot comes first in the list, so LoadFirstScene opens it.
        assets.Write("scenes/build.json", R"({"scenes": ["Boot", "Map"]})");
        assets.Write("scenes/Map.json", R"({"objects": [{"name": "MapRoot"}]})");
        assets.Write("Resources/Sprites/coin.png", CoinPng());
        assets.Write("Resources/Sprites/broken.png", "not an image");
        assets.Write("Resources/Materials/Sand.json", R"({"type": "Material"})");
        assets.Write("Resources/Tuning/Deep.json", R"({"type": "Tuning", "fields": {"depth": 7}})");
        assets.Write("Resources/Animators/Door.json", kController);
        StartRuntime({.assetsFolder = assets.path()});
    }
    // Takes the objects as JSON text and puts them between the array brackets, so several objects
    // are passed separated by commas. A later call replaces the scene, which lets one test load
    // many variants.
    void WriteBoot(const std::string& objects) {
        assets.Write("scenes/Boot.json", R"({"objects": [)" + objects + "]}");
    }
    TestHarness::TempFolder assets;
};

TEST_F(SceneAssetTest, AssetPathsResolveToEveryKind) {
    WriteBoot(R"({"name": "Shop", "components": [
        {"type": "Display", "fields": {"icon": {"asset": "Sprites/coin"},
            "picture": {"asset": "Sprites/coin"}, "material": {"asset": "Materials/Sand"},
            "tuning": {"asset": "Tuning/Deep"}}},
        {"type": "Animator", "fields": {"controller": {"asset": "Animators/Door"}}}]})");
    runtime().LoadFirstScene();
    auto* display = Engine::FindObjectOfType<Display>();
    ASSERT_NE(display, nullptr);

    ASSERT_TRUE(display->icon);
    // The scene and a direct load must yield the same object, not two copies of the sprite.
    EXPECT_EQ(display->icon.get(), Engine::Resources::LoadSprite("Sprites/coin")) << "loaded once";
    EXPECT_EQ(display->icon->rect().width, 3.0f);
    EXPECT_EQ(display->icon->rect().height, 2.0f);
    ASSERT_TRUE(display->picture);
    // Icon and picture name the same path, and the type of the field decides whether it gets the
    // sprite or the texture. Both must share one texture.
    EXPECT_EQ(display->picture.get(), display->icon->texture().get());
    EXPECT_EQ(display->picture->GetPixel(0, 0), Engine::Color(1, 0, 0, 1));

    EXPECT_EQ(display->material.get(), Engine::Resources::Load<Engine::Material>("Materials/Sand"));
    ASSERT_TRUE(display->tuning);
    EXPECT_EQ(display->tuning->depth, 7);

    auto* animator = display->gameObject()->GetComponent<Engine::Animator>();
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    // No frame has run yet, so the state can only come from the controller's default state.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(SceneAssetTest, BadValuesNameTheFileThePathAndTheProblem) {
    // The path leads through the JSON of the scene to the bad value:
    // "/objects/0/children/0/persistent" is the member "persistent" of the first child of the
    // first root. The problem only has to occur somewhere in the message.
    struct Case {
        const char* objects;
        const char* path;
        const char* problem;
    };
    // Asset paths are relative to Resources and have no extension. "../scenes/Map" names a file
    // that exists, but outside that folder, so it must count as not found. An asset of the wrong
    // kind is reported at the field, while a value that is no path at all is reported one level
    // deeper, at "/asset".
    const std::vector<Case> cases = {
        {R"({"components": [{"type": "Display", "fields": {"icon": {"asset": "Sprites/none"}}}]})",
         "/objects/0/components/0/fields/icon", "asset \"Sprites/none\" not found"},
        {R"({"components": [{"type": "Display", "fields": {"icon": {"asset": "../scenes/Map"}}}]})",
         "/objects/0/components/0/fields/icon", "not found"},
        {R"({"components": [{"type": "Display", "fields": {"icon": {"asset": "Sprites/broken"}}}]})",
         "/objects/0/components/0/fields/icon", "not a PNG image"},
        {R"({"components": [{"type": "Display", "fields": {"material": {"asset": "Sprites/coin"}}}]})",
         "/objects/0/components/0/fields/material", "of kind Sprite is not of the field's type"},
        {R"({"components": [{"type": "Display", "fields": {"tuning": {"asset": "Materials/Sand"}}}]})",
         "/objects/0/components/0/fields/tuning", "of kind Material is not of the field's type"},
        {R"({"components": [{"type": "Display", "fields": {"icon": {"asset": "Animators/Door"}}}]})",
         "/objects/0/components/0/fields/icon", "of kind AnimatorController is not"},
        {R"({"components": [{"type": "Animator", "fields": {"controller": {"asset": "Tuning/Deep"}}}]})",
         "/objects/0/components/0/fields/controller", "of kind Tuning is not of the field's type"},
        {R"({"components": [{"type": "Display", "fields": {"icon": {"asset": 3}}}]})",
         "/objects/0/components/0/fields/icon/asset", "expected a path"},
        {R"({"children": [{"persistent": true}]})", "/objects/0/children/0/persistent",
         "only root objects of a scene can be persistent"},
        {R"({"persistent": "yes"})", "/objects/0/persistent", "expected a boolean"},
    };
    // All cases run on the same runtime, so a failed load must also leave it fit for the next one.
    for (const auto& c : cases) {
        WriteBoot(c.objects);
        try {
            // LoadNow loads within the call, so the error reaches this try block directly.
            runtime().scenes().LoadNow("Boot", Engine::LoadSceneMode::Single);
            ADD_FAILURE() << "no error for " << c.objects;
        } catch (const Engine::AssetError& error) {
            EXPECT_EQ(error.file(), "scenes/Boot.json") << c.objects;
            EXPECT_EQ(error.path(), c.path) << c.objects;
            EXPECT_NE(error.problem().find(c.problem), std::string::npos)
                << c.objects << " gave " << error.what();
        }
        // A load that fails halfway must undo what it has built; a Display left over from the bad
        // scene would be found here.
        EXPECT_EQ(Engine::FindObjectOfType<Display>(), nullptr) << "nothing left behind";
    }
}

TEST_F(SceneAssetTest, PersistentRootSurvivesTheNextSceneLoad) {
    WriteBoot(R"({"name": "Loader", "persistent": true, "children": [{"name": "Bar"}]},
                 {"name": "Splash", "persistent": false})");
    runtime().LoadFirstScene();
    // The Ref turns false once its object is destroyed, so it can still be tested after the load,
    // unlike a raw pointer.
    Engine::Ref<Engine::GameObject> splash(Engine::GameObject::Find("Splash"));
    ASSERT_TRUE(splash);

    Engine::SceneManager::LoadScene("Map");
    // The requested load takes effect while the frame runs, so the results are checked only after
    // this step.
    Step();
    EXPECT_FALSE(splash);
    auto* loader = Engine::GameObject::Find("Loader");
    ASSERT_NE(loader, nullptr);
    // The persistent root now belongs to a separate scene, which is why replacing Boot does not
    // destroy it. Its child "Bar" carries no flag of its own and survives along with the root.
    EXPECT_EQ(Engine::Scene(loader->sceneHandle()).name(), "DontDestroyOnLoad");
    EXPECT_NE(Engine::GameObject::Find("Bar"), nullptr);
    // The scene that holds persistent objects must not become the active one.
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Map");
}

}  // namespace
