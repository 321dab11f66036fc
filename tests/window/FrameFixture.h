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

namespace WindowTests {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Screen;
namespace UI = Engine::UI;

struct Rgba {
    int r, g, b, a;
};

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
        if (HasFailure() && surface != nullptr) {
            SavePicture();
        }
        drawer.reset();
        Release();
        EngineTest::TearDown();
    }
    void Release() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    // A new screen (and surface) of this size; the drawer is made again for the new renderer.
    void Resize(int width, int height) {
        drawer.reset();
        Release();
        Screen::SetSize(width, height);
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        drawer = std::make_unique<Engine::FrameDrawer>(*renderer);
    }
    void Draw(const Engine::Overlays* overlays = nullptr) {
        UI::Canvas::UpdateCanvases(glm::vec2(Screen::width(), Screen::height()));
        drawer->Draw(runtime(), overlays);
        SDL_RenderPresent(renderer);
    }
    // The pixel at screen coordinates (origin bottom-left).
    [[nodiscard]] Rgba Pixel(float x, float y) const {
        const int px = static_cast<int>(x);
        const int py = surface->h - 1 - static_cast<int>(y);
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + py * surface->pitch;
        const std::uint8_t* p = row + px * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels that are not black within [x0, x1) x [y0, y1) (screen coordinates).
    [[nodiscard]] int Lit(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(surface->h, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(surface->w, x1); ++x) {
                const Rgba p = Pixel(static_cast<float>(x), static_cast<float>(y));
                count += (p.r + p.g + p.b) > 0 ? 1 : 0;
            }
        }
        return count;
    }
    void SavePicture() const {
        Engine::ImageCodec::Image image{surface->w, surface->h, {}};
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const Rgba p = Pixel(static_cast<float>(x), static_cast<float>(y));
                image.pixels.emplace_back(p.r, p.g, p.b, 255);
            }
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string path =
            ::testing::TempDir() + "frame-" + info->test_suite_name() + "-" + info->name() + ".png";
        if (auto png = Engine::ImageCodec::EncodePNG(image)) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png->data()),
                       static_cast<std::streamsize>(png->size()));
            std::cout << "The frame is kept in " << path << "\n";
        }
    }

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
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Engine::FrameDrawer> drawer;
};

}  // namespace WindowTests
