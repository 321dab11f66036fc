/*
 * Queues touch, mouse, key and scroll events on the static Input class, advances frames with
 * Step(), and checks what the polling calls then report. Queued events show up at the next Step(),
 * so the checks come after it. Many states last a single frame, such as Began, Ended and the down
 * and up flags, so an extra or missing Step() changes what a test sees.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/input/Input.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;

class InputTest : public TestHarness::EngineTest {};

TEST_F(InputTest, TouchesGoThroughTheirPhasesWithDeltasAndDriveThePointer) {
    Input::QueueTouchDown(7, {100, 200});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The first touch also moves the mouse pointer; z is 0 because the pointer lives on the screen
    // plane.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 200, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger is the left button";

    // Nothing is queued for this frame, so Began turns into Stationary. The down flag is gone
    // while the held state stays.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // Two moves in one frame: the delta is the whole way since the last frame.
    Input::QueueTouchMove(7, {120, 195});
    // The delta is taken from last frame's (100, 200): 130 - 100 = 30 and 190 - 200 = -10, not the
    // 10 and -5 of the second move alone.
    Input::QueueTouchMove(7, {130, 190});
    Input::QueueTouchDown(3, {500, 500});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -10));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 30.0f);

    // An up event brings its own position, so the Ended touch still reports motion: 140 - 130 =
    // 10.
    Input::QueueTouchUp(7, {140, 190});
    Input::QueueTouchCancel(3);
    Step();
    // A finished touch keeps its place in the list for this one frame, so that callers can see how
    // it ended.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range reads a default touch";
}

TEST_F(InputTest, WhenTheFirstFingerLiftsTheNextOneIsThePointer) {
    Input::QueueTouchDown(1, {10, 10});
    Input::QueueTouchDown(2, {50, 60});
    Step();
    Input::QueueTouchUp(1, {10, 10});
    Step();
    // Two frames are needed: the first reports finger 1 as Ended at index 0, the second drops it
    // and finger 2 takes over index 0 and the pointer.
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(50, 60, 0));
}

// A change queued with its opposite in one frame still shows for a frame of its own.
TEST_F(InputTest, PressAndReleaseInOneFrameGiveADownFrameThenAnUpFrame) {
    // Callbacks let a mouse button and a key run through the same script, so both must follow the
    // same rules.
    struct Subject {
        std::string name;
        std::function<void(bool)> queue;
        std::function<bool()> held, down, up;
    };
    const std::vector<Subject> subjects = {
        {"mouse button", [](bool pressed) { Input::QueueMouseButton(1, pressed); },
         [] { return Input::GetMouseButton(1); }, [] { return Input::GetMouseButtonDown(1); },
         [] { return Input::GetMouseButtonUp(1); }},
        {"key", [](bool pressed) { Input::QueueKey(KeyCode::Escape, pressed); },
         [] { return Input::GetKey(KeyCode::Escape); },
         [] { return Input::GetKeyDown(KeyCode::Escape); },
         [] { return Input::GetKeyUp(KeyCode::Escape); }},
    };
    for (const auto& subject : subjects) {
        SCOPED_TRACE(subject.name);
        const auto expect = [&](bool held, bool down, bool up) {
            EXPECT_EQ(subject.held(), held);
            EXPECT_EQ(subject.down(), down);
            EXPECT_EQ(subject.up(), up);
        };
        subject.queue(true);
        subject.queue(false);
        subject.queue(true);  // a second tap in the same frame comes after the first
        // The three queued changes are dealt out one per frame: press, release, press. The fourth
        // Step() finds nothing left and shows a plain hold.
        Step();
        expect(true, true, false);
        Step();
        expect(false, false, true);
        Step();
        expect(true, true, false);
        Step();
        expect(true, false, false);
        // Held, then released and pressed again in one frame: the up frame comes first.
        subject.queue(false);
        subject.queue(true);
        Step();
        expect(false, false, true);
        Step();
        expect(true, true, false);
        subject.queue(false);
        Step();
        expect(false, false, true);
        Step();
        expect(false, false, false);
    }

    // A tap within one frame: began, then ended on the next frame.
    Input::QueueTouchDown(4, {5, 5});
    // The up waits for the next frame so that Began is seen first; the touch leaves the list on
    // the third Step().
    Input::QueueTouchUp(4, {5, 5});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TheWheelCountsNotchesForOneFrameAndOtherInputIsIgnoredSafely) {
    Input::QueueScroll({0, 1});
    Input::QueueScroll({0, 2});
    Step();
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 3));
    // Notches queued in one frame add up, 1 + 2 = 3, and the axis reads ten per notch, hence 30.
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 30.0f);
    EXPECT_EQ(Input::GetAxis("Nope"), 0.0f);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    Input::QueueMouseMove({320, 240});
    // Button 9 and key codes -3 and 9999 must be dropped, and reading them back must give false.
    Input::QueueMouseButton(9, true);
    Input::QueueKey(static_cast<KeyCode>(-3), true);
    Input::QueueKey(static_cast<KeyCode>(9999), true);
    Input::QueueTouchMove(42, {1, 1});  // a finger that never went down
    Input::QueueTouchUp(43, {1, 1});
    // A position with NaN or infinity is refused with a warning, so the pointer stays at (320,
    // 240) and finger 44 is not added.
    Input::QueueMouseMove({std::nanf(""), 5});
    Input::QueueTouchDown(44, {1, std::numeric_limits<float>::infinity()});
    Step();
    EXPECT_EQ(Input::mousePosition(), glm::vec3(320, 240, 0));
    EXPECT_FALSE(Input::GetMouseButton(9));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "non-finite"));

    Input::QueueKey(KeyCode::A, true);
    // The reset comes between queueing and Step(), so the pending key is lost, and the pointer
    // goes back from (320, 240) to the origin.
    Input::ResetState();
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::A)) << "a reset drops the queue";
    EXPECT_EQ(Input::mousePosition(), glm::vec3(0, 0, 0));
}

}  // namespace
