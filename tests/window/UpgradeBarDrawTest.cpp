// The shipped map's upgrade bar as the frame drawer paints it for a new player outside Europe,
// on a software renderer: three coloured buttons along the bottom, each with light labels (its
// name, "Lvl n" and its price), disabled (dimmed) until a mine is found. A failing test keeps
// its picture (the path is printed); DUNMERE_KEEP_FRAMES keeps it for a passing run too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "harness/GameHarness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/vendors/GeolocationBridge.h"
#include "platform/window/FrameDrawer.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

// Screen pixels with y counted up from the bottom; (x0, y0) is the lower left corner and (x1, y1)
// the upper right.
struct Box {
    float x0, y0, x1, y1;
};

class UpgradeBarDrawTest : public TestHarness::GameTest {
  protected:
    // The surface is null if OpenMap stopped before creating it, and then there is nothing to save
    // or free. The picture is written first because it is read from the surface. The rest goes in
    // reverse order of creation: the drawer uses the renderer, and the renderer paints into the
    // surface.
    void TearDown() override {
        if (surface != nullptr) {
            if (HasFailure() || std::getenv("DUNMERE_KEEP_FRAMES") != nullptr) {
                SavePicture();
            }
            drawer.reset();
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
        GameTest::TearDown();
    }

    // Boots the game at the given size, waits up to 10 seconds for the scene with build index 1
    // and paints one frame into memory. The location is set before Boot so that it is in place
    // from the first frame.
    void OpenMap(glm::ivec2 screen) {
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
        Boot({.screenSize = screen});
        ASSERT_TRUE(StepUntil(
            [] { return Engine::SceneManager::GetActiveScene().buildIndex() == 1; }, 10.0));
        Step(10);
        // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which Pixel relies
        // on when it reads p[0] to p[3].
        surface = SDL_CreateRGBSurfaceWithFormat(0, screen.x, screen.y, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        drawer = std::make_unique<Engine::FrameDrawer>(*renderer);
        drawer->Draw(runtime());
        // SDL may hold draw calls back in a batch; presenting carries them out, so the surface has
        // the whole frame before it is read.
        SDL_RenderPresent(renderer);
    }
    // y counts up from the bottom while the surface stores its top row first, so in a 960-high
    // picture y 0 reads row 959. Points outside are moved to the nearest edge pixel. Rows are
    // stepped by pitch, since they may be padded beyond w * 4 bytes.
    [[nodiscard]] Rgba Pixel(int x, int y) const {
        const int px = std::clamp(x, 0, surface->w - 1);
        const int py = surface->h - 1 - std::clamp(y, 0, surface->h - 1);
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + py * surface->pitch;
        const std::uint8_t* p = row + px * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The corners are cut to whole numbers and the upper ones are left out: x from 10.7 to 13.2
    // covers columns 10, 11 and 12. An empty box gives 0.
    template <class Test>
    [[nodiscard]] int Count(const Box& box, Test test) const {
        int count = 0;
        for (int y = static_cast<int>(box.y0); y < static_cast<int>(box.y1); ++y) {
            for (int x = static_cast<int>(box.x0); x < static_cast<int>(box.x1); ++x) {
                count += test(Pixel(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
    // A missing object fails the test and yields an empty box, so the caller can go on without a
    // null pointer. Corners 0 and 2 are opposite ones, lower left and upper right.
    [[nodiscard]] Box BoxOf(const std::string& path) const {
        const Engine::GameObject* object = FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr) {
            return {0, 0, 0, 0};
        }
        // Brings the layout up to date first, so that the corners are current.
        Engine::UI::Canvas::ForceUpdateCanvases();
        const auto corners = object->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    }
    // Rows are added from the bottom up, following Pixel's y. Alpha is written as 255 whatever the
    // surface holds, which keeps the picture opaque. If encoding fails, no file is written and no
    // path printed.
    void SavePicture() const {
        Engine::ImageCodec::Image image{surface->w, surface->h, {}};
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const Rgba p = Pixel(x, y);
                image.pixels.emplace_back(p.r, p.g, p.b, 255);
            }
        }
        const std::string path = ::testing::TempDir() + "frame-upgrade-bar.png";
        if (auto png = Engine::ImageCodec::EncodePNG(image)) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(png->data()),
                       static_cast<std::streamsize>(png->size()));
            std::cout << "The frame is kept in " << path << "\n";
        }
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Engine::FrameDrawer> drawer;
};

TEST_F(UpgradeBarDrawTest, ThreeColouredButtonsWithLightLabelsAlongTheBottom) {
    OpenMap({540, 960});
    const Box bar = BoxOf("Canvas/UpgradeBar");
    EXPECT_LT(bar.y0, 1.0f) << "the bar sits on the screen's bottom edge";
    EXPECT_GT(bar.y1, 120.0f);
    struct Case {
        const char* button;
        // The hues compare channels with each other instead of with fixed colours, so a dimmed
        // button still passes: (120, 90, 40) is amber because 120 > 100 and 90 > 50.
        bool (*hue)(Rgba);
    } cases[] = {
        {"Profit", [](Rgba p) { return p.r > p.g + 10 && p.g > p.b + 10; }},  // amber
        {"Speed", [](Rgba p) { return p.b > p.r + 20 && p.b > p.g; }},        // blue
        {"Worker", [](Rgba p) { return p.g > p.r + 10 && p.g > p.b + 10; }},  // green
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string path = std::string("Canvas/UpgradeBar/") + c.button;
        const Box box = BoxOf(path);
        const float area = (box.x1 - box.x0) * (box.y1 - box.y0);
        ASSERT_GT(area, 100.0f);
        EXPECT_GE(box.y0, bar.y0);
        EXPECT_LE(box.y1, bar.y1);
        // Half the area is enough, which leaves room for the labels and the edges.
        EXPECT_GT(Count(box, c.hue), area * 0.5f) << "the button's colour";
        // Its labels: light on the (dimmed) button.
        for (const char* label : {"Name", "Level", "Price"}) {
            const Box text = BoxOf(path + "/" + label);
            // The sum must exceed 450, a mean of more than 150 per channel, in at least 21 pixels
            // of the label's box.
            EXPECT_GT(Count(text, [](Rgba p) { return p.r + p.g + p.b > 3 * 150; }), 20) << label;
        }
    }
}

}  // namespace
