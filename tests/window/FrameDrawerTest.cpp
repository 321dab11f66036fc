// The frame drawer: cameras, renderers, canvases and their widgets, drawn without a display.
#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Resources.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/UISystem.h"
#include "platform/engine/world/Camera.h"
#include "platform/window/InputTranslator.h"
#include "platform/window/TextCache.h"
#include "window/FrameFixture.h"

namespace {

using namespace WindowTests;

// Builds small scenes in code, draws them into a memory surface and compares single pixels and
// counts of lit pixels with values worked out beforehand. A test sets up a canvas or a camera,
// hangs widgets or meshes on it, calls Draw and then reads the surface through Pixel and Lit, so a
// change to the scene shows only after another Draw. Coordinates start at the bottom-left, and a
// centred child of the 540 x 960 canvas has its middle at (270, 480). Loops destroy their objects
// after each case, because whatever stays in the scene is drawn again with the next one.
class FrameDrawerTest : public FrameFixture {};

TEST_F(FrameDrawerTest, AButtonShowsItsColourDarkerWhilePressedAndGreyedWhileNotInteractable) {
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    RectTransform* canvas = MakeCanvas();
    RectTransform* area = Child("Button", *canvas, {200.0f, 80.0f});
    area->gameObject()->AddComponent<UI::Image>()->SetColor(Color(0.2f, 0.6f, 1.0f));
    auto* button = area->gameObject()->AddComponent<UI::Button>();

    Draw();
    ExpectNear(Pixel(270, 480), {51, 153, 255, 255}, "interactable");
    // The centred area covers x 170..370 and y 440..520. Its edges fall on whole pixels, so the
    // count can be exact: 16000.
    EXPECT_EQ(Lit(0, 0, 540, 960), 200 * 80) << "the button alone, nothing else";

    // Held down on it: darker; released: its own colour again.
    const glm::vec2 screen(540.0f, 960.0f);
    // The pointer stays at one point for both frames and only the press and release flags change.
    // The pressed tint is about 0.7 of the colour: 51, 153 and 255 become 36, 107 and 179.
    UI::ProcessFrame(screen, {{270.0f, 480.0f}, true, false, false});
    Draw();
    ExpectNear(Pixel(270, 480), {36, 107, 179, 255}, "pressed");
    UI::ProcessFrame(screen, {{270.0f, 480.0f}, false, true, false});
    Draw();
    ExpectNear(Pixel(270, 480), {51, 153, 255, 255}, "released");

    // Greyed: 0.78 of its colour at half alpha, over the black clear.
    button->SetInteractable(false);
    Draw();
    // For the green channel, 153 * 0.78 * 0.5 is 59.7, hence 60. The black clear adds nothing to
    // the blend, so the other half of the alpha simply darkens.
    ExpectNear(Pixel(270, 480), {20, 60, 99, 255}, "not interactable");
}

TEST_F(FrameDrawerTest, TextsDrawInsideTheirRectangleAndAnEmptyOneDrawsNothing) {
    struct Case {
        const char* text;
        bool drawn;
    };
    // Tags are markup and not letters: an empty pair of bold tags has to draw as little as the
    // empty string, while tags around a word must leave the word and the plain text after it
    // visible.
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
        // The centred 300 x 60 label covers x 120..420 and y 450..510. When the count over the
        // whole surface equals this one, no glyph has spilled over an edge.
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
    // This count leaves out the top 60 pixels of the box, which is room for two lines of up to 30
    // pixels each. At font size 20, anything lit below that belongs to a third line or a later
    // one.
    EXPECT_GT(Lit(190, 380, 350, 520), 0) << "more than two lines";
}

TEST_F(FrameDrawerTest, AGroupAtAlphaZeroDrawsNothingOfItsSubtree) {
    RectTransform* canvas = MakeCanvas();
    // The panel covers x 70..470 and y 280..680, the icon x 220..320 and y 430..530. So (270, 480)
    // lies on both, and (100, 300) on the panel alone, clear of the label's rectangle too.
    RectTransform* panel = Child("Panel", *canvas, {400.0f, 400.0f});
    auto* group = panel->gameObject()->AddComponent<UI::CanvasGroup>();
    panel->gameObject()->AddComponent<UI::Image>()->SetColor(Color::red());
    RectTransform* icon = Child("Icon", *panel, {100.0f, 100.0f});
    icon->gameObject()->AddComponent<UI::Image>()->SetColor(Color::green());
    auto* label = Child("Label", *panel, {300.0f, 60.0f})->gameObject()->AddComponent<UI::Text>();
    label->SetText("Hidden");
    label->SetColor(Color::white());

    // The group sits on the same object as the red image, with the icon and the label as children.
    // A black surface therefore means that its alpha reaches its own object's image, a child image
    // and a child text.
    group->SetAlpha(0.0f);
    Draw();
    EXPECT_EQ(Lit(0, 0, 540, 960), 0);

    // At half alpha the subtree blends over the clear.
    group->SetAlpha(0.5f);
    Draw();
    // Each widget is blended by itself: the panel leaves red 128 on black, then the icon at half
    // alpha halves that to 64 and adds green 128. Flattening the group first and fading the result
    // would give (0, 128, 0) here.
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
    // Origin 0 fills from the left or the bottom, origin 1 from the right or the top. The radial
    // case shows its lower-left point and hides the lower-right one. The probe points keep away
    // from the middle, where the cut runs.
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
        // Half of the 200 x 100 image is 10000 pixels; the margin of 300 allows for pixels along
        // the cut. The two probe points alone would not notice a fill that covers too much or too
        // little elsewhere.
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
    // Capturing starts before the sprite is named, so a loading error is caught whether it comes
    // when the sprite is set or when it is drawn.
    TestHarness::LogCapture log;
    RectTransform* canvas = MakeCanvas();
    auto* image = Child("Icon", *canvas, {200.0f, 100.0f})->gameObject()->AddComponent<UI::Image>();
    image->SetSprite("ui/half");
    image->SetColor(Color(1.0f, 0.5f, 0.0f));
    Draw();
    // The image spans x 170..370, so 190 is in its left half and 350 in its right. The tint
    // multiplies the picture: white becomes (255, 128, 0), while black stays black under any tint.
    ExpectNear(Pixel(190, 480), {255, 128, 0, 255}, "the white half, tinted");
    ExpectNear(Pixel(350, 480), {0, 0, 0, 255}, "the black half");
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.type, Engine::LogType::Error) << line.text;
    }
}

TEST_F(FrameDrawerTest, SlicedImagesKeepTheirBorderAndTiledOnesRepeatTheSprite) {
    // A 30 x 30 frame with 10-pixel red corners, white elsewhere; a 20 x 10 tile, white then
    // black.
    const auto write = [this](const std::string& path, int w, int h, auto colourAt) {
        Engine::ImageCodec::Image picture{w, h, {}};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                picture.pixels.push_back(colourAt(x, y));
            }
        }
        const auto png = Engine::ImageCodec::EncodePNG(picture);
        // A sprite is named without folder or extension, so the picture for "ui/frame" has to be
        // stored as "Resources/ui/frame.png".
        assets.Write("Resources/" + path + ".png", std::string(png->begin(), png->end()));
    };
    // This picture and the tile below look the same upside down, so the expected colours do not
    // depend on the order in which rows are stored.
    write("ui/frame", 30, 30, [](int x, int y) {
        const bool corner = (x < 10 || x >= 20) && (y < 10 || y >= 20);
        return corner ? Engine::Color32(255, 0, 0, 255) : Engine::Color32(255, 255, 255, 255);
    });
    // The border comes from a file beside the picture that shares its name. Ten pixels on each
    // side match the red corners exactly, so slicing keeps those corners at their own size.
    assets.Write("Resources/ui/frame.sprite.json", R"({"border": [10, 10, 10, 10]})");
    write("ui/tile", 20, 10, [](int x, int) {
        return x < 10 ? Engine::Color32(255, 255, 255, 255) : Engine::Color32(0, 0, 0, 255);
    });

    // The 200 x 100 image spans x 170..370 and y 430..530.
    struct Case {
        const char* sprite;
        UI::ImageType type;
        std::vector<std::pair<glm::vec2, Rgba>> pixels;  // offsets from its bottom-left
    };
    const Rgba red{255, 0, 0, 255};
    const Rgba white{255, 255, 255, 255};
    const Rgba black{0, 0, 0, 255};
    // Offset (15, 15) tells the two frame cases apart. Sliced, the corner stays 10 x 10 and the
    // point is white; Simple stretches 30 x 30 to 200 x 100, the corner grows to about 67 x 33 and
    // the point is red. For the tile, take the x offset modulo 20: 25 gives 5, white, and 195
    // gives 15, black.
    for (const Case& c : {
             Case{"ui/frame",
                  UI::ImageType::Sliced,
                  {{{5, 5}, red},
                   {{15, 15}, white},
                   {{5, 50}, white},
                   {{195, 95}, red},
                   {{185, 85}, white},
                   {{100, 50}, white}}},
             Case{"ui/frame", UI::ImageType::Simple, {{{15, 15}, red}, {{185, 85}, red}}},
             Case{"ui/tile",
                  UI::ImageType::Tiled,
                  {{{5, 5}, white},
                   {{15, 5}, black},
                   {{25, 95}, white},
                   {{185, 50}, white},
                   {{195, 50}, black}}},
         }) {
        RectTransform* canvas = MakeCanvas();
        auto* image =
            Child("Image", *canvas, {200.0f, 100.0f})->gameObject()->AddComponent<UI::Image>();
        image->SetSprite(c.sprite);
        image->SetType(c.type);
        Draw();
        for (const auto& [offset, colour] : c.pixels) {
            ExpectNear(Pixel(170.0f + offset.x, 430.0f + offset.y), colour,
                       std::string(c.sprite) + " at " + std::to_string(int(offset.x)) + "," +
                           std::to_string(int(offset.y)));
        }
        runtime().DestroyImmediate(canvas->gameObject());
    }

    // A border file that is not right is one error; the image is then a tinted box.
    TestHarness::LogCapture log;
    // The picture is black and the tint below green, so the two outcomes cannot be confused: a
    // drawn sprite would stay black, and only the substitute box is green.
    write("ui/bad", 4, 4, [](int, int) { return Engine::Color32(0, 0, 0, 255); });
    assets.Write("Resources/ui/bad.sprite.json", R"({"border": [1, 2]})");
    RectTransform* canvas = MakeCanvas();
    auto* image = Child("Bad", *canvas, {50.0f, 50.0f})->gameObject()->AddComponent<UI::Image>();
    image->SetSprite("ui/bad");
    image->SetType(UI::ImageType::Sliced);
    image->SetColor(Color::green());
    Draw();
    Draw();
    ExpectNear(Pixel(270, 480), {0, 255, 0, 255}, "a tinted box");
    // This one is an assertion because the next check reads the last log line, which must exist.
    ASSERT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_NE(log.lines().back().text.find("bad.sprite.json: /border: expected four numbers"),
              std::string::npos)
        << log.lines().back().text;
}

TEST_F(FrameDrawerTest, WithoutItsFontATextIsABoxAndOneError) {
    TestHarness::LogCapture log;
    // Neither font file is written to the assets folder. UseFonts replaces the drawer, so it has
    // to come before the first Draw, and after the capture starts so that an error on opening the
    // fonts is counted.
    frame.UseFonts(Engine::TextCache::Fonts{(assets.path() / "none.ttf").string(),
                                            (assets.path() / "none-bold.ttf").string()});
    RectTransform* canvas = MakeCanvas();
    auto* text = Child("Label", *canvas, {300.0f, 60.0f})->gameObject()->AddComponent<UI::Text>();
    text->SetColor(Color::white());
    text->SetFontSize(28);
    text->SetAlignment(UI::TextAnchor::MiddleCenter);
    text->SetText("Dig here");
    Draw();
    Draw();
    ExpectNear(Pixel(270, 480), {255, 255, 255, 255}, "a box where the text would be");
    const int lit = Lit(0, 0, 540, 960);
    EXPECT_GT(lit, 1000);
    EXPECT_EQ(Lit(120, 450, 420, 510), lit) << "inside the label's rectangle";
    ASSERT_EQ(log.Count(Engine::LogType::Error), 1u);
    // The bold path ends in "none-bold.ttf", which does not contain "none.ttf", so this match can
    // only come from the regular font's path.
    EXPECT_NE(log.lines().back().text.find("none.ttf"), std::string::npos);
}

TEST_F(FrameDrawerTest, HiDpiDoublesPixelPositionsAndAClickAtTheSameWindowPointHits) {
    // A 540 x 960 window over a drawable twice as large.
    Resize(1080, 1920);
    Engine::InputTranslator translator;
    // Mouse events arrive in window points and the interface is laid out in pixels, so the
    // translator needs both sizes to find the factor, here 2.
    translator.SetSizes({540, 960}, {1080, 1920});
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    RectTransform* area = Child("Dig", *MakeCanvas(), {100.0f, 50.0f});
    // With both anchors and the pivot at the bottom-left corner, the anchored position is simply
    // the button's lower-left corner in canvas units.
    area->SetAnchorMin({0.0f, 0.0f});
    area->SetAnchorMax({0.0f, 0.0f});
    area->SetPivot({0.0f, 0.0f});
    area->SetAnchoredPosition({40.0f, 60.0f});
    area->gameObject()->AddComponent<UI::Image>()->SetColor(Color::green());
    int clicks = 0;
    area->gameObject()->AddComponent<UI::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    Draw();
    // Canvas units 40..140 x 60..110 are pixels 80..280 x 120..220.
    EXPECT_EQ(Lit(0, 0, 1080, 1920), 200 * 100);
    EXPECT_EQ(Lit(80, 120, 280, 220), 200 * 100);

    // Its middle is at window point (90, 960 - 85).
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 90;
    press.button.y = 875;
    // The release copies the press, so both carry the same position and button and together make a
    // click.
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    // SDL counts y down from the top of the window. Point (90, 875) is 85 above the bottom, and
    // doubled it becomes pixel (180, 170), the middle of the drawn button.
    translator.Translate(press);
    translator.Translate(release);
    Step(2);
    EXPECT_EQ(clicks, 1);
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
    // Both positions are off the centre of the view, in opposite quadrants. That is what lets the
    // point mirrored through the screen's middle serve as the background sample below.
    for (const Case& c : {Case{true, {2.0f, 1.5f, 0.0f}}, Case{false, {-1.5f, -2.0f, 0.0f}}}) {
        camera->orthographic = c.orthographic;
        auto* box = GameObject::Create("Box");
        box->transform()->SetPosition(c.at);
        box->AddComponent<Engine::MeshRenderer>()->material =
            Engine::Resources::Load<Engine::Material>("Materials/Red");
        Draw();
        const glm::vec3 screen = camera->WorldToScreenPoint(c.at);
        const Rgba centre = Pixel(screen.x, screen.y);
        // The red is only bounded from below because shading darkens a face. Green and blue
        // together must stay near zero, which rules out the blue background showing through.
        EXPECT_GT(centre.r, 120) << c.orthographic;
        EXPECT_LT(centre.g + centre.b, 10) << c.orthographic;
        // Far from it, the camera's background.
        ExpectNear(Pixel(540.0f - screen.x, 960.0f - screen.y), {0, 0, 255, 255}, "background");
        runtime().DestroyImmediate(box);
    }
}

TEST_F(FrameDrawerTest, AMaterialsTextureIsDrawnOnItsMeshAndAMissingOneLeavesItsColour) {
    assets.Write("Resources/Materials/Half.json",
                 R"({"type": "Material", "fields": {"mainTexture": "ui/half"}})");
    assets.Write(
        "Resources/Materials/Lost.json",
        R"({"type": "Material", "fields": {"color": [0, 1, 0], "mainTexture": "ui/none"}})");
    auto* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    TestHarness::LogCapture log;
    struct Case {
        Engine::PrimitiveType mesh;
        const char* material;
        Rgba left, right;  // a quarter of the way in from each side
    };
    using enum Engine::PrimitiveType;
    // The faces seen here are shaded to about 0.7, so full white or green, 255, reads as 179. The
    // black half stays 0. The lost texture leaves the material's green evenly on both sides.
    for (const Case& c : {Case{Quad, "Materials/Half", {179, 179, 179, 255}, {0, 0, 0, 255}},
                          Case{Box, "Materials/Half", {179, 179, 179, 255}, {0, 0, 0, 255}},
                          Case{Quad, "Materials/Lost", {0, 179, 0, 255}, {0, 179, 0, 255}}}) {
        auto* shape = GameObject::Create("Shape");
        shape->transform()->SetLocalScale({4.0f, 4.0f, 4.0f});
        auto* renderer = shape->AddComponent<Engine::MeshRenderer>();
        renderer->mesh = c.mesh;
        renderer->material = Engine::Resources::Load<Engine::Material>(c.material);
        Draw();
        // At scale 4 the shape spans x -2..2, so -1 and 1 are a quarter of the way in from each
        // side. The depth of -2 is the box's front face; under an orthographic camera depth does
        // not move the screen point, so the same samples serve the flat quad.
        const glm::vec3 leftEdge = camera->WorldToScreenPoint({-1.0f, 0.0f, -2.0f});
        const glm::vec3 rightEdge = camera->WorldToScreenPoint({1.0f, 0.0f, -2.0f});
        const std::string what = c.material + std::string(" ") + std::to_string(int(c.mesh));
        ExpectNear(Pixel(leftEdge.x, leftEdge.y), c.left, what + " left");
        ExpectNear(Pixel(rightEdge.x, rightEdge.y), c.right, what + " right");
        runtime().DestroyImmediate(shape);
    }
    // The count covers all three cases, so it also shows that the two using the existing texture
    // logged no error.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u) << "the missing texture, once";
}

TEST_F(FrameDrawerTest, AnAnchoredButtonFollowsItsCornerAfterAResize) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* area = Child("Close", *canvas, {100.0f, 50.0f});
    // Anchors and pivot share the top-right corner, so the offset of -10 is a margin from the
    // edges: the button covers x 430..530 and y 900..950, with its middle at (480, 925).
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
    // At scale 2 the margin is 20 pixels and the button covers x 860..1060 and y 1800..1900, so
    // its middle is (960, 1850).
    ExpectNear(Pixel(1080 - 120, 1920 - 70), {0, 255, 0, 255}, "after the resize");
    ExpectNear(Pixel(540 - 60, 960 - 35), {0, 0, 0, 255}, "not where it was");
    // The total equals one button of doubled size, so nothing from the earlier layout is left on
    // the new surface.
    EXPECT_EQ(Lit(0, 0, 1080, 1920), 200 * 100);
}

}  // namespace
