// The shipped program's consent pop-up as the frame drawer paints it for a first-run player in
// Europe, on a software renderer at phone sizes: the dimmed backdrop over the loading screen, the
// light panel with dark text, the switches' images and the coloured accept button. A failing test
// keeps its picture (the path is printed).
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
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/world/Screen.h"
#include "platform/vendors/GeolocationBridge.h"
#include "platform/window/FrameDrawer.h"
#include "sdk/services/GDPR/VorlinGDPRPopUp.h"
#include "window/FrameCapture.h"

namespace {

using WindowTests::FrameCapture;
using WindowTests::Rgba;

bool Dark(Rgba p) {
    return p.r + p.g + p.b < 3 * 90;
}
bool Light(Rgba p) {
    return p.r > 225 && p.g > 220 && p.b > 205;
}
// The accent of the main buttons and of a ticked switch: a warm orange.
bool Accent(Rgba p) {
    return p.r > 160 && p.g > 70 && p.g < 125 && p.b < 70;
}

// Screen rectangle, origin bottom-left.
struct Box {
    float x0, y0, x1, y1;
    [[nodiscard]] float cx() const { return (x0 + x1) / 2.0f; }
    [[nodiscard]] float cy() const { return (y0 + y1) / 2.0f; }
};

class ConsentPopUpDrawTest : public TestHarness::GameTest,
                             public ::testing::WithParamInterface<glm::ivec2> {
  protected:
    void TearDown() override {
        if (frame.ready()) {
            // DUNMERE_KEEP_FRAMES set keeps the pictures of passing runs too.
            if (HasFailure() || std::getenv("DUNMERE_KEEP_FRAMES") != nullptr) {
                SavePicture();
            }
            frame.Release();
        }
        GameTest::TearDown();
    }

    // A first run in Europe with the pop-up open, laid out for the screen, and a surface of the
    // screen's size to draw on.
    void OpenOn(glm::ivec2 screen) {
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(true));
        Boot({.screenSize = screen});
        ASSERT_TRUE(StepUntil(
            [this] { return static_cast<bool>(Shown("GDPRPopUp(Clone)/FirstPage")); }, 2.0));
        // The frame after the one that made it: the UI pass has laid it out for this screen.
        Step();
        MakeSurface(screen);
        ASSERT_EQ(Engine::Screen::width(), screen.x);
    }
    void MakeSurface(glm::ivec2 size) { frame.Resize(size.x, size.y); }
    void Draw() { frame.Draw(runtime()); }
    [[nodiscard]] Rgba Pixel(float x, float y) const { return frame.Pixel(x, y); }
    // Pixels within the box whose colour passes the test.
    template <class Test>
    [[nodiscard]] int Count(const Box& box, Test test) const {
        return frame.Count(box.x0, box.y0, box.x1, box.y1, test);
    }
    [[nodiscard]] Box BoxOf(const std::string& path) const {
        const Engine::GameObject* object = FindPath("GDPRPopUp(Clone)/" + path);
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr) {
            return {0, 0, 0, 0};
        }
        Engine::UI::Canvas::ForceUpdateCanvases();
        const auto corners = object->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    }
    void SavePicture(const std::string& suffix = "") const {
        (void)frame.Save(std::string("frame-consent-") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix);
    }

    FrameCapture frame;
};

TEST_P(ConsentPopUpDrawTest, TheFirstPageIsDrawnOverTheDimmedLoadingScreen) {
    const glm::ivec2 screen = GetParam();
    OpenOn(screen);
    Draw();

    // Outside the panel: the loading screen, dimmed.
    const Box panel = BoxOf("FirstPage");
    ASSERT_GT(panel.x0, 4.0f);
    const Rgba corner = Pixel(2, 2);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 25) << "the backdrop dims what lies beneath";
    // The panel: light, with dark text in its title and body.
    const Rgba margin = Pixel(panel.x0 + 6.0f, panel.cy());
    EXPECT_TRUE(Light(margin)) << margin.r << " " << margin.g << " " << margin.b;
    for (const char* text : {"FirstPage/Title", "FirstPage/Body", "FirstPage/AgreeToggle/Label"}) {
        const Box box = BoxOf(text);
        const float area = (box.x1 - box.x0) * (box.y1 - box.y0);
        const int inked = Count(box, Dark);
        EXPECT_GT(inked, area * 0.01f) << text << " shows no dark text";
        EXPECT_GT(Count(box, Light), area * 0.4f) << text << " is not on the light panel";
    }
    // The switches show their ticked image; the accept button is a coloured bar with a light
    // label.
    for (const char* toggle : {"FirstPage/YearOldToggle", "FirstPage/AgreeToggle"}) {
        const Box box = BoxOf(toggle);
        EXPECT_GT(Count(box, Accent), (box.x1 - box.x0) * (box.y1 - box.y0) * 0.4f) << toggle;
    }
    const Box accept = BoxOf("FirstPage/AcceptButton");
    const float acceptArea = (accept.x1 - accept.x0) * (accept.y1 - accept.y0);
    EXPECT_GT(Count(accept, Accent), acceptArea * 0.6f);
    EXPECT_GT(Count(accept, Light), acceptArea * 0.02f) << "the button's label";
    const Rgba button = Pixel(accept.x0 + (accept.x1 - accept.x0) * 0.1f, accept.cy());
    EXPECT_TRUE(Accent(button)) << button.r << " " << button.g << " " << button.b;
}

// Each page on the small screen: the light panel, its dark title and its main button in the
// accent, as the pop-up's states show them.
TEST_P(ConsentPopUpDrawTest, EveryPageIsDrawnAsALightPanelWithItsMainButtonInTheAccent) {
    using STATE = Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp::STATE;
    struct Case {
        STATE state;
        const char* page;
        const char* mainButton;
    };
    OpenOn(GetParam());
    auto* popup = FindPath("GDPRPopUp(Clone)")
                      ->GetComponent<Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp>();
    ASSERT_NE(popup, nullptr);
    for (const Case& c : {Case{STATE::FIRST_OPEN, "FirstPage", "AcceptButton"},
                          Case{STATE::FIRST_OPEN_SURE, "FirstSurePage", "AcceptAllButton"},
                          Case{STATE::CONSENT_CHOICE, "ConsentChoicePage", "ConfirmButton"},
                          Case{STATE::SURE, "SurePage", "MainButton"},
                          Case{STATE::SURE_SURE, "SureSurePage", "MainButton"},
                          Case{STATE::NOTIFICATION, "NotificationPage", "MainButton"}}) {
        SCOPED_TRACE(c.page);
        popup->SwitchPage(c.state);
        Step();
        Draw();
        if (std::getenv("DUNMERE_KEEP_FRAMES") != nullptr) {
            SavePicture(std::string("-") + c.page);
        }
        const Box panel = BoxOf(c.page);
        EXPECT_TRUE(panel.x0 >= 0.0f && panel.y0 >= 0.0f &&
                    panel.x1 <= static_cast<float>(frame.width()) &&
                    panel.y1 <= static_cast<float>(frame.height()))
            << "the panel leaves the screen";
        EXPECT_TRUE(Light(Pixel(panel.x0 + 6.0f, panel.cy())));
        const Box title = BoxOf(std::string(c.page) + "/Title");
        EXPECT_GT(Count(title, Dark), (title.x1 - title.x0) * (title.y1 - title.y0) * 0.01f);
        const Box main = BoxOf(std::string(c.page) + "/" + c.mainButton);
        EXPECT_GT(Count(main, Accent), (main.x1 - main.x0) * (main.y1 - main.y0) * 0.6f);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, ConsentPopUpDrawTest,
                         ::testing::Values(glm::ivec2{432, 768}, glm::ivec2{1080, 1920}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

}  // namespace
