#pragma once
// A runtime with a small asset folder and a frame drawer into a software renderer over a
// surface: no display needed. A failing test keeps its picture (the path is printed).
#include <SDL.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UISystem.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/Screen.h"
#include "platform/window/FrameDrawer.h"
#include "platform/window/Overlay.h"
#include "window/FrameCapture.h"

namespace WindowTests {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Screen;
namespace UI = Engine::UI;

class FrameFixture : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("scenes/build.json", R"({"scenes": ["Empty"]})");
        assets.Write("scenes/Empty.json", R"({"objects": []})");
        assets.Write("Resources/Materials/Red.json",
                     R"({"type": "Material", "fields": {"color": [1, 0, 0]}})");
        // Two pixels: white on the left, black on the right, opaque.
        const Engine::ImageCodec::Image picture{2, 1, {{255, 255, 255, 255}, {0, 0, 0, 255}}};
        const auto png = Engine::ImageCodec::EncodePNG(picture);
        ASSERT_TRUE(png);
        assets.Write("Resources/ui/half.png", std::string(png->begin(), png->end()));
        StartRuntime({.assetsFolder = assets.path()});
        Resize(540, 960);
    }
    void TearDown() override {
        if (HasFailure() && frame.ready()) {
            SavePicture();
        }
        frame.Release();
        EngineTest::TearDown();
    }
    // A new screen (and surface) of this size; the drawer is made again for the new renderer.
    void Resize(int width, int height) {
        Screen::SetSize(width, height);
        frame.Resize(width, height);
    }
    void Draw(const Engine::Overlays* overlays = nullptr) { frame.Draw(runtime(), overlays); }
    // The pixel at screen coordinates (origin bottom-left).
    [[nodiscard]] Rgba Pixel(float x, float y) const { return frame.Pixel(x, y); }
    // Pixels that are not black within [x0, x1) x [y0, y1) (screen coordinates).
    [[nodiscard]] int Lit(int x0, int y0, int x1, int y1) const {
        return frame.Lit(x0, y0, x1, y1);
    }
    void SavePicture() const { (void)frame.SaveForTest("frame-"); }

    // A root canvas at one unit per pixel of a 540 x 960 screen.
    RectTransform* MakeCanvas() {
        auto* object = GameObject::Create("Canvas");
        auto* area = object->AddComponent<RectTransform>();
        object->AddComponent<UI::Canvas>()->SetReferenceResolution({540.0f, 960.0f});
        return area;
    }
    static RectTransform* Child(const char* name, const Engine::Component& parent, glm::vec2 size) {
        auto* object = GameObject::Create(name);
        object->transform()->SetParent(parent.transform(), false);
        auto* area = object->AddComponent<RectTransform>();
        area->SetSizeDelta(size);
        return area;
    }
    static void ExpectNear(Rgba seen, Rgba expected, const std::string& what) {
        EXPECT_NEAR(seen.r, expected.r, 3) << what;
        EXPECT_NEAR(seen.g, expected.g, 3) << what;
        EXPECT_NEAR(seen.b, expected.b, 3) << what;
    }

    TestHarness::TempFolder assets;
    FrameCapture frame;
};

}  // namespace WindowTests
