/*
 * Drives full-screen camera effects (a directional blur, a dissolve, a deform and a shock wave)
 * through real frames and checks the numbers that reach their materials; no pixel is compared. A
 * test adds an effect to a camera object, fills in its public fields, draws a frame and reads the
 * shader properties back by name. Stepping advances the clock and drawing runs the effects, so the
 * timed tests step first and then draw, while tests of plain values only draw.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/View/Effects/Deform.h"
#include "game/View/Effects/DirectionalBlur.h"
#include "game/View/Effects/Dissolve.h"
#include "game/View/Effects/ShockWave.h"
#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/ImageEffect.h"
#include "platform/engine/world/Screen.h"

namespace {

using Engine::GameObject;
using Engine::RenderTexture;

class EffectsTest : public TestHarness::EngineTest {
  protected:
    // The test framework calls only this override, so the base fixture has to be set up explicitly
    // before the runtime starts and the camera is made.
    void SetUp() override {
        EngineTest::SetUp();
        StartRuntime();
        camera_ = GameObject::Create("Camera");
        camera_->AddComponent<Engine::Camera>();
    }

    // One drawn frame through the camera's effects.
    void Render() {
        // The target matches the source frame's size and is dropped on return, as the tests look
        // only at what the materials hold.
        RenderTexture output(frame_.width(), frame_.height());
        Engine::RenderImageEffects(*camera_->GetComponent<Engine::Camera>(), frame_, output);
    }

    GameObject* camera_ = nullptr;
    Engine::Texture2D frame_{32, 24};
};

TEST_F(EffectsTest, TheBlursStrengthIsScaledByTheScreensDensityOr458) {
    auto* blur = camera_->AddComponent<FX::DirectionalBlur>();
    ASSERT_TRUE(blur->enabled());
    ASSERT_NE(blur->material, nullptr);
    blur->blurStrength = 0.01f;
    blur->Progress = 1.0f;
    // Starting at the target leaves nothing to ease, so the expected value is a plain product: 1.0
    // * 0.01 * 458 = 4.58.
    blur->actualProgress = 1.0f;
    blur->ScreenSpaceCenter = {0.25f, 0.75f};

    ASSERT_EQ(Engine::Screen::dpi(), 0.0f);  // headless
    EXPECT_EQ(FX::DirectionalBlur::Dpi(), 458.0f);
    // The density is already on the material before the first draw.
    EXPECT_EQ(blur->material->GetFloat("_ScreenDensity"), 458.0f);
    Step();
    Render();
    EXPECT_NEAR(blur->material->GetFloat("_Progress"), 4.58f, 1e-5f);
    EXPECT_EQ(blur->material->GetVector("_Center"), glm::vec4(0.25f, 0.75f, 0.0f, 0.0f));

    Engine::Screen::SetDpi(326.0f);
    EXPECT_EQ(FX::DirectionalBlur::Dpi(), 326.0f);
    // Drawing without a step is enough to pick up the new density: 1.0 * 0.01 * 326 = 3.26.
    Render();
    EXPECT_NEAR(blur->material->GetFloat("_Progress"), 3.26f, 1e-5f);
}

TEST_F(EffectsTest, TheBlurEasesTowardItsProgressOverItsSmoothTime) {
    auto* blur = camera_->AddComponent<FX::DirectionalBlur>();
    blur->smoothTime = 0.5f;
    blur->Progress = 1.0f;
    // The same damped step, frame by frame on the frame's scaled time.
    float expected = 0.0f;
    float velocity = 0.0f;
    float previous = 0.0f;
    float atSmoothTime = 0.0f;
    for (int frame = 1; frame <= 180; ++frame) {
        Step();
        Render();
        // Runs after the step so that both sides use the same frame time; velocity is updated by
        // reference and must carry over from frame to frame, or the two curves would part.
        expected =
            Engine::Mathf::SmoothDamp(expected, 1.0f, velocity, 0.5f, Engine::Time::deltaTime());
        ASSERT_FLOAT_EQ(blur->actualProgress, expected);
        ASSERT_GE(blur->actualProgress, previous);
        ASSERT_LE(blur->actualProgress, 1.0f);
        previous = blur->actualProgress;
        // Thirty frames make up the 0.5 s smooth time, and the whole loop lasts six of them.
        if (frame == 30) {
            atSmoothTime = blur->actualProgress;
        }
    }
    // Gradual: well on its way after one smooth time, there after a few.
    EXPECT_GT(atSmoothTime, 0.5f);
    EXPECT_LT(atSmoothTime, 0.9f);
    EXPECT_NEAR(blur->actualProgress, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(blur->progressVelocity, velocity);

    // Paused time holds it.
    Engine::Time::SetTimeScale(0.0f);
    // Moving the target away from the current value makes the check meaningful: with any time
    // passing, the progress would start to fall.
    blur->Progress = 0.0f;
    const float held = blur->actualProgress;
    Step();
    Render();
    EXPECT_EQ(blur->actualProgress, held);
}

TEST_F(EffectsTest, AnUnsupportedBlurSwitchesItselfOffAndSaysSo) {
    GameObject* object = GameObject::Create("Camera2");
    // Kept inactive until the shader is swapped, so that the effect is first enabled with the
    // unsupported one.
    object->SetActive(false);
    object->AddComponent<Engine::Camera>();
    auto* blur = object->AddComponent<FX::DirectionalBlur>();
    blur->shader = std::make_shared<const Engine::Shader>(
        "Test/Unsupported", [](const Engine::ShaderPass&) {}, false);
    object->SetActive(true);
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(blur->material, nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Shader not supported"));
    EXPECT_FALSE(Engine::HasImageEffects(*object->GetComponent<Engine::Camera>()));
}

TEST_F(EffectsTest, TheDissolvesOffsetFollowsTheCamera) {
    camera_->transform()->SetPosition({12.0f, 5.0f, -10.0f});
    auto* dissolve = camera_->AddComponent<Dissolve>();
    dissolve->PerspectiveFactor = 0.5f;
    dissolve->Offset = {100.0f, 100.0f};  // overwritten
    dissolve->Progress = 0.25f;
    dissolve->DissolveColor = Engine::Color::green();
    // The offset is worked out while drawing, from the camera's x and y times the factor: 12 * 0.5
    // = 6 and 5 * 0.5 = 2.5. The z of -10 plays no part.
    Render();
    EXPECT_EQ(dissolve->material->GetVector("_Offset"), glm::vec4(6.0f, 2.5f, 0.0f, 0.0f));
    EXPECT_EQ(dissolve->material->GetFloat("_Progress"), 0.25f);
    EXPECT_EQ(dissolve->material->GetColor("_DissolveColor"), Engine::Color::green());
    // Scale is not set above, so this is its default, widened to four components with zeros.
    EXPECT_EQ(dissolve->material->GetVector("_Scale"), glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
}

TEST_F(EffectsTest, DeformAndShockWaveHandTheirValuesToTheirShaders) {
    auto mask = std::make_shared<Engine::Texture2D>(4, 4);
    auto* deform = camera_->AddComponent<Graphic::Deform>();
    deform->Progress = 0.5f;
    deform->Force = 0.2f;
    deform->Gradient = 2.0f;
    deform->Offset = {0.1f, 0.2f};
    deform->Scale = {3.0f, 4.0f};
    // The effect is given a raw pointer, so the local shared pointer keeps the texture alive
    // through the draw and the comparison below.
    deform->Mask = mask.get();
    auto* wave = camera_->AddComponent<Graphic::ShockWave>();
    wave->Progress = 0.3f;
    wave->Origin = {0.4f, 0.6f};
    // Both effects sit on the same camera, so one draw fills both materials; shared names such as
    // _Progress and _Force must stay separate, 0.5 and 0.2 in one, 0.3 and 0.1 in the other.
    Render();

    const Engine::Material& d = *deform->material;
    EXPECT_EQ(d.GetFloat("_Progress"), 0.5f);
    EXPECT_EQ(d.GetFloat("_Force"), 0.2f);
    EXPECT_EQ(d.GetFloat("_Gradient"), 2.0f);
    EXPECT_EQ(d.GetVector("_Offset"), glm::vec4(0.1f, 0.2f, 0.0f, 0.0f));
    EXPECT_EQ(d.GetVector("_Scale"), glm::vec4(3.0f, 4.0f, 0.0f, 0.0f));
    EXPECT_EQ(d.GetTexture("_DeformTexture"), mask.get());
    const Engine::Material& w = *wave->material;
    EXPECT_EQ(w.GetFloat("_Progress"), 0.3f);
    EXPECT_EQ(w.GetFloat("_Width"), 0.1f);  // defaults
    EXPECT_EQ(w.GetFloat("_Force"), 0.1f);
    EXPECT_EQ(w.GetVector("_Origin"), glm::vec4(0.4f, 0.6f, 0.0f, 0.0f));
}

}  // namespace
