#pragma once
// Fixture for tests that play a build of the game as a player would: the program is booted
// through its own composition root (Dunmere::StartProgram) on the harness's manual clocks and a
// fresh data folder, with the ad and store simulators scripted by the test, and driven through
// the input queue and the frame loop only (taps, drags, pinches, the wheel, keys).
//
//   Boot({.assetsFolder = SampleBuild(), .pointer = Pointer::Touch});
//   ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 1; }));
//   Click("Canvas/Panel/Start");
//   EXPECT_EQ(TextOf("Canvas/Panel/Status"), "started");
//
// Process-wide state is the SDK fixture's (SdkTest): reset before and after each test, the
// game's among it (it is held by the same resettable process states). Paths name an object from
// a scene root down ("Canvas/Panel/Button"), inactive objects included, so that a check can say
// why an object cannot be used.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/vendors/AdMediationSimulator.h"
#include "platform/vendors/StorePurchasingSimulator.h"

namespace Engine {
class GameObject;
}

namespace TestHarness {

// How the player points: a mouse (button 0) or a touch screen (finger 0).
enum class Pointer { Mouse, Touch };

struct GameOptions {
    // Empty: the shipped assets.
    std::filesystem::path assetsFolder{};
    Pointer pointer = Pointer::Mouse;
    glm::ivec2 screenSize{1080, 1920};
    float screenDpi = 160.0f;
    // Set: the ad network is a simulator with these settings; otherwise the default one (from
    // the build's settings asset) is made on first use.
    std::optional<Platform::AdMediationSimulatorSettings> ads{};
    // Set: the store is a simulator with these settings, keeping its records in the data folder.
    std::optional<Platform::StorePurchasingSimulatorSettings> store{};
    // False: the player has finished the first tutorial ("first_tuto" is stored false before the
    // first frame unless the save already holds it), as most tests of the maps want. True: a new
    // game, as the program starts on a fresh machine.
    bool newPlayer = false;
};

class GameTest : public SdkTest {
  public:
    // The harness's own small build: scene 0 holds a persistent loader that loads scene 1
    // asynchronously; scene 1 holds a canvas with buttons.
    [[nodiscard]] static std::filesystem::path SampleBuild();

  protected:
    void SetUp() override;

    // Starts the program on these options (replacing any runtime that runs).
    Engine::Runtime& Boot(GameOptions options = {});
    [[nodiscard]] const GameOptions& options() const { return options_; }

    // --- time ---
    void Step(int frames = 1);
    // The frames that make up this much game time at the frame step (at least one).
    void StepSeconds(double seconds);
    // Steps until the condition holds, for at most limitSeconds of frames; whether it holds.
    bool StepUntil(const std::function<bool()>& condition, double limitSeconds = 10.0);
    // Moves the wall clock (UTC and local) on; no frame runs.
    void AdvanceWallClock(std::chrono::seconds duration);

    // --- input, through the queue and the frame loop ---
    // Press on one frame, release on the next (two frames).
    void Tap(glm::vec2 screenPoint);
    // Press at from, move there in `frames` equal steps (a frame each), release at to.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 10);
    // Two fingers (0 and 1) on a horizontal line through the centre, their distance going from
    // one value to the other in `frames` steps; touches in either pointer mode.
    void Pinch(glm::vec2 centre, float fromDistance, float toDistance, int frames = 10);
    // Wheel notches (positive: away from the player), read in the next frame.
    void Wheel(float notches);
    // Key down on one frame, up on the next.
    void PressKey(Engine::KeyCode key);
    // Taps where the main camera shows a world point; fails the test without a main camera or
    // when the point is behind it.
    bool TapWorld(glm::vec3 worldPoint,
                  std::source_location where = std::source_location::current());

    // --- what a player sees and uses ---
    // The object at a path from a scene root, active or not; null when there is none.
    [[nodiscard]] Engine::GameObject* FindPath(std::string_view path) const;
    // Why a tap on the path's centre would not click it, or success: it exists, is active in the
    // hierarchy, and has a Selectable that is interactable with its canvas groups allowing it.
    [[nodiscard]] ::testing::AssertionResult CanClick(std::string_view path) const;
    // Taps the centre of the widget's rectangle after CanClick; a refusal fails the test
    // (non-fatally) with the reason, at the caller's line, and taps nothing.
    bool Click(std::string_view path, std::source_location where = std::source_location::current());
    // Exists, is active in the hierarchy and is not hidden by its canvas groups (their combined
    // alpha above 0). A graphic's own colour and being covered by other widgets do not count.
    [[nodiscard]] ::testing::AssertionResult Shown(std::string_view path) const;
    // The visible text (rich-text tags taken out) of the Text on the path's object; the test
    // fails and "" is returned when there is no such object or Text.
    [[nodiscard]] std::string TextOf(std::string_view path,
                                     std::source_location where = std::source_location::current());
    // The centre of the object's rectangle on the screen, after a layout pass.
    [[nodiscard]] static glm::vec2 ScreenCentreOf(const Engine::GameObject& object);

    // --- the simulators (made on first use when the options set none) ---
    [[nodiscard]] static Platform::AdMediationSimulator& ads();
    [[nodiscard]] static Platform::StorePurchasingSimulator& store();

    // --- the application's life ---
    void Pause();
    void Resume();
    // Asks the program to quit and shuts the runtime down (quit callbacks, final commit).
    void Quit();
    // A new run of the program on the same data folder and options, with the process state of a
    // new process; the wall clock keeps its time and the simulators stay (the world outside).
    void Restart();

  private:
    [[nodiscard]] EngineOptions EngineOptionsFor();
    void PointerDown(glm::vec2 at);
    void PointerMove(glm::vec2 at);
    void PointerUp(glm::vec2 at);

    GameOptions options_;
};

}  // namespace TestHarness
