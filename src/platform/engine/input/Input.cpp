/*
 * Collects raw pointer, touch and key events and turns them into one snapshot a frame. The Queue
 * methods only append to the queue; BeginFrame applies it, so it must run once per frame before
 * the getters are read. A change that would hide another in the same frame is carried over in
 * waiting and goes first into the next snapshot. Touches also drive the pointer and the left
 * button, after the frame's events have been applied. All of this sits in one static InputState,
 * which ResetState puts back to its defaults.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "platform/engine/Log.h"

namespace Engine {
namespace {

constexpr int kMouseButtons = 3;

// An event as queued, with value holding a position or a scroll amount and pressed read only for
// buttons and keys.
struct RawEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseButton,
        Scroll,
        Key
    };
    Kind kind;
    int id = 0;  // finger, button or key
    glm::vec2 value{0.0f};
    bool pressed = false;
};

// A button or key: held, and whether it went down or up this frame.
struct Switch {
    // held lasts across frames, while BeginFrame clears down and up before applying the new
    // events.
    bool held = false;
    bool down = false;
    bool up = false;

    // Applies a press or release; false when it must wait for the next frame so that this
    // frame's change still shows (a release right after a press, a press right after a release).
    bool Apply(bool pressed) {
        if (pressed) {
            if (up) {
                return false;
            }
            // A repeated press while held is accepted without a second down, so key repeat shows
            // as one press.
            if (!held) {
                held = true;
                down = true;
            }
            return true;
        }
        if (!held) {
            return true;
        }
        if (down) {
            return false;
        }
        held = false;
        up = true;
        return true;
    }
};

struct InputState {
    bool touchSupported = false;
    std::vector<RawEvent> queue;
    // Events held back from the last snapshot; they go first into the next one.
    std::vector<RawEvent> waiting;
    std::vector<Touch> touches;
    glm::vec2 pointer{0.0f};
    glm::vec2 pointerDelta{0.0f};
    glm::vec2 scroll{0.0f};
    std::array<Switch, kMouseButtons> buttons{};
    std::array<Switch, kKeyCodeCount> keys{};
};

InputState& State() {
    static InputState state;
    return state;
}

// Gives -1 for the key value 0 and for values outside the table, which the getters read as not
// pressed.
int KeyIndex(KeyCode key) {
    const int index = static_cast<int>(key);
    return index > 0 && index < kKeyCodeCount ? index : -1;
}

Touch* FindTouch(std::vector<Touch>& touches, int fingerId) {
    auto found = std::find_if(touches.begin(), touches.end(), [fingerId](const Touch& touch) {
        return touch.fingerId == fingerId;
    });
    return found != touches.end() ? &*found : nullptr;
}

bool Finished(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

// Applies one finger event; false when it must wait for the next frame.
bool ApplyTouch(InputState& state, const RawEvent& event,
                const std::vector<std::pair<int, glm::vec2>>& lastPositions) {
    Touch* touch = FindTouch(state.touches, event.id);
    const auto last = std::find_if(lastPositions.begin(), lastPositions.end(),
                                   [&event](const auto& entry) { return entry.first == event.id; });
    switch (event.kind) {
        case RawEvent::Kind::TouchDown:
            if (touch != nullptr) {
                // Lifted this frame: the new touch begins on the next. Still down: ignored.
                return !Finished(*touch);
            }
            state.touches.push_back(Touch{event.id, event.value, {0.0f, 0.0f}, TouchPhase::Began});
            return true;
        case RawEvent::Kind::TouchMove:
            // A move of an unknown finger is dropped as handled; one after a lift in this frame
            // waits, since it belongs to the finger's next touch.
            if (touch == nullptr || Finished(*touch)) {
                return touch == nullptr;
            }
            touch->position = event.value;
            // Measured from the last snapshot rather than the last event: from x = 10, moves to 13
            // and 20 give a delta of 10. A touch begun this frame has no entry and keeps zero.
            if (last != lastPositions.end()) {
                touch->deltaPosition = event.value - last->second;
            }
            // Began outlasts a move in the same frame, so the start of a touch is not lost.
            if (touch->phase != TouchPhase::Began) {
                touch->phase = TouchPhase::Moved;
            }
            return true;
        case RawEvent::Kind::TouchUp:
        case RawEvent::Kind::TouchCancel:
            if (touch == nullptr || Finished(*touch)) {
                return touch == nullptr;
            }
            if (touch->phase == TouchPhase::Began) {
                return false;  // the touch shows as begun for one frame first
            }
            if (event.kind == RawEvent::Kind::TouchUp) {
                if (last != lastPositions.end()) {
                    touch->deltaPosition = event.value - last->second;
                }
                touch->position = event.value;
                touch->phase = TouchPhase::Ended;
            } else {
                // A cancel carries no real position, so the touch keeps its last one.
                touch->phase = TouchPhase::Canceled;
            }
            return true;
        default:
            return true;
    }
}

void Queue(RawEvent event) {
    // A NaN or infinity would otherwise get into the pointer or touch positions and spoil the
    // deltas taken from them.
    if (!std::isfinite(event.value.x) || !std::isfinite(event.value.y)) {
        Debug::LogWarning("Input: an event with a non-finite position or amount is dropped");
        return;
    }
    State().queue.push_back(event);
}

}  // namespace

void Input::BeginFrame() {
    InputState& state = State();
    std::vector<RawEvent> events = std::move(state.waiting);
    // A moved-from vector has no promised content, and the loop below fills this one again.
    state.waiting.clear();
    events.insert(events.end(), state.queue.begin(), state.queue.end());
    state.queue.clear();

    const glm::vec2 pointerBefore = state.pointer;
    state.scroll = {0.0f, 0.0f};
    for (Switch& button : state.buttons) {
        button.down = button.up = false;
    }
    for (Switch& key : state.keys) {
        key.down = key.up = false;
    }
    // Touches that ended or were canceled have been visible for one snapshot and go now, before
    // the new events, so that the same finger can begin again.
    std::erase_if(state.touches, Finished);
    std::vector<std::pair<int, glm::vec2>> lastPositions;
    for (Touch& touch : state.touches) {
        // Taken before any event is applied, as the base for this frame's deltas.
        lastPositions.emplace_back(touch.fingerId, touch.position);
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0.0f, 0.0f};
    }
    const bool firstWasDown = !state.touches.empty();

    // Once one event of a finger, button or key waits, the later ones of the same wait too,
    // so that their order holds.
    std::set<std::pair<int, int>> held;
    for (const RawEvent& event : events) {
        // The group keeps finger 1, mouse button 1 and key 1 apart in held.
        const int group = event.kind == RawEvent::Kind::Key           ? 2
                          : event.kind == RawEvent::Kind::MouseButton ? 1
                                                                      : 0;
        const std::pair<int, int> subject{group, event.id};
        // Moves and scrolls share group 0 and id 0 with finger 0, so they are exempted here to
        // keep a waiting finger from delaying them.
        const bool isSubject =
            event.kind != RawEvent::Kind::MouseMove && event.kind != RawEvent::Kind::Scroll;
        if (isSubject && held.contains(subject)) {
            state.waiting.push_back(event);
            continue;
        }
        bool applied = true;
        switch (event.kind) {
            case RawEvent::Kind::MouseMove:
                state.pointer = event.value;
                break;
            // Scroll amounts add up within a frame, whereas the last mouse move wins.
            case RawEvent::Kind::Scroll:
                state.scroll += event.value;
                break;
            case RawEvent::Kind::MouseButton:
                // Unknown buttons leave applied true, so they are dropped instead of waiting
                // forever.
                if (event.id >= 0 && event.id < kMouseButtons) {
                    applied =
                        state.buttons[static_cast<std::size_t>(event.id)].Apply(event.pressed);
                }
                break;
            case RawEvent::Kind::Key:
                if (event.id > 0 && event.id < kKeyCodeCount) {
                    applied = state.keys[static_cast<std::size_t>(event.id)].Apply(event.pressed);
                }
                break;
            default:
                applied = ApplyTouch(state, event, lastPositions);
                break;
        }
        // A press, release and press of one key in a single frame take three snapshots: the first
        // shows down, the second up, the third down again.
        if (!applied) {
            held.insert(subject);
            state.waiting.push_back(event);
        }
    }

    // The first finger is the pointer and the left button.
    if (!state.touches.empty()) {
        // The front touch is the oldest one still listed. When it goes, the next finger takes over
        // the pointer but presses no button, since it is past Began.
        const Touch& first = state.touches.front();
        state.pointer = first.position;
        Switch& left = state.buttons[0];
        if (first.phase == TouchPhase::Began && !left.held) {
            left.held = left.down = true;
        } else if (Finished(first) && left.held) {
            left.held = false;
            left.up = true;
        }
    } else if (firstWasDown && state.buttons[0].held) {
        state.buttons[0].held = false;
        state.buttons[0].up = true;
    }
    // Covers both mouse moves and the first finger, since it is taken after each has set the
    // pointer.
    state.pointerDelta = state.pointer - pointerBefore;
}

bool Input::touchSupported() {
    return State().touchSupported;
}

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    // A bad index gives a default Touch instead of reading outside the list.
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

glm::vec3 Input::mousePosition() {
    return {State().pointer, 0.0f};
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtons &&
           State().buttons[static_cast<std::size_t>(button)].held;
}

bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons &&
           State().buttons[static_cast<std::size_t>(button)].down;
}

bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons &&
           State().buttons[static_cast<std::size_t>(button)].up;
}

glm::vec2 Input::mouseScrollDelta() {
    return State().scroll;
}

float Input::GetAxis(std::string_view axisName) {
    if (axisName == "Mouse ScrollWheel") {
        // A scroll of 0.5 reads as 5; the mouse axes below are unscaled differences in position.
        return State().scroll.y * 10.0f;
    }
    if (axisName == "Mouse X") {
        return State().pointerDelta.x;
    }
    if (axisName == "Mouse Y") {
        return State().pointerDelta.y;
    }
    return 0.0f;
}

bool Input::GetKey(KeyCode key) {
    const int index = KeyIndex(key);
    return index >= 0 && State().keys[static_cast<std::size_t>(index)].held;
}

bool Input::GetKeyDown(KeyCode key) {
    const int index = KeyIndex(key);
    return index >= 0 && State().keys[static_cast<std::size_t>(index)].down;
}

bool Input::GetKeyUp(KeyCode key) {
    const int index = KeyIndex(key);
    return index >= 0 && State().keys[static_cast<std::size_t>(index)].up;
}

void Input::SetTouchSupported(bool supported) {
    // Only the flag changes; touch events are applied whatever it says.
    State().touchSupported = supported;
}

void Input::QueueTouchDown(int fingerId, glm::vec2 position) {
    Queue({RawEvent::Kind::TouchDown, fingerId, position, true});
}

void Input::QueueTouchMove(int fingerId, glm::vec2 position) {
    Queue({RawEvent::Kind::TouchMove, fingerId, position, true});
}

void Input::QueueTouchUp(int fingerId, glm::vec2 position) {
    Queue({RawEvent::Kind::TouchUp, fingerId, position, false});
}

void Input::QueueTouchCancel(int fingerId) {
    Queue({RawEvent::Kind::TouchCancel, fingerId, {0.0f, 0.0f}, false});
}

void Input::QueueMouseMove(glm::vec2 position) {
    Queue({RawEvent::Kind::MouseMove, 0, position, false});
}

void Input::QueueMouseButton(int button, bool pressed) {
    Queue({RawEvent::Kind::MouseButton, button, {0.0f, 0.0f}, pressed});
}

void Input::QueueScroll(glm::vec2 notches) {
    Queue({RawEvent::Kind::Scroll, 0, notches, false});
}

void Input::QueueKey(KeyCode key, bool pressed) {
    Queue({RawEvent::Kind::Key, static_cast<int>(key), {0.0f, 0.0f}, pressed});
}

void Input::SetMousePosition(glm::vec2 position) {
    // Takes effect at once, without the queue. The next BeginFrame counts its delta from here, so
    // the jump itself does not appear as movement.
    State().pointer = position;
}

void Input::ResetState() {
    // Also drops queued and waiting events and the touch support flag.
    State() = InputState{};
}

}  // namespace Engine
