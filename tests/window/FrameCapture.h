#pragma once
// A frame drawer painting into an SDL surface through SDL's software renderer (no display
// needed), with what the window tests read back: pixels in screen coordinates (origin
// bottom-left) and the frame saved as a PNG, so that a failing check can be looked at.
//
//   FrameCapture frame;
//   frame.Resize(540, 960);
//   frame.Draw(runtime);
//   EXPECT_EQ(frame.Pixel(270, 480).r, 255);
//   frame.Save("frame-camp");                 // its path under the test temporary folder
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "platform/engine/Runtime.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/world/Screen.h"
#include "platform/window/FrameDrawer.h"

namespace WindowTests {

struct Rgba {
    int r, g, b, a;
};

class FrameCapture {
  public:
    FrameCapture() = default;
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;
    ~FrameCapture() { Release(); }

    // A new surface of this size, with a new renderer and drawer on it.
    void Resize(int width, int height) {
        Release();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        drawer_ = std::make_unique<Engine::FrameDrawer>(*renderer_);
    }
    // The drawer again, on these fonts.
    void UseFonts(const Engine::TextCache::Fonts& fonts) {
        drawer_ = std::make_unique<Engine::FrameDrawer>(*renderer_, fonts);
    }
    // The frame as the window would show it, canvases laid out for the screen first.
    void Draw(Engine::Runtime& runtime, const Engine::Overlays* overlays = nullptr) {
        Engine::UI::Canvas::UpdateCanvases(
            glm::vec2(Engine::Screen::width(), Engine::Screen::height()));
        drawer_->Draw(runtime, overlays);
        SDL_RenderPresent(renderer_);
    }

    [[nodiscard]] bool ready() const { return surface_ != nullptr; }
    [[nodiscard]] int width() const { return surface_->w; }
    [[nodiscard]] int height() const { return surface_->h; }

    // The pixel at screen coordinates (origin bottom-left), clamped to the surface.
    [[nodiscard]] Rgba Pixel(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, surface_->w - 1);
        const int py = surface_->h - 1 - std::clamp(static_cast<int>(y), 0, surface_->h - 1);
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + py * surface_->pitch;
        const std::uint8_t* p = row + px * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels within [x0, x1) x [y0, y1) whose colour passes the test.
    template <class Test>
    [[nodiscard]] int Count(float x0, float y0, float x1, float y1, Test test) const {
        int count = 0;
        for (int y = std::max(0, static_cast<int>(y0));
             y < std::min(surface_->h, static_cast<int>(y1)); ++y) {
            for (int x = std::max(0, static_cast<int>(x0));
                 x < std::min(surface_->w, static_cast<int>(x1)); ++x) {
                count += test(Pixel(static_cast<float>(x), static_cast<float>(y))) ? 1 : 0;
            }
        }
        return count;
    }
    // Pixels that are not black within the box.
    [[nodiscard]] int Lit(int x0, int y0, int x1, int y1) const {
        return Count(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                     static_cast<float>(y1), [](Rgba p) { return p.r + p.g + p.b > 0; });
    }

    // Writes the frame as "<name>.png" under the test temporary folder; its path.
    std::string Save(std::string name) const {
        Engine::ImageCodec::Image image{surface_->w, surface_->h, {}};
        // The image's rows go from the bottom up, as the screen's coordinates do.
        for (int y = 0; y < surface_->h; ++y) {
            for (int x = 0; x < surface_->w; ++x) {
                const Rgba p = Pixel(static_cast<float>(x), static_cast<float>(y));
                image.pixels.emplace_back(p.r, p.g, p.b, 255);
            }
        }
        std::replace(name.begin(), name.end(), '/', '-');
        const std::string path = ::testing::TempDir() + name + ".png";
        if (auto png = Engine::ImageCodec::EncodePNG(image)) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png->data()),
                       static_cast<std::streamsize>(png->size()));
            std::cout << "The frame is kept in " << path << "\n";
        }
        return path;
    }
    // Draw, then Save under name when the test has failed so far or DUNMERE_KEEP_FRAMES is set.
    void DrawAndKeep(Engine::Runtime& runtime, const std::string& name,
                     const Engine::Overlays* overlays = nullptr) {
        Draw(runtime, overlays);
        if (::testing::Test::HasFailure() || std::getenv("DUNMERE_KEEP_FRAMES") != nullptr) {
            (void)Save(name);
        }
    }
    // Save, named after the running test.
    std::string SaveForTest(const std::string& prefix) const {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return Save(prefix + info->test_suite_name() + "-" + info->name());
    }

    // Lets go of the surface, the renderer and the drawer.
    void Release() {
        drawer_.reset();
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (surface_ != nullptr) {
            SDL_FreeSurface(surface_);
            surface_ = nullptr;
        }
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Engine::FrameDrawer> drawer_;
};

}  // namespace WindowTests
