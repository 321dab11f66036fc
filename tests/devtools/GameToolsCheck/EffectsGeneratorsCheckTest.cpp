/*
 * Runs a small developer scene over the shipped resources and templates, and checks its image
 * effects and level generators frame by frame. The fixture builds an assets folder out of links,
 * starts a runtime on it and loads the first scene, so a test begins with the scene's drivers
 * already running. The tests then find a driver, advance the frames and read what it has changed:
 * the rendered picture, the effects' progress or the patterns laid. The curve functions are
 * checked directly, with chosen times.
 */
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/GameToolsCheck/EffectsCheckDriver.h"
#include "devtools/GameToolsCheck/EffectsGeneratorsTypes.h"
#include "devtools/GameToolsCheck/GeneratorsCheck.h"
#include "game/GameTypes.h"
#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/ImageEffect.h"

namespace {

namespace LG = Vorlin::Services::GameTools::LevelGenerator;
using Vorlin::DevTools::GameToolsCheck::EffectCurves;
using Vorlin::DevTools::GameToolsCheck::EffectsCheckDriver;
using Vorlin::DevTools::GameToolsCheck::GeneratorsCheckDriver;

// The test's scene over the shipped resources and templates.
class EffectsGeneratorsCheckTest : public TestHarness::SdkTest {
  protected:
    // The order matters: the base set-up provides the runtime whose assets folder is read, the
    // types are registered before the scene that uses them loads, and the links are in place
    // before the second runtime starts on them.
    void SetUp() override {
        SdkTest::SetUp();
        RegisterGameTypes();
        Vorlin::DevTools::GameToolsCheck::RegisterEffectsGeneratorsCheckTypes();
        // Kept as a copy, since StartRuntime below moves to another assets folder.
        const std::filesystem::path shipped = runtime().assetsFolder();
        const std::filesystem::path here =
            std::filesystem::path(DUNMERE_DEVTOOLS_TEST_DATA) / "GameToolsCheck" / "data";
        std::filesystem::create_directory_symlink(here / "scenes", build_.path() / "scenes");
        std::filesystem::create_directory_symlink(shipped / "Resources",
                                                  build_.path() / "Resources");
        std::filesystem::create_directory_symlink(shipped / "templates",
                                                  build_.path() / "templates");
        StartRuntime({.assetsFolder = build_.path()});
        runtime().LoadFirstScene();
        Step();
    }

    TestHarness::TempFolder build_;
};

TEST_F(EffectsGeneratorsCheckTest, TheEffectsMoveOnThePicture) {
    auto* driver = runtime().FindObjectOfType<EffectsCheckDriver>();
    ASSERT_NE(driver, nullptr);
    auto* camera = driver->gameObject()->GetComponent<Engine::Camera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(driver->blur.get() && driver->deform.get() && driver->shockWave.get() &&
                driver->dissolve.get());
    ASSERT_TRUE(Engine::HasImageEffects(*camera));
    ASSERT_NE(driver->deform->Mask.get(), nullptr);
    ASSERT_NE(driver->dissolve->DissolveMask.get(), nullptr);

    // A frame with detail, drawn through the camera's effects as the window does.
    Engine::Texture2D frame(54, 96);
    std::vector<Engine::Color32> pixels;
    for (int i = 0; i < 54 * 96; ++i) {
        // Values are cut to a byte, so red wraps: pixel 55 gets red 385 - 256 = 129, green 2 and
        // blue 4. Neighbouring pixels differ, so an effect that shifts or blurs the picture
        // changes it.
        pixels.emplace_back(static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i / 54 * 2),
                            static_cast<std::uint8_t>(i % 54 * 4), 255);
    }
    frame.SetPixels32(pixels);
    Engine::RenderTexture output(54, 96);
    std::vector<float> waves;
    int changedFrames = 0;
    for (int step = 0; step < 90; ++step) {  // 1.5 s
        Step();
        Engine::RenderImageEffects(*camera, frame, output);
        Engine::Texture2D shown(54, 96);
        // ReadPixels copies from the active render texture, so the output is made active after the
        // effects have been drawn and before the read.
        Engine::RenderTexture::SetActive(&output);
        shown.ReadPixels({0, 0, 54, 96}, 0, 0);
        changedFrames += shown.GetPixels32() != pixels ? 1 : 0;
        waves.push_back(driver->shockWave->Progress);
    }
    // At least 81 of the 90 frames must differ from the input, which leaves room for up to nine
    // while the effects are still near rest.
    EXPECT_GT(changedFrames, 80);
    EXPECT_GT(driver->blur->actualProgress, 0.5f);  // its first half-loop eased it up
    EXPECT_GT(driver->deform->Progress, 0.0f);
    EXPECT_GT(driver->dissolve->Progress, 0.0f);
    // The ring grows with its clip and starts again when the clip loops (2.5 s).
    EXPECT_LT(waves.front(), waves.back());
    // Temporary textures taken while drawing must all have been given back, or the count would
    // grow with the frames.
    EXPECT_EQ(Engine::RenderTexture::temporaryCount(), 0);
}

TEST_F(EffectsGeneratorsCheckTest, TheCurvesStartAtRestAndLoop) {
    // Only the part after the whole loops counts. These values are exact in binary, so plain
    // equality works.
    EXPECT_EQ(EffectCurves::Phase(2.25f), 0.25f);
    EXPECT_EQ(EffectCurves::DeformProgress(0.0f), 0.0f);
    EXPECT_EQ(EffectCurves::ShockWaveProgress(0.0f), 0.0f);
    EXPECT_EQ(EffectCurves::DissolveProgress(0.0f), 0.0f);
    EXPECT_EQ(EffectCurves::BlurTarget(0.25f), 1.0f);
    EXPECT_EQ(EffectCurves::BlurTarget(0.75f), 0.0f);
}

TEST_F(EffectsGeneratorsCheckTest, EachGeneratorLaysItsPatternsEndToEnd) {
    auto* driver = runtime().FindObjectOfType<GeneratorsCheckDriver>();
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->generators.size(), 3u);

    // The cast cuts down and the added frame carries the wait past the interval: 0.5 s would give
    // 31 frames. One such wait per pattern fills a level.
    const int frames = static_cast<int>(driver->interval * 60.0f) + 1;
    for (int i = 0; i < driver->patternsPerLevel; ++i) {
        Step(frames);
    }
    for (const auto& entry : driver->generators) {
        LG::LevelGeneratorBehaviour* generator = entry.get();
        ASSERT_NE(generator, nullptr);
        SCOPED_TRACE(generator->gameObject()->name());
        const auto& live = generator->GetSpawner()->GetCurrentPatterns();
        ASSERT_EQ(live.size(), static_cast<std::size_t>(driver->patternsPerLevel));
        EXPECT_EQ(live[0]->transform()->position(), generator->transform()->position());
        for (std::size_t i = 1; i < live.size(); ++i) {
            const glm::vec3 end = live[i - 1]->EndPoint()->position();
            const glm::vec3 at = live[i]->transform()->position();
            EXPECT_NEAR(at.x, end.x, 1e-4f);
            EXPECT_NEAR(at.y, end.y, 1e-4f);
            // Without this, patterns of no length stacked on one spot would still pass the
            // end-to-end checks.
            EXPECT_GT(at.x, live[i - 1]->transform()->position().x);
        }
    }
    // Then they are let go, and the next level starts from the start spot again.
    Step(frames);
    Step(1);
    EXPECT_EQ(driver->level, 1);
    for (const auto& entry : driver->generators) {
        EXPECT_TRUE(entry->GetSpawner()->GetCurrentPatterns().empty());
        // The generator's children are counted too, so clearing the spawner's list while leaving
        // the objects in the scene would fail.
        EXPECT_EQ(entry->transform()->childCount(), 0);
    }
    Step(frames);
    for (const auto& entry : driver->generators) {
        const auto& live = entry->GetSpawner()->GetCurrentPatterns();
        ASSERT_EQ(live.size(), 1u);
        // The new level's first pattern sits on the generator itself, not at the end of the
        // previous level's last one.
        EXPECT_EQ(live[0]->transform()->position(), entry->transform()->position());
    }
    EXPECT_FALSE(log().Contains(Engine::LogType::Error, "GeneratorsCheck"));
}

}  // namespace
