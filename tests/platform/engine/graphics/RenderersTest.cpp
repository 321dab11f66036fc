/*
 * Loads scene and material files written to a temporary folder and checks the components they
 * produce, then drives particle systems frame by frame. SetUp writes the files before it starts
 * the runtime on that folder. The first test loads the good map, the second overwrites it with one
 * bad value at a time and checks the reported error, and the third builds its objects in code and
 * advances game time with Step.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/AssetError.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/world/Camera.h"

namespace {

using Engine::ParticleSystem;

// The camera's culling mask 8192 is 1 << 13, which matches the layer 13 of Rock. Colours here have
// three numbers, leaving alpha to its default. The sphere collider is disabled and the particle
// system does not play on awake, so both non-default states are covered.
constexpr const char* kMap = R"({"objects": [
  {"name": "MapCamera", "tag": "MainCamera", "position": [0, 113, -75], "components": [
    {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 60, "depth": 1,
      "cullingMask": 8192, "backgroundColor": [0.1, 0.2, 0.3]}}]},
  {"name": "Rock", "layer": 13, "components": [
    {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 2, 4], "isTrigger": true}},
    {"type": "SphereCollider", "enabled": false, "fields": {"radius": 1.5}},
    {"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "material": {"asset": "Materials/Sand"}}},
    {"type": "ParticleSystem", "fields": {"duration": 0.5, "loop": false, "burstCount": 12,
      "startColor": [1, 0, 0], "playOnAwake": false}}]}
]})";

class RenderersTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The build list names the scene that LoadFirstScene opens, so its entry must match the
        // file name Map.json.
        assets.Write("scenes/build.json", R"({"scenes": ["Map"]})");
        assets.Write("scenes/Map.json", kMap);
        assets.Write("Resources/Materials/Sand.json", R"({"type": "Material", "fields": {
            "color": [1, 0.8, 0.2], "mainTexture": "Textures/sand",
            "floats": {"_Glossiness": 0.25}, "colors": {"_Emission": [0, 0, 1, 1]}}})");
        StartRuntime({.assetsFolder = assets.path()});
    }
    TestHarness::TempFolder assets;
};

TEST_F(RenderersTest, SceneFilesSetCamerasCollidersRenderersAndMaterials) {
    runtime().LoadFirstScene();
    auto* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->orthographicSize, 60.0f);
    EXPECT_EQ(camera->cullingMask, 8192);
    // Bit 13 is the only one set in the mask, so layer 13 is drawn and layer 0 is not.
    EXPECT_TRUE(camera->DrawsLayer(13));
    EXPECT_FALSE(camera->DrawsLayer(0));
    // The file gives three components; alpha is filled in as 1.
    EXPECT_EQ(camera->backgroundColor, Engine::Color(0.1f, 0.2f, 0.3f, 1.0f));

    auto* rock = Engine::GameObject::Find("Rock");
    ASSERT_NE(rock, nullptr);
    auto* box = rock->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, glm::vec3(2, 2, 4));
    EXPECT_TRUE(box->isTrigger);
    // The layer is written on the object in the file, and the collider reports it from there.
    EXPECT_EQ(box->layer(), 13);
    EXPECT_FALSE(rock->GetComponent<Engine::SphereCollider>()->enabled());

    auto* renderer = rock->GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, Engine::PrimitiveType::Cylinder);
    ASSERT_TRUE(renderer->material);
    // Loading by path must return the very object the renderer holds, so a change to the material
    // reaches both.
    EXPECT_EQ(renderer->material.get(), Engine::Resources::Load<Engine::Material>("Materials/Sand"))
        << "one asset, shared";
    const Engine::Material& sand = *renderer->material;
    // The file's "color" entry is stored under the shader name _Color, next to the names listed in
    // "floats" and "colors".
    EXPECT_EQ(sand.GetColor("_Color"), Engine::Color(1, 0.8f, 0.2f, 1));
    EXPECT_EQ(sand.GetColor("_Emission"), Engine::Color(0, 0, 1, 1));
    EXPECT_EQ(sand.GetFloat("_Glossiness"), 0.25f);
    // An absent float reads as 0, so HasProperty is needed to tell it from a stored zero.
    EXPECT_EQ(sand.GetFloat("_Missing"), 0.0f);
    EXPECT_FALSE(sand.HasProperty("_Missing"));
    EXPECT_EQ(sand.mainTexture, "Textures/sand");

    auto* particles = rock->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->burstCount, 12);
    EXPECT_FALSE(particles->isPlaying());
}

// An error has to carry the file, the path of the value inside it and a description. Each case is
// placed as the sole object of the scene, which is why the paths start with /objects/0.
TEST_F(RenderersTest, BadValuesInFilesNameTheFilePathAndProblem) {
    struct Case {
        const char* object;
        const char* path;
        const char* problem;
    };
    // Layer 32 is the first number past the upper limit and -1 the first below the lower one.
    const std::vector<Case> cases = {
        {R"({"layer": 32})", "/objects/0/layer", "outside 0-31"},
        {R"({"layer": -1})", "/objects/0/layer", "outside 0-31"},
        {R"({"components": [{"type": "BoxCollider", "fields": {"size": [1, -2, 1]}}]})",
         "/objects/0/components/0/fields/size", "negative size"},
        {R"({"components": [{"type": "SphereCollider", "fields": {"radius": -0.5}}]})",
         "/objects/0/components/0/fields/radius", "negative"},
        {R"({"components": [{"type": "Camera", "fields": {"orthographicSize": -1}}]})",
         "/objects/0/components/0/fields/orthographicSize", "negative"},
        {R"({"components": [{"type": "Camera", "fields": {"fieldOfView": 200}}]})",
         "/objects/0/components/0/fields/fieldOfView", "outside 0-180"},
        {R"({"components": [{"type": "ParticleSystem", "fields": {"burstCount": -3}}]})",
         "/objects/0/components/0/fields/burstCount", "negative"},
        {R"({"components": [{"type": "MeshRenderer", "fields": {"mesh": "Teapot"}}]})",
         "/objects/0/components/0/fields/mesh", "unknown enumeration value"},
    };
    for (const auto& c : cases) {
        // The same scene file is rewritten for each case, so every load has to read it from disk
        // again.
        assets.Write("scenes/Map.json", std::string(R"({"objects": [)") + c.object + "]}");
        try {
            runtime().scenes().LoadNow("Map", Engine::LoadSceneMode::Single);
            // Reached when no exception is thrown. It records a failure without ending the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.object;
        } catch (const Engine::AssetError& error) {
            EXPECT_EQ(error.file(), "scenes/Map.json") << c.object;
            EXPECT_EQ(error.path(), c.path) << c.object;
            // Compares a fragment of the message, so its wording around the fragment may change.
            EXPECT_NE(error.problem().find(c.problem), std::string::npos)
                << c.object << " gave " << error.what();
        }
    }
}

TEST_F(RenderersTest, ParticleSystemsPlayForTheirDurationOnGameTime) {
    auto* object = Engine::GameObject::Create("Burst");
    auto* once = object->AddComponent<ParticleSystem>();  // plays on awake
    // Playback has already begun when these fields are set, so they must take effect on a running
    // system.
    once->duration = 0.5f;
    once->loop = false;
    auto* looping = Engine::GameObject::Create("Dust")->AddComponent<ParticleSystem>();
    looping->duration = 0.25f;
    EXPECT_TRUE(once->isPlaying());
    EXPECT_EQ(once->burstsFired(), 1);

    Step(15);  // a quarter of a second at 60 frames per second
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.25f, 1e-3f);
    // This makes 31 frames, about 0.517 seconds, just past the 0.5 second duration.
    Step(16);
    EXPECT_FALSE(once->isPlaying()) << "a system that does not loop stops after its duration";
    EXPECT_EQ(once->burstsFired(), 1);
    EXPECT_TRUE(looping->isPlaying());
    // Cycles of 0.25 seconds begin at 0, 0.25 and 0.5, so three bursts have fired by 0.517
    // seconds.
    EXPECT_EQ(looping->burstsFired(), 3) << "one burst per cycle begun";

    // Time scale is global, so it is set back to 1 before the later steps, which need time to
    // advance.
    Engine::Time::SetTimeScale(0.0f);
    const float frozen = looping->time();
    Step(10);
    EXPECT_EQ(looping->time(), frozen) << "time scale 0 holds it";
    Engine::Time::SetTimeScale(1.0f);

    looping->Stop();
    EXPECT_FALSE(looping->isPlaying());
    // Stop rewinds to zero as well as halting.
    EXPECT_EQ(looping->time(), 0.0f);
    // Calls Play by its name, without a direct C++ call.
    ASSERT_TRUE(Engine::InvokeMethod(*looping, "Play", {}));
    EXPECT_TRUE(looping->isPlaying());
    looping->gameObject()->SetActive(false);
    EXPECT_FALSE(looping->isPlaying()) << "deactivating stops it";

    once->Play();
    Step();
    EXPECT_TRUE(once->isPlaying()) << "Play starts a stopped system again";
    // The count carries on over a restart: one burst from awake and one from this Play.
    EXPECT_EQ(once->burstsFired(), 2);
}

}  // namespace
