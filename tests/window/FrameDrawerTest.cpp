// The frame drawer into a software renderer over a surface: no display needed. A failing test
// keeps its picture (the path is printed).
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/Screen.h"
#include "platform/window/FrameDrawer.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Screen;
namespace UI = Engine::UI;

struct Rgba {
    int r, g, b, a;
};

class FrameDrawerTest : public TestHarness::EngineTest {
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
    void Draw() {
        UI::Canvas::UpdateCanvases(glm::vec2(Screen::width(), Screen::height()));
        drawer->Draw(runtime());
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

TEST_F(FrameDrawerTest, AButtonShowsItsColourAndIsGreyedWhileNotInteractable) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* area = Child("Button", *canvas, {200.0f, 80.0f});
    area->gameObject()->AddComponent<UI::Image>()->SetColor(Color(0.2f, 0.6f, 1.0f));
    auto* button = area->gameObject()->AddComponent<UI::Button>();

    Draw();
    ExpectNear(Pixel(270, 480), {51, 153, 255, 255}, "interactable");
    EXPECT_EQ(Lit(0, 0, 540, 960), 200 * 80) << "the button alone, nothing else";

    // Greyed: 0.78 of its colour at half alpha, over the black clear.
    button->SetInteractable(false);
    Draw();
    ExpectNear(Pixel(270, 480), {20, 60, 99, 255}, "not interactable");
}

TEST_F(FrameDrawerTest, TextsDrawInsideTheirRectangleAndAnEmptyOneDrawsNothing) {
    struct Case {
        const char* text;
        bool drawn;
    };
    for (const Case& c : {Case{"Dig here", true}, Case{"<b>Bold</b> and plain", true},
                          Case{"", false}, Case{"<b></b>", false}}) {
        RectTransform* canvas = MakeCanvas();
        RectTransform* label = Child("Label", *canvas, {300.0f, 60.0f});
        auto* text = label->gameObject()->AddComponent<UI::Text>();
        text->SetColor(Color::white());
        text->SetFontSize(28);
        text->SetAlignment(UI::TextAnchor::MiddleCenter);
        text->SetText(c.text);
        Draw();
        const int inside = Lit(120, 450, 420, 510);
        EXPECT_EQ(inside > 50, c.drawn) << c.text << ": " << inside << " pixels";
        EXPECT_EQ(Lit(0, 0, 540, 960), inside) << c.text << ": pixels outside its rectangle";
        runtime().DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(FrameDrawerTest, ALongTextWrapsAtSpacesInsideItsRectangle) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* label = Child("Label", *canvas, {160.0f, 200.0f});
    auto* text = label->gameObject()->AddComponent<UI::Text>();
    text->SetColor(Color::white());
    text->SetFontSize(20);
    text->SetText("The expedition found three <b>old</b> coins by the river");
    Draw();
    // The box spans x 190..350 and y 380..580; lines stack down from its top.
    const int inside = Lit(190, 380, 350, 580);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(Lit(0, 0, 540, 960), inside) << "nothing beyond the box's sides";
    EXPECT_GT(Lit(190, 380, 350, 520), 0) << "more than two lines";
}

TEST_F(FrameDrawerTest, AGroupAtAlphaZeroDrawsNothingOfItsSubtree) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = Child("Panel", *canvas, {400.0f, 400.0f});
    auto* group = panel->gameObject()->AddComponent<UI::CanvasGroup>();
    panel->gameObject()->AddComponent<UI::Image>()->SetColor(Color::red());
    RectTransform* icon = Child("Icon", *panel, {100.0f, 100.0f});
    icon->gameObject()->AddComponent<UI::Image>()->SetColor(Color::green());
    auto* label = Child("Label", *panel, {300.0f, 60.0f})->gameObject()->AddComponent<UI::Text>();
    label->SetText("Hidden");
    label->SetColor(Color::white());

    group->SetAlpha(0.0f);
    Draw();
    EXPECT_EQ(Lit(0, 0, 540, 960), 0);

    // At half alpha the subtree blends over the clear.
    group->SetAlpha(0.5f);
    Draw();
    ExpectNear(Pixel(270, 480), {64, 128, 0, 255}, "icon at half alpha over the panel");
    ExpectNear(Pixel(100, 300), {128, 0, 0, 255}, "panel at half alpha");
}

TEST_F(FrameDrawerTest, AFilledImageShowsItsShareAndAMissingSpriteIsATintedBox) {
    struct Case {
        UI::FillMethod method;
        int origin;
        glm::vec2 shown;   // a point of the 200 x 100 image (from its bottom-left) that is drawn
        glm::vec2 hidden;  // and one that is not
    };
    using enum UI::FillMethod;
    for (const Case& c :
         {Case{Horizontal, 0, {50, 50}, {150, 50}}, Case{Horizontal, 1, {150, 50}, {50, 50}},
          Case{Vertical, 0, {100, 25}, {100, 75}}, Case{Vertical, 1, {100, 75}, {100, 25}},
          Case{Radial360, 0, {60, 20}, {140, 20}}}) {
        RectTransform* canvas = MakeCanvas();
        RectTransform* bar = Child("Bar", *canvas, {200.0f, 100.0f});
        auto* image = bar->gameObject()->AddComponent<UI::Image>();
        image->SetColor(Color::white());
        image->SetType(UI::ImageType::Filled);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(0.5f);
        Draw();
        const glm::vec2 corner(170.0f, 430.0f);
        const std::string what =
            std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(c.origin);
        ExpectNear(Pixel(corner.x + c.shown.x, corner.y + c.shown.y), {255, 255, 255, 255},
                   what + " shown");
        ExpectNear(Pixel(corner.x + c.hidden.x, corner.y + c.hidden.y), {0, 0, 0, 255},
                   what + " hidden");
        const int lit = Lit(0, 0, 540, 960);
        EXPECT_NEAR(lit, 100 * 100, 300) << what << ": half of the image";
        runtime().DestroyImmediate(canvas->gameObject());
    }

    // A sprite that is not there: one error, then a tinted box each frame.
    TestHarness::LogCapture log;
    RectTransform* canvas = MakeCanvas();
    auto* icon = Child("Icon", *canvas, {50.0f, 50.0f})->gameObject()->AddComponent<UI::Image>();
    icon->SetSprite("ui/missing");
    icon->SetColor(Color::blue());
    Draw();
    Draw();
    ExpectNear(Pixel(270, 480), {0, 0, 255, 255}, "missing sprite");
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

TEST_F(FrameDrawerTest, ASpriteIsDrawnTintedFromItsPicture) {
    TestHarness::LogCapture log;
    RectTransform* canvas = MakeCanvas();
    auto* image = Child("Icon", *canvas, {200.0f, 100.0f})->gameObject()->AddComponent<UI::Image>();
    image->SetSprite("ui/half");
    image->SetColor(Color(1.0f, 0.5f, 0.0f));
    Draw();
    ExpectNear(Pixel(190, 480), {255, 128, 0, 255}, "the white half, tinted");
    ExpectNear(Pixel(350, 480), {0, 0, 0, 255}, "the black half");
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.type, Engine::LogType::Error) << line.text;
    }
}

TEST_F(FrameDrawerTest, ARedBoxAppearsWhereTheCameraProjectsIt) {
    auto* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->backgroundColor = Color(0.0f, 0.0f, 1.0f);
    struct Case {
        bool orthographic;
        glm::vec3 at;
    };
    for (const Case& c : {Case{true, {2.0f, 1.5f, 0.0f}}, Case{false, {-1.5f, -2.0f, 0.0f}}}) {
        camera->orthographic = c.orthographic;
        auto* box = GameObject::Create("Box");
        box->transform()->SetPosition(c.at);
        box->AddComponent<Engine::MeshRenderer>()->material =
            Engine::Resources::Load<Engine::Material>("Materials/Red");
        Draw();
        const glm::vec3 screen = camera->WorldToScreenPoint(c.at);
        const Rgba centre = Pixel(screen.x, screen.y);
        EXPECT_GT(centre.r, 120) << c.orthographic;
        EXPECT_LT(centre.g + centre.b, 10) << c.orthographic;
        // Far from it, the camera's background.
        ExpectNear(Pixel(540.0f - screen.x, 960.0f - screen.y), {0, 0, 255, 255}, "background");
        runtime().DestroyImmediate(box);
    }
}

TEST_F(FrameDrawerTest, AnAnchoredButtonFollowsItsCornerAfterAResize) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* area = Child("Close", *canvas, {100.0f, 50.0f});
    area->SetAnchorMin({1.0f, 1.0f});
    area->SetAnchorMax({1.0f, 1.0f});
    area->SetPivot({1.0f, 1.0f});
    area->SetAnchoredPosition({-10.0f, -10.0f});
    area->gameObject()->AddComponent<UI::Image>()->SetColor(Color::green());
    area->gameObject()->AddComponent<UI::Button>();
    Draw();
    ExpectNear(Pixel(540 - 60, 960 - 35), {0, 255, 0, 255}, "at the top-right corner");

    // Twice as wide and high: the canvas scales by two, the button stays in its corner.
    Resize(1080, 1920);
    Draw();
    ExpectNear(Pixel(1080 - 120, 1920 - 70), {0, 255, 0, 255}, "after the resize");
    ExpectNear(Pixel(540 - 60, 960 - 35), {0, 0, 0, 255}, "not where it was");
    EXPECT_EQ(Lit(0, 0, 1080, 1920), 200 * 100);
}

}  // namespace
