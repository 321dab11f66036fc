// The excavations on the shipped first map as a player outside Europe sees them: a digging site's
// timer box with its countdown and bar over the site, the coin result's panel, and the rate-us
// pop-up's stand-in over everything, answered by a tap on its buttons. A failing test keeps its
// pictures (the paths are printed); DUNMERE_KEEP_FRAMES keeps those of passing runs too.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/Excavation/ExcavationScript.h"
#include "game/GameTools/Managers.h"
#include "game/World/RessourcesManager.h"
#include "harness/GameHarness.h"
#include "platform/engine/Scene.h"
#include "platform/engine/world/Camera.h"
#include "platform/vendors/GeolocationBridge.h"
#include "platform/vendors/RateUsPopUp.h"
#include "platform/window/AdOverlays.h"
#include "platform/window/Overlay.h"
#include "platform/window/RateUsOverlay.h"
#include "sdk/environment/Rating/RatingPopUp.h"
#include "window/FrameCapture.h"
#include "window/GameFrameTest.h"

namespace {

using WindowTests::Rgba;

constexpr glm::ivec2 kScreen{432, 768};

bool BarGreen(Rgba p) {
    return p.g > 170 && p.r < 150 && p.b < 120;
}
bool White(Rgba p) {
    return p.r > 220 && p.g > 220 && p.b > 220;
}

class ExcavationDrawTest : public WindowTests::GameFrameTest {
  protected:
    void OnFirstMapWithASite() {
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
        Boot({.screenSize = kScreen});
        WaitForFirstMap();
        Step(2);
        auto* ressources = Dunmere::Find<Dunmere::RessourcesManager>();
        for (int i = 0; i < 2; ++i) {  // a mine, then the first site
            ressources->OnStartExploration();
            ressources->OnEndExploration();
            ressources->NewRessourceEnabled.Emit();
        }
        site = ressources->_enabledExcavations.at(0).get();
    }
    void DrawAndKeep(const std::string& name, const Engine::Overlays* overlays = nullptr) {
        frame.Resize(kScreen.x, kScreen.y);
        frame.DrawAndKeep(runtime(), "frame-excavation-" + name, overlays);
    }

    Dunmere::ExcavationScript* site = nullptr;
};

TEST_F(ExcavationDrawTest, ADiggingSiteShowsItsCountdownAndBarAndItsLootOpensAPanel) {
    OnFirstMapWithASite();
    ASSERT_TRUE(TapWorld(site->transform()->position() + glm::vec3(0.0f, 2.5f, 0.0f)));
    ASSERT_EQ(site->state(), Dunmere::ExcavationScript::State::Searching);
    StepSeconds(5.0);  // half of a first dig
    DrawAndKeep("digging");
    EXPECT_EQ(TextOf("Site1/TimerCanvas/Timer/Time"), "00:05");

    // The box sits over the site, the bar is green on its left half only, the time in white.
    const glm::vec3 at = Engine::Camera::main()->WorldToScreenPoint(site->transform()->position());
    const glm::vec2 box = ScreenCentreOf(*FindPath("Site1/TimerCanvas/Timer"));
    EXPECT_NEAR(box.x, at.x, 2.0f);
    EXPECT_GT(box.y, at.y + 20.0f);
    const glm::vec2 bar = ScreenCentreOf(*FindPath("Site1/TimerCanvas/Timer/Fill"));
    EXPECT_GT(frame.Count(bar.x - 35, bar.y - 2, bar.x - 5, bar.y + 2, BarGreen), 60);
    EXPECT_EQ(frame.Count(bar.x + 5, bar.y - 2, bar.x + 35, bar.y + 2, BarGreen), 0);
    const glm::vec2 time = ScreenCentreOf(*FindPath("Site1/TimerCanvas/Timer/Time"));
    EXPECT_GT(frame.Count(time.x - 40, time.y - 10, time.x + 40, time.y + 10, White), 20);

    // The loot ready: a tap opens the coin panel over the map, and its button collects.
    StepSeconds(5.5);
    ASSERT_TRUE(site->canLoot());
    EXPECT_FALSE(Shown("Site1/TimerCanvas/Timer"));
    ASSERT_TRUE(Shown("Canvas/DiscoverButton/Button"));
    ASSERT_TRUE(Click("Canvas/DiscoverButton/Button"));
    ASSERT_TRUE(Shown("Canvas/ExcavationPanels/MoneyPanel"));
    DrawAndKeep("coins");
    const glm::vec2 collect =
        ScreenCentreOf(*FindPath("Canvas/ExcavationPanels/MoneyPanel/Box/Collect"));
    const Rgba face = frame.Pixel(collect.x - 50, collect.y);
    EXPECT_GT(face.g, face.r + 30) << "the green Collect button";
    const std::string before = TextOf("Canvas/Coins");
    ASSERT_TRUE(Click("Canvas/ExcavationPanels/MoneyPanel/Box/Collect"));
    Step();
    EXPECT_FALSE(Shown("Canvas/ExcavationPanels/MoneyPanel"));
    EXPECT_NE(TextOf("Canvas/Coins"), before);
}

TEST_F(ExcavationDrawTest, TheRateUsStandInShowsOverTheMapAndATapOnLaterAnswersIt) {
    OnFirstMapWithASite();
    std::optional<Vorlin::Services::Rating::MESSAGE_STATE> answer;
    Vorlin::Services::Rating::RatingPopUp::ShowRatePopUp("Enjoying Dunmere?", "Rate it!", "Test")
        .Done([&](Vorlin::Services::Rating::MESSAGE_STATE state) { answer = state; });
    Engine::Overlays overlays;
    Engine::AddSimulatorOverlays(overlays);
    DrawAndKeep("rate-us", &overlays);

    const glm::vec2 size(kScreen);
    const Engine::Rect rate = Engine::RateUsOverlay::ButtonArea(Platform::RateUsButton::Rate, size);
    const Rgba face = frame.Pixel(rate.x + 6.0f, rate.y + rate.height / 2.0f);
    EXPECT_GT(face.g, face.r + 40) << "the green Rate app button";
    EXPECT_TRUE(overlays.AnyModal());

    const Engine::Rect later =
        Engine::RateUsOverlay::ButtonArea(Platform::RateUsButton::Later, size);
    const glm::vec2 centre(later.x + later.width / 2.0f, later.y + later.height / 2.0f);
    EXPECT_EQ(
        overlays.Pointer(Engine::Overlays::MousePointer, Engine::PointerPhase::Down, centre, size),
        Engine::PointerRoute::Overlay);
    overlays.Pointer(Engine::Overlays::MousePointer, Engine::PointerPhase::Up, centre, size);
    EXPECT_EQ(answer, Vorlin::Services::Rating::MESSAGE_STATE::REMIND);
    EXPECT_FALSE(overlays.AnyModal());
}

}  // namespace
