/*
 * Opens engine windows on SDL's offscreen driver and checks the size they give the screen, their
 * screenshots, their behaviour while minimised and the parsing of size texts. The fixture chooses
 * the driver before the engine is set up, and each test that needs a window builds it on the
 * fixture's runtime. Stepping that runtime is what draws frames and handles queued SDL events, so
 * the checks on either come after a Step.
 */
#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/world/Screen.h"
#include "platform/window/Window.h"

namespace {

using Engine::Window;

class WindowTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it has to be set before any
        // window exists. The 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        EngineTest::SetUp();
    }
};

TEST_F(WindowTest, OpensOffscreenSetsTheScreenAndWritesTheLastFrameAsPng) {
    Engine::WindowOptions options;
    options.size = {120, 200};
    Window window(runtime(), options);
    EXPECT_EQ(window.size(), glm::ivec2(120, 200));
    EXPECT_EQ(Engine::Screen::width(), window.drawableSize().x);
    EXPECT_EQ(Engine::Screen::height(), window.drawableSize().y);

    const auto path = data().path() / "shot.png";
    EXPECT_FALSE(window.Screenshot(path)) << "no frame drawn yet";
    Step(3);
    ASSERT_TRUE(window.Screenshot(path));
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(bytes.size(), 8u);
    // A PNG file starts with an eight-byte signature whose second to fourth bytes are these
    // letters.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");

    runtime().RequestQuit();
    // The folder "missing" does not exist and Screenshot is expected not to create it.
    EXPECT_FALSE(window.Screenshot(data().path() / "missing" / "shot.png"))
        << "an unwritable path is a failure";
}

TEST_F(WindowTest, AMinimisedWindowDrawsNothingAndKeepsTheScreenSize) {
    Engine::WindowOptions options;
    options.size = {120, 200};
    Window window(runtime(), options);
    Step(2);
    EXPECT_EQ(window.framesDrawn(), 2u);
    // As SDL would report them.
    const auto windowEvent = [](SDL_WindowEventID id, int w = 0, int h = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        event.window.data1 = w;
        event.window.data2 = h;
        // SDL_PushEvent returns 1 once the event is queued and 0 if a filter dropped it. The event
        // then waits for the next Step.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The size of 0 x 0 must not reach Screen, which keeps 120 x 200.
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0);
    Step(3);
    EXPECT_EQ(window.framesDrawn(), 2u) << "nothing drawn while minimised";
    EXPECT_TRUE(runtime().paused());
    EXPECT_EQ(Engine::Screen::width(), 120);
    EXPECT_EQ(Engine::Screen::height(), 200);
    EXPECT_FALSE(window.Screenshot(data().path() / "minimised.png"));

    windowEvent(SDL_WINDOWEVENT_RESTORED);
    Step();
    EXPECT_FALSE(runtime().paused());
    EXPECT_EQ(window.framesDrawn(), 3u);
}

TEST_F(WindowTest, ParsesSizes) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"540x960", true}, {"1X2", true},    {"x960", false},  {"540x", false},
        {"0x10", false},   {"10x-5", false}, {"a x b", false}, {"99999x10", false},
        {"10x10x", false}, {"", false}};
    for (const auto& [text, valid] : cases) {
        // The 7 x 7 shows whether a rejected text leaves the caller's size untouched.
        glm::ivec2 size{7, 7};
        EXPECT_EQ(Window::ParseSize(text, size), valid) << text;
        if (!valid) {
            EXPECT_EQ(size, glm::ivec2(7, 7)) << text;
        }
    }
    glm::ivec2 size{};
    ASSERT_TRUE(Window::ParseSize("540x960", size));
    EXPECT_EQ(size, glm::ivec2(540, 960));
}

}  // namespace
