/*
 * Builds SDL events by hand, without a window, passes them to an InputTranslator and checks what
 * Input, Screen and the runtime then report. Mouse, touch and key input is read through Input
 * after a Step, which advances the frame. Quit, focus, pause and size changes show as soon as
 * Translate returns, so their tests check them without stepping. Positions enter with y running
 * down, as SDL gives them, and are expected back with y running up in drawable pixels.
 */
#include <SDL.h>

#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/world/Screen.h"
#include "platform/window/InputTranslator.h"

namespace {

using Engine::Input;
using Engine::InputTranslator;
using Engine::KeyCode;
using Engine::Screen;
using Engine::TouchPhase;

// Coordinates are window points from the top left. A `which` of SDL_TOUCH_MOUSEID marks the event
// as the mouse copy SDL makes of a finger; the default 0 stands for a real mouse.
SDL_Event MouseButton(bool pressed, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Only the absolute position is filled in. xrel and yrel stay zero, so any movement the tests see
// has to come from the difference between positions.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as points, with y running
// down.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Only the keycode is set, not the scancode, so these events can be told apart by `sym` alone.
SDL_Event Key(bool pressed, SDL_Keycode sym, bool repeat = false) {
    SDL_Event event{};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// For SDL_WINDOWEVENT_SIZE_CHANGED, data1 and data2 are the new width and height; the other events
// used here leave them at zero.
SDL_Event WindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// A 540 × 960 window whose translator drives the fixture's runtime.
class InputTranslatorTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because the handlers below take a reference to the runtime,
        // which has to stay alive for as long as events are fed.
        EngineTest::SetUp();
        Engine::Runtime& run = runtime();
        translator_ = InputTranslator(InputTranslator::Handlers{
            .quit = [&run] { run.RequestQuit(); },
            .focus = [&run](bool focused) { run.SetFocus(focused); },
            .pause = [&run](bool paused) { run.SetPause(paused); },
        });
        // Window and drawable sizes are equal, so one window point is one pixel until a test sets
        // another ratio.
        translator_.SetSizes({540, 960}, {540, 960});
    }

    // Translates the events in order without stepping, so everything in one call arrives before
    // the same next frame.
    void Feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events) {
            translator_.Translate(event);
        }
    }

    InputTranslator translator_;
};

TEST_F(InputTranslatorTest, AClickIsOneTapAtTheFlippedPoint) {
    // Press and release arrive before a single Step. The press must show in the first frame and
    // the release in the second, or a quick click would be lost. The height flips y: 960 - 160 =
    // 800.
    Feed({MouseMotion(100, 160), MouseButton(true, 100, 160), MouseButton(false, 100, 160)});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 800, 0)) << "y runs up from the bottom";
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "one tap, not two";
    EXPECT_EQ(Input::touchCount(), 0) << "mouse mode makes no touches";
}

TEST_F(InputTranslatorTest, AHeldDragMovesTheMouseAndTheWheelScrolls) {
    Feed({MouseButton(true, 10, 10)});
    Step();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // Both motions fall in one frame: the last position wins, with y = 960 - 40 = 920, while the
    // axis covers the whole way from the press, 60 - 10 = 50.
    Feed({MouseMotion(30, 10), MouseMotion(60, 40), wheel});
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(60, 920, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 50.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 2));
}

TEST_F(InputTranslatorTest, FingersGoThroughTouchPhasesInDrawablePixels) {
    // Half of 540 is x = 270, and a quarter down from the top is y = 960 - 240 = 720.
    Feed({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f)});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 720));
    Feed({Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f)});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 480));
    Feed({Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTranslatorTest, TouchMadeMouseEventsAreNeverASecondInput) {
    // Both passes share one translator and runtime, so each has to end with no touch or button
    // left over for the next.
    for (const bool touchMode : {false, true}) {
        SCOPED_TRACE(touchMode ? "touch mode" : "mouse mode");
        translator_.SetTouchMode(touchMode);
        // Taken anew in each pass, since the finger of the first pass may have moved the pointer.
        const glm::vec3 pointer = Input::mousePosition();
        Feed(
            {MouseMotion(50, 50, SDL_TOUCH_MOUSEID), MouseButton(true, 50, 50, SDL_TOUCH_MOUSEID)});
        Step();
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_EQ(Input::mousePosition(), pointer);
        // The finger itself is the one input; its mouse copy adds nothing.
        Feed({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), MouseButton(true, 54, 96, SDL_TOUCH_MOUSEID),
              Finger(SDL_FINGERUP, 1, 0.1f, 0.1f), MouseButton(false, 54, 96, SDL_TOUCH_MOUSEID)});
        Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        Step();
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        // The finger drives mouse button 0 as well, even though its mouse copy is dropped.
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        Step();
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_FALSE(Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0));
    }
}

TEST_F(InputTranslatorTest, InTouchModeTheMouseIsFingerZero) {
    translator_.SetTouchMode(true);
    // The motion comes with no button held and so starts no touch; the touch begins where the
    // press lands, at y = 960 - 60 = 900.
    Feed({MouseMotion(5, 5), MouseButton(true, 20, 60)});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 900));
    Feed({MouseMotion(40, 60)});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Feed({MouseButton(false, 40, 60)});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(40, 900));
}

TEST_F(InputTranslatorTest, KeysMapAndAutoRepeatIsNoNewPress) {
    Feed({Key(true, SDLK_a)});
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    // Repeats keep the key held but must not report it as newly pressed.
    Feed({Key(true, SDLK_a, true), Key(true, SDLK_a, true)});
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Feed({Key(false, SDLK_a)});
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));

    // The last pair covers a key without a mapping, which gives KeyCode::None.
    const std::vector<std::pair<SDL_Keycode, KeyCode>> keys{{SDLK_SPACE, KeyCode::Space},
                                                            {SDLK_RETURN, KeyCode::Return},
                                                            {SDLK_BACKSPACE, KeyCode::Backspace},
                                                            {SDLK_TAB, KeyCode::Tab},
                                                            {SDLK_UP, KeyCode::UpArrow},
                                                            {SDLK_DOWN, KeyCode::DownArrow},
                                                            {SDLK_LEFT, KeyCode::LeftArrow},
                                                            {SDLK_RIGHT, KeyCode::RightArrow},
                                                            {SDLK_z, KeyCode::Z},
                                                            {SDLK_0, KeyCode::Alpha0},
                                                            {SDLK_9, KeyCode::Alpha9},
                                                            {SDLK_F13, KeyCode::None}};
    for (const auto& [sym, key] : keys) {
        EXPECT_EQ(InputTranslator::MapKey(sym), key) << SDL_GetKeyName(sym);
    }
    EXPECT_FALSE(runtime().quitRequested());
}

TEST_F(InputTranslatorTest, EscapeTheCloseButtonAndQuitAskToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& ask :
         {Key(true, SDLK_ESCAPE), WindowEvent(SDL_WINDOWEVENT_CLOSE), quit}) {
        int asked = 0;
        InputTranslator::Handlers handlers;
        handlers.quit = [&asked] { ++asked; };
        // A new translator for each event, so that quitAsked set by one cannot make the next pass.
        InputTranslator translator(std::move(handlers));
        // Neither releasing Escape nor pressing another key asks to quit; only the Escape press
        // does.
        translator.Translate(Key(false, SDLK_ESCAPE));
        translator.Translate(Key(true, SDLK_SPACE));
        EXPECT_FALSE(translator.quitAsked());
        translator.Translate(ask);
        EXPECT_TRUE(translator.quitAsked()) << ask.type;
        EXPECT_EQ(asked, 1) << ask.type;
    }
    // The same key through the fixture's translator, to show that the request reaches the runtime.
    Feed({Key(true, SDLK_ESCAPE)});
    EXPECT_TRUE(runtime().quitRequested());
}

TEST_F(InputTranslatorTest, MinimisingPausesAndRestoringResumes) {
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(runtime().focused());
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(runtime().focused());

    // Minimising alone must both pause and take the focus, with no separate focus event; restoring
    // undoes both.
    Feed({WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_TRUE(translator_.minimised());
    EXPECT_TRUE(runtime().paused());
    EXPECT_FALSE(runtime().focused());
    Feed({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(translator_.minimised());
    EXPECT_FALSE(runtime().paused());
    EXPECT_TRUE(runtime().focused());
}

TEST_F(InputTranslatorTest, ResizesSetTheScreenButAZeroSizeIsIgnored) {
    // A size of zero must leave the last good size in place.
    Feed({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0)});
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    Feed({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800)});
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 800);
    // The window's top left maps to the top of the screen, so y = 800 shows that the flip uses the
    // new height.
    EXPECT_EQ(translator_.ToScreen(0, 0), glm::vec2(0, 800));
}

TEST_F(InputTranslatorTest, HiDpiScalesWindowPointsToDrawablePixels) {
    // Two pixels per point. The mouse at (10, 20) becomes x = 20 and y = 1920 - 40 = 1880.
    translator_.SetSizes({540, 960}, {1080, 1920});
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Feed({MouseMotion(10, 20)});
    Step();
    EXPECT_EQ(Input::mousePosition(), glm::vec3(20, 1880, 0));
    Feed({Finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f)});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger fractions apply directly to the drawable size, 0.5 x 1080 = 540 and 0.75 x 1920 =
    // 1440; the ratio must not be applied a second time.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(540, 1440));
    // A resize keeps the ratio until the window reads the real drawable size.
    Feed({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 400)});
    // The event carries window points, so the ratio of 2 turns 300 x 400 into 600 x 800.
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 800);
}

}  // namespace
