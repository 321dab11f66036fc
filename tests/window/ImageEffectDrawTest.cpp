#include <cstddef>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/world/ImageEffect.h"
#include "window/FrameFixture.h"

namespace WindowTests {
namespace {

// Swaps red and blue in the lower half of the frame (rows from the bottom), so that both the
// hook's output and its orientation show on the screen.
class SwapLowerHalf final : public Engine::Behaviour, public Engine::ImageEffect {
  public:
    int frames = 0;
    void OnRenderImage(const Engine::RenderTexture& source,
                       Engine::RenderTexture& destination) override {
        ++frames;
        Engine::Material material(std::make_shared<const Engine::Shader>(
            "Test/SwapLowerHalf", [](const Engine::ShaderPass& pass) {
                const int width = pass.source.width;
                for (int y = 0; y < pass.source.height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        Engine::Color32 c = pass.source.At(x, y);
                        if (y < pass.source.height / 2) {
                            std::swap(c.r, c.b);
                        }
                        pass.destination[static_cast<std::size_t>(y) * width + x] = c;
                    }
                }
            }));
        Engine::Graphics::Blit(source, destination, material);
    }
};

class ImageEffectDrawTest : public FrameFixture {};

TEST_F(ImageEffectDrawTest, ACamerasHookGetsTheDrawnFrameAndItsOutputIsShown) {
    GameObject* object = GameObject::Create("Camera");
    auto* camera = object->AddComponent<Engine::Camera>();
    camera->backgroundColor = Color(0.8f, 0.4f, 0.2f, 1.0f);
    auto* effect = object->AddComponent<SwapLowerHalf>();

    Draw();
    EXPECT_EQ(effect->frames, 1);
    ExpectNear(Pixel(270, 800), {204, 102, 51, 255}, "upper half as drawn");
    ExpectNear(Pixel(270, 100), {51, 102, 204, 255}, "lower half through the hook");

    // A switched-off hook is not called and the frame shows as drawn.
    effect->SetEnabled(false);
    Draw();
    EXPECT_EQ(effect->frames, 1);
    ExpectNear(Pixel(270, 100), {204, 102, 51, 255}, "no hook");
}

}  // namespace
}  // namespace WindowTests
