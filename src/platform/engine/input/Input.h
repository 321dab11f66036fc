#pragma once
// The player's input as the game reads it: one snapshot per frame of the fingers on a touch
// screen, the mouse buttons, position and wheel, and the keys. Positions are screen pixels with
// the origin at the bottom-left.
//
// The window (or a test) queues raw events between frames or from its input-phase hook; right
// after the input-phase hooks the runtime turns the queue into the frame's snapshot (BeginFrame). A
// press and a release queued in the same frame still give a frame where the button or key is down,
// and the release shows on the next frame.
//
// Process-wide state, resettable for tests (ResetState).
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/input/KeyCode.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous frame's snapshot.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // --- the frame's snapshot ---
    [[nodiscard]] static bool touchSupported();
    [[nodiscard]] static int touchCount();
    // The touch at an index (0 ≤ index < touchCount) in the order the fingers went down; a
    // default touch when out of range.
    [[nodiscard]] static Touch GetTouch(int index);
    // The mouse, or the first finger while one touches the screen.
    [[nodiscard]] static glm::vec3 mousePosition();
    // Buttons: 0 left, 1 right, 2 middle.
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    // Wheel notches this frame (y up is away from the player).
    [[nodiscard]] static glm::vec2 mouseScrollDelta();
    // "Mouse ScrollWheel": the wheel's notches × 10; "Mouse X" / "Mouse Y": the pointer's
    // movement this frame in pixels. 0 for other names.
    [[nodiscard]] static float GetAxis(std::string_view axisName);
    [[nodiscard]] static bool GetKey(KeyCode key);
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    [[nodiscard]] static bool GetKeyUp(KeyCode key);

    // --- raw events, queued by the window or a test ---
    static void SetTouchSupported(bool supported);
    static void QueueTouchDown(int fingerId, glm::vec2 position);
    static void QueueTouchMove(int fingerId, glm::vec2 position);
    static void QueueTouchUp(int fingerId, glm::vec2 position);
    // The system took the finger away (a call, a gesture of the system).
    static void QueueTouchCancel(int fingerId);
    static void QueueMouseMove(glm::vec2 position);
    static void QueueMouseButton(int button, bool pressed);
    static void QueueScroll(glm::vec2 notches);
    static void QueueKey(KeyCode key, bool pressed);

    // Makes the queued events into this frame's snapshot; the runtime calls it first in a frame.
    static void BeginFrame();

    // Sets the pointer at once, outside the queue (kept across snapshots until the mouse moves).
    static void SetMousePosition(glm::vec2 position);
    // Back to the start-up state: nothing pressed, no fingers, the pointer at (0, 0), no touch
    // screen, an empty queue. For tests.
    static void ResetState();
};

}  // namespace Engine
