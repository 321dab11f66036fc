// The map camera in the window: a held drag in window points pans the first map's camera, the
// wheel zooms it, and in touch mode the mouse is a finger that pans too (SDL's events are made up
// and fed to the window's input translator; no display is needed); and the discovery banner is
// drawn over the map once a flight lands. DUNMERE_KEEP_FRAMES keeps the pictures.
#include <SDL.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "game/GameTools/Managers.h"
#include "game/View/CameraController.h"
#include "harness/GameHarness.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/vendors/GeolocationBridge.h"
#include "platform/window/InputTranslator.h"
#include "window/FrameCapture.h"

namespace {

using Dunmere::CameraController;

constexpr glm::ivec2 kScreen{432, 768};

SDL_Event Button(bool pressed, int x, int y) {
    SDL_Event event{};
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = SDL_BUTTON_LMASK;
    return event;
}

SDL_Event WheelNotches(int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

class CameraWindowInputTest : public TestHarness::GameTest {
  protected:
    void OnFirstMap(bool touchMode) {
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
        Boot({.pointer = touchMode ? TestHarness::Pointer::Touch : TestHarness::Pointer::Mouse,
              .screenSize = kScreen});
        ASSERT_TRUE(StepUntil(
            [] { return Engine::SceneManager::GetActiveScene().buildIndex() == 1; }, 10.0));
        translator.SetSizes(kScreen, kScreen);
        translator.SetTouchMode(touchMode);
        Step();
    }
    // Window points from the top-left, as SDL gives them; over the map, clear of the bar.
    void DragInWindow(glm::ivec2 from, glm::ivec2 to, int frames = 8) {
        translator.Translate(Motion(from.x, from.y));
        translator.Translate(Button(true, from.x, from.y));
        Step();
        for (int i = 1; i <= frames; ++i) {
            const glm::ivec2 at = from + (to - from) * i / frames;
            translator.Translate(Motion(at.x, at.y));
            Step();
        }
        translator.Translate(Button(false, to.x, to.y));
        Step();
    }
    static CameraController& Camera() { return *Dunmere::Find<CameraController>(); }
    static glm::vec3 Eye() { return Camera().cam->transform()->position(); }

    Engine::InputTranslator translator;
};

TEST_F(CameraWindowInputTest, AMouseDragPansTheMapAndTheWheelZoomsIt) {
    OnFirstMap(false);
    const glm::vec3 start = Eye();
    // To the right and down the window: the camera goes left and forward (the map follows).
    DragInWindow({200, 300}, {260, 360});
    Step(60);
    EXPECT_LT(Eye().x, start.x - 1.0f);
    EXPECT_GT(Eye().z, start.z + 1.0f);
    EXPECT_EQ(Eye().y, start.y);

    const float size = Camera().cam->orthographicSize;
    translator.Translate(Motion(216, 300));
    translator.Translate(WheelNotches(1));
    Step();
    EXPECT_FLOAT_EQ(Camera().cam->orthographicSize, size - 5.0f) << "a notch away zooms in";
    translator.Translate(WheelNotches(-2));
    Step();
    EXPECT_FLOAT_EQ(Camera().cam->orthographicSize, size + 5.0f);
}

TEST_F(CameraWindowInputTest, InTouchModeTheMouseIsAFingerThatPans) {
    OnFirstMap(true);
    const glm::vec3 start = Eye();
    DragInWindow({260, 360}, {200, 300});
    Step(60);
    EXPECT_GT(Eye().x, start.x + 1.0f);
    EXPECT_LT(Eye().z, start.z - 1.0f);
}

TEST_F(CameraWindowInputTest, TheDiscoveryBannerIsDrawnOverTheMapWhenTheFlightLands) {
    OnFirstMap(false);
    WindowTests::FrameCapture frame;
    frame.Resize(kScreen.x, kScreen.y);
    Camera().OnNewMineDiscovered({16.0f, 0.0f, 42.0f}, true);
    ASSERT_TRUE(
        StepUntil([this] { return static_cast<bool>(Shown("Canvas/NewResourceMessage")); }, 3.0));
    frame.Draw(runtime());
    if (HasFailure() || std::getenv("DUNMERE_KEEP_FRAMES") != nullptr) {
        (void)frame.Save("frame-map-banner");
    }
    const glm::vec2 banner = ScreenCentreOf(*FindPath("Canvas/NewResourceMessage"));
    const auto yellowText = [&frame, banner] {
        return frame.Count(banner.x - 150, banner.y - 20, banner.x + 150, banner.y + 20,
                           [](WindowTests::Rgba p) { return p.r > 200 && p.g > 170 && p.b < 150; });
    };
    const int shown = yellowText();
    // About 2.5 s after it showed, the banner's clip hides it.
    ASSERT_TRUE(
        StepUntil([this] { return !static_cast<bool>(Shown("Canvas/NewResourceMessage")); }, 3.0));
    frame.Draw(runtime());
    EXPECT_GT(shown, yellowText() + 40) << "the banner's yellow text";
    frame.Release();
}

}  // namespace
