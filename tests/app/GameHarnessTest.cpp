/*
 * Checks the test harness itself: booting and restarting runs, finding and clicking widgets,
 * feeding gestures to Input, and scripting the ad and store simulators. Most tests boot a small
 * sample build whose loader scene leads to a menu; the gesture test boots the shipped build and
 * compares what Input reports frame by frame. Where the harness is meant to fail a test, the
 * expected failure is caught with the gtest-spi macros and its message compared.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "harness/GameHarness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/world/Camera.h"

namespace {

using Engine::Input;
using Engine::SceneManager;
using TestHarness::Pointer;

// What the game reads from Input in one frame's Update.
struct Reading {
    int touchCount = 0;
    std::vector<Engine::Touch> touches;
    glm::vec2 mouse{0.0f};
    bool down = false;
    // True in the press frame as well, but already false in the frame that reports up.
    bool held = false;
    bool up = false;
    float wheelAxis = 0.0f;
    bool escapeDown = false;
    bool escapeUp = false;
};

// Fixture that boots the sample build up to its menu and can log Input once per Update. A test
// calls Record() after Boot(), because the hook is added to the runtime of the current run.
class GameHarnessTest : public TestHarness::GameTest {
  protected:
    // Replaces whatever assets folder the caller set and keeps the other options. The ASSERT
    // inside leaves only this helper, so a test carries on after a failed boot.
    void BootSample(TestHarness::GameOptions options = {}) {
        options.assetsFolder = SampleBuild();
        Boot(std::move(options));
        ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 1; }, 1.0))
            << "the loader did not bring up the menu";
    }
    // Records what Input reports in each Update from now on.
    void Record() {
        readings.clear();
        // The frame counts asserted after a second Record() in the same run rely on a single hook
        // filling the list, so the new connection has to take the place of the old one.
        recording = runtime().AddPhaseHook(Engine::FramePhase::Update, [this] {
            Reading reading;
            reading.touchCount = Input::touchCount();
            for (int i = 0; i < reading.touchCount; ++i) {
                reading.touches.push_back(Input::GetTouch(i));
            }
            reading.mouse = glm::vec2(Input::mousePosition());
            reading.down = Input::GetMouseButtonDown(0);
            reading.held = Input::GetMouseButton(0);
            reading.up = Input::GetMouseButtonUp(0);
            reading.wheelAxis = Input::GetAxis("Mouse ScrollWheel");
            reading.escapeDown = Input::GetKeyDown(Engine::KeyCode::Escape);
            reading.escapeUp = Input::GetKeyUp(Engine::KeyCode::Escape);
            readings.push_back(reading);
        });
    }

    std::vector<Reading> readings;
    // Declared after readings, so it is destroyed before the vector its hook writes to.
    Engine::Connection recording;
};

TEST_F(GameHarnessTest, TheSampleBuildsLoaderBringsUpTheMenuAndStaysAcrossTheLoad) {
    // Boots directly instead of through BootSample(), which would already have stepped past the
    // loader scene examined here.
    Boot({.assetsFolder = SampleBuild()});
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loader");
    EXPECT_FALSE(FindPath("Canvas/Panel/Start"));

    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name() == "Menu"; }, 1.0));
    EXPECT_NE(FindPath("Loader"), nullptr) << "the loader keeps itself across the load";
    EXPECT_TRUE(Shown("Canvas/Panel/Start"));
    EXPECT_EQ(TextOf("Canvas/Panel/Status"), "ready") << "the visible text, without its tags";

    struct Case {
        const char* path;
        const char* why;
    };
    for (const Case& c : std::vector<Case>{
             {"Canvas/Panel/Nowhere", "no object at \"Canvas/Panel/Nowhere\""},
             {"Canvas/Panel/Hidden", "\"Canvas/Panel/Hidden\" is not active in the hierarchy"},
             {"Canvas/Panel/Dialog/Confirm", "hidden by a canvas group with alpha 0"},
         }) {
        // The result carries its reason, so a hidden widget can be examined here without failing
        // the test.
        const auto shown = Shown(c.path);
        EXPECT_FALSE(shown) << c.path;
        EXPECT_NE(std::string(shown.message()).find(c.why), std::string::npos) << shown.message();
    }
    EXPECT_NONFATAL_FAILURE((void)TextOf("Canvas/Panel/Start"),
                            "no Text on \"Canvas/Panel/Start\"");
}

TEST_F(GameHarnessTest, ClickTapsAButtonsCentreWithTheMouseOrAFingerOnAnyScreen) {
    struct Case {
        Pointer pointer;
        glm::ivec2 screen;
    };
    // Covers both pointers and both orientations; each case boots afresh, so "started" can only
    // come from its own click.
    for (const Case& c : std::vector<Case>{{Pointer::Mouse, {1080, 1920}},
                                           {Pointer::Touch, {720, 1280}},
                                           {Pointer::Touch, {1920, 1080}}}) {
        BootSample({.pointer = c.pointer, .screenSize = c.screen});
        EXPECT_TRUE(Click("Canvas/Panel/Start")) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(TextOf("Canvas/Panel/Status"), "started") << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(GameHarnessTest, ClickFailsTheTestSayingWhyAPlayerCouldNotUseTheWidget) {
    BootSample();
    struct Case {
        std::string path;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"Canvas/Panel/Nowhere", "no object at \"Canvas/Panel/Nowhere\""},
        {"Canvas/Panel/Hidden", "\"Canvas/Panel/Hidden\" is not active in the hierarchy"},
        {"Canvas/Panel/Title", "\"Canvas/Panel/Title\" has no Selectable"},
        {"Canvas/Panel/Locked", "\"Canvas/Panel/Locked\" is not interactable"},
        {"Canvas/Panel/Dialog/Confirm",
         "\"Canvas/Panel/Dialog/Confirm\" is under a canvas group that is not interactable"},
    };
    for (const Case& c : cases) {
        // The macro accepts exactly one failure. Click() reports that one itself, and the inner
        // EXPECT_FALSE would add a second if the click were said to have worked.
        EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(Click(c.path)), c.why);
    }
    // A refused click taps nothing: the frame count shows no frame ran.
    const int frames = Engine::Time::frameCount();
    EXPECT_NONFATAL_FAILURE((void)Click("Canvas/Panel/Locked"), "is not interactable");
    EXPECT_EQ(Engine::Time::frameCount(), frames);

    // A widget covered where it would be tapped is refused too: the title's label, a raycast
    // target, moved over the start button (drawn after it, so on top).
    FindPath("Canvas/Panel/Title")
        ->GetComponent<Engine::RectTransform>()
        ->SetAnchoredPosition({0.0f, 200.0f});
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(Click("Canvas/Panel/Start")),
                            "\"Canvas/Panel/Start\" does not take a tap at its centre");
    // Still the text from before any click, so none of the refused clicks reached the start
    // button.
    EXPECT_EQ(TextOf("Canvas/Panel/Status"), "ready");
}

TEST_F(GameHarnessTest, RestartKeepsSavedSettingsAndTheWallClock) {
    BootSample();
    Engine::PlayerPrefs::SetInt("harness.volume", 7);
    Step();
    Engine::PlayerPrefs::SetString("harness.name", "Ada");  // written in the last frame of the run
    // Moves the clock well away from its starting time, so a restart that set it back would show
    // in the comparison below.
    AdvanceWallClock(std::chrono::hours(3));
    const auto before = wallClock().UtcNow();
    // Kept to ask the ended run whether it shut down; it is read before Restart() brings up the
    // next one.
    Engine::Runtime* old = &runtime();

    Pause();
    EXPECT_TRUE(runtime().paused());
    Resume();
    EXPECT_FALSE(runtime().paused());
    Quit();
    EXPECT_TRUE(old->shutDown());

    Restart();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loader") << "a new run boots from scene 0";
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("harness.volume"), 7);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("harness.name"), "Ada");
    // Exact equality: quitting and restarting may neither reset the wall clock nor move it on.
    EXPECT_EQ(wallClock().UtcNow(), before);
    EXPECT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name() == "Menu"; }, 1.0));
    EXPECT_TRUE(Click("Canvas/Panel/Start"));
}

TEST_F(GameHarnessTest, GesturesReachInputAsTheGameReadsThem) {
    Boot({.pointer = Pointer::Touch});  // the shipped build
    EXPECT_TRUE(Input::touchSupported());
    Record();
    Drag({100.0f, 100.0f}, {200.0f, 300.0f}, 4);
    // One frame for the press, four for the moves and one for the release. Each move covers a
    // quarter of the way: (100, 200) / 4 = (25, 50), so the second ends at (150, 200).
    ASSERT_EQ(readings.size(), 6u);
    EXPECT_EQ(readings[0].touches.at(0).phase, Engine::TouchPhase::Began);
    EXPECT_EQ(readings[0].touches.at(0).position, glm::vec2(100.0f, 100.0f));
    EXPECT_TRUE(readings[0].down) << "the first finger drives mouse button 0";
    for (int frame = 1; frame <= 4; ++frame) {
        ASSERT_EQ(readings[frame].touchCount, 1) << frame;
        EXPECT_EQ(readings[frame].touches[0].phase, Engine::TouchPhase::Moved) << frame;
        EXPECT_EQ(readings[frame].touches[0].deltaPosition, glm::vec2(25.0f, 50.0f)) << frame;
        EXPECT_EQ(readings[frame].mouse,
                  glm::vec2(100.0f, 100.0f) + static_cast<float>(frame) * glm::vec2(25.0f, 50.0f));
    }
    EXPECT_EQ(readings[5].touches.at(0).phase, Engine::TouchPhase::Ended);
    EXPECT_TRUE(readings[5].up);

    Record();
    Pinch({500.0f, 500.0f}, 100.0f, 300.0f, 2);
    // The press, two moves and the release. The fingers part by (300 - 100) / 2 = 100 a move,
    // giving 100, 200 and 300; the release frame still reports both touches.
    ASSERT_EQ(readings.size(), 4u);
    for (const Reading& reading : readings) {
        ASSERT_EQ(reading.touchCount, 2);
    }
    const auto spread = [](const Reading& r) {
        return glm::distance(r.touches[0].position, r.touches[1].position);
    };
    EXPECT_FLOAT_EQ(spread(readings[0]), 100.0f);
    EXPECT_FLOAT_EQ(spread(readings[1]), 200.0f);
    EXPECT_FLOAT_EQ(spread(readings[2]), 300.0f);

    // A new run with a mouse, so the recording has to be started again.
    Boot({.pointer = Pointer::Mouse});
    EXPECT_FALSE(Input::touchSupported());
    Record();
    Tap({40.0f, 60.0f});
    Wheel(2.0f);
    PressKey(Engine::KeyCode::Escape);
    Step();
    // Two frames for the tap, one for the wheel, two for the key and one for the plain step. The
    // indices below follow that order: 0 and 1, 2, 3 and 4, then 5.
    ASSERT_EQ(readings.size(), 6u);
    EXPECT_TRUE(readings[0].down && readings[0].held);
    EXPECT_EQ(readings[0].mouse, glm::vec2(40.0f, 60.0f));
    EXPECT_TRUE(readings[1].up && !readings[1].held);
    // Two notches read as 20, for one frame only: the next reading is back at zero.
    EXPECT_FLOAT_EQ(readings[2].wheelAxis, 20.0f) << "notches x 10";
    EXPECT_FLOAT_EQ(readings[3].wheelAxis, 0.0f);
    EXPECT_TRUE(readings[3].escapeDown);
    EXPECT_TRUE(readings[4].escapeUp);
    // Counts are not negative, so a zero sum means that neither frame of the mouse tap showed a
    // touch.
    EXPECT_EQ(readings[0].touchCount + readings[1].touchCount, 0);

    // A world point in front of the main camera, tapped where the camera shows it: on the axis
    // of a camera at the origin, the middle of the screen.
    Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    Record();
    EXPECT_TRUE(TapWorld({0.0f, 0.0f, 10.0f}));
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_TRUE(readings[0].down);
    // Half of a 1080 by 1920 screen, with a small tolerance for the projection's rounding.
    EXPECT_NEAR(readings[0].mouse.x, 540.0f, 0.01f);
    EXPECT_NEAR(readings[0].mouse.y, 960.0f, 0.01f);
    // The same distance on the other side of the camera has no place on the screen, so the harness
    // reports a failure instead of tapping.
    EXPECT_NONFATAL_FAILURE((void)TapWorld({0.0f, 0.0f, -10.0f}),
                            "not in front of the main camera");
}

TEST_F(GameHarnessTest, TheScriptedSimulatorsAnswerTheGameAndOutliveARestart) {
    // The two extremes make the outcome certain: at 0 no video may be available, at 1 one must be.
    for (const double fillRate : {0.0, 1.0}) {
        Platform::AdMediationSimulatorSettings ads;
        ads.rewardedVideo.fillRate = fillRate;
        Platform::StorePurchasingSimulatorSettings store;
        store.initialization = Platform::StoreInitOutcome::PurchasingUnavailable;
        BootSample({.ads = ads, .store = store});
        // Qualified because the local settings named ads and store hide the fixture's accessors.
        GameTest::ads().Init("harness-key");
        StepSeconds(2.0);
        EXPECT_EQ(GameTest::ads().IsRewardedVideoAvailable(), fillRate == 1.0) << fillRate;
        EXPECT_EQ(GameTest::store().settings().initialization,
                  Platform::StoreInitOutcome::PurchasingUnavailable);

        const auto* network = &GameTest::ads();
        Restart();
        // Compares addresses, so a fresh simulator with equal settings would not pass; the fill
        // rate is then checked to have survived too.
        EXPECT_EQ(&GameTest::ads(), network) << "the world outside the process stays";
        EXPECT_FLOAT_EQ(GameTest::ads().settings().rewardedVideo.fillRate, fillRate);
    }
}

}  // namespace
