/*
 * Turns SDL events into the engine's queued input, and into calls to the quit, focus and pause
 * handlers. Mouse and finger events are first converted to drawable pixels with y pointing up,
 * then offered to the overlays; only those routed to the game reach the Input queue. In touch mode
 * the left mouse button plays finger 0 instead of a mouse. Conversions rest on the stored window
 * and drawable sizes, which a resize event updates through SetSizes.
 */
#include "platform/window/InputTranslator.h"

#include <SDL.h>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/world/Screen.h"
#include "platform/window/Overlay.h"

namespace Engine {

namespace {

// SDL's buttons (1 left, 2 middle, 3 right) as the engine's (0 left, 1 right, 2 middle).
int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Extra buttons have no engine number; Translate tests for a negative result and
            // queues nothing.
            return -1;
    }
}

// SDL's finger ids are 64-bit; the engine's are ints. Fingers are few and ids small in practice.
int FingerId(SDL_FingerID id) {
    // Keeping the low 31 bits makes the result non-negative, and one finger keeps one number from
    // down to up.
    return static_cast<int>(id & 0x7fffffff);
}

}  // namespace

// A size that isn't positive leaves the previous pair whole, since ToScreen and the resize code
// divide by the window size. Screen is told the drawable size in pixels, not the window's points.
void InputTranslator::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0 || drawableSize.x <= 0 || drawableSize.y <= 0) {
        return;
    }
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
    Screen::SetSize(drawableSize.x, drawableSize.y);
}

// Scales window points to drawable pixels and flips y, because SDL counts from the top and the
// engine from the bottom. With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200,
// 1100).
glm::vec2 InputTranslator::ToScreen(float x, float y) const {
    const float ratioX = static_cast<float>(drawableSize_.x) / static_cast<float>(windowSize_.x);
    const float ratioY = static_cast<float>(drawableSize_.y) / static_cast<float>(windowSize_.y);
    return {x * ratioX, static_cast<float>(drawableSize_.y) - y * ratioY};
}

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// consecutive: SDLK_c gives A + 2. Keys without a mapping give None, which Translate doesn't
// queue.
KeyCode InputTranslator::MapKey(int sdlKeycode) {
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKeycode - SDLK_a));
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKeycode - SDLK_0));
    }
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// Without overlays everything belongs to the game. On any answer but Game the caller must not
// queue the event, and for pointer moves, buttons and fingers EndGameGesture also makes it end
// what the game had begun.
PointerRoute InputTranslator::ToOverlays(int pointer, PointerPhase phase, glm::vec2 at) {
    if (overlays_ == nullptr) {
        return PointerRoute::Game;
    }
    return overlays_->Pointer(pointer, phase, at, glm::vec2(drawableSize_));
}

void InputTranslator::EndMouseGesture() {
    if (touchMode_) {
        if (mouseFingerDown_) {
            // Clearing the flag makes the later button release match it in Translate, so no touch
            // up follows the cancel.
            mouseFingerDown_ = false;
            Input::QueueTouchCancel(0);
        }
        return;
    }
    // The pointer leaves the screen before the button is released, so the release doesn't come at
    // the place that was pressed.
    Input::QueueMouseMove({-1.0f, -1.0f});
    Input::QueueMouseButton(0, false);
}

void InputTranslator::AskQuit() {
    // The flag is set even when no handler is installed. Closing the last window can bring both a
    // close event and SDL_QUIT, so the handler may run more than once.
    quitAsked_ = true;
    if (handlers_.quit) {
        handlers_.quit();
    }
}

void InputTranslator::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            AskQuit();
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool pressed = event.type == SDL_KEYDOWN;
            if (pressed && event.key.repeat != 0) {
                break;  // the system's auto-repeat is no new press
            }
            const KeyCode key = MapKey(event.key.keysym.sym);
            if (key != KeyCode::None) {
                Input::QueueKey(key, pressed);
            }
            // Escape reaches the game as a key and also asks to quit, on the press only.
            if (pressed && key == KeyCode::Escape) {
                AskQuit();
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            // SDL also reports touches as imitation mouse events; the finger cases below handle
            // the real ones, so these would count twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            const glm::vec2 at =
                ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            // Stored before routing, so the wheel case has the latest position even when an
            // overlay took the move.
            mouse_ = at;
            if (const PointerRoute route =
                    ToOverlays(Overlays::MousePointer, PointerPhase::Move, at);
                route != PointerRoute::Game) {
                if (route == PointerRoute::EndGameGesture) {
                    EndMouseGesture();
                }
                break;
            }
            if (touchMode_) {
                // A finger exists only while pressed, so hovering in touch mode queues nothing.
                if (mouseFingerDown_) {
                    Input::QueueTouchMove(0, at);
                }
            } else {
                Input::QueueMouseMove(at);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 at =
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            mouse_ = at;
            // Only the left button can begin or end a press on an overlay; the others are passed
            // as Other.
            const PointerPhase phase = event.button.button != SDL_BUTTON_LEFT ? PointerPhase::Other
                                       : pressed                              ? PointerPhase::Down
                                                                              : PointerPhase::Up;
            if (const PointerRoute route = ToOverlays(Overlays::MousePointer, phase, at);
                route != PointerRoute::Game) {
                if (route == PointerRoute::EndGameGesture) {
                    EndMouseGesture();
                }
                break;
            }
            if (touchMode_) {
                // Drops events that wouldn't change the finger's state, such as a release after a
                // cancel (false == false).
                if (event.button.button != SDL_BUTTON_LEFT || pressed == mouseFingerDown_) {
                    break;
                }
                mouseFingerDown_ = pressed;
                if (pressed) {
                    Input::QueueTouchDown(0, at);
                } else {
                    Input::QueueTouchUp(0, at);
                }
                break;
            }
            const int button = EngineButton(event.button.button);
            if (button >= 0) {
                // The position goes first, so the button change is queued after the point where it
                // happened.
                Input::QueueMouseMove(at);
                Input::QueueMouseButton(button, pressed);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID || touchMode_ ||
                ToOverlays(Overlays::MousePointer, PointerPhase::Other, mouse_) !=
                    PointerRoute::Game) {
                break;
            }
            float x = static_cast<float>(event.wheel.x);
            float y = static_cast<float>(event.wheel.y);
            // Flipped scrolling arrives with its signs reversed; negating gives one direction for
            // all settings, so y = -1 becomes 1.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            Input::QueueScroll({x, y});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window, so they scale straight to the
            // drawable without ToScreen: (0.25, 0.25) on 1600x1200 gives (400, 900).
            const glm::vec2 at{event.tfinger.x * static_cast<float>(drawableSize_.x),
                               static_cast<float>(drawableSize_.y) * (1.0f - event.tfinger.y)};
            const int finger = FingerId(event.tfinger.fingerId);
            const PointerPhase phase = event.type == SDL_FINGERDOWN     ? PointerPhase::Down
                                       : event.type == SDL_FINGERMOTION ? PointerPhase::Move
                                                                        : PointerPhase::Up;
            if (const PointerRoute route = ToOverlays(finger, phase, at);
                route != PointerRoute::Game) {
                if (route == PointerRoute::EndGameGesture) {
                    // Only this finger is cancelled; others held by the game go on.
                    Input::QueueTouchCancel(finger);
                }
                break;
            }
            if (event.type == SDL_FINGERDOWN) {
                Input::QueueTouchDown(finger, at);
            } else if (event.type == SDL_FINGERMOTION) {
                Input::QueueTouchMove(finger, at);
            } else {
                Input::QueueTouchUp(finger, at);
            }
            break;
        }
        default:
            break;
    }
}

void InputTranslator::OnWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (handlers_.focus) {
                handlers_.focus(true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (handlers_.focus) {
                handlers_.focus(false);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            if (handlers_.focus) {
                handlers_.focus(false);
            }
            if (handlers_.pause) {
                handlers_.pause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // SDL also sends this event when a maximised window returns to normal, so the pause is
            // lifted only after a minimise. Resuming comes before focus, the reverse of
            // minimising.
            if (minimised_) {
                minimised_ = false;
                if (handlers_.pause) {
                    handlers_.pause(false);
                }
            }
            if (handlers_.focus) {
                handlers_.focus(true);
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The event gives points; the drawable keeps the ratio it had (the window re-reads
            // the real drawable size after each poll).
            const glm::ivec2 points{event.window.data1, event.window.data2};
            if (points.x <= 0 || points.y <= 0) {
                break;
            }
            // Multiplying before dividing keeps the fraction: 1000 points at 1200/800 give 1500,
            // while 1200/800 alone would truncate to 1. The wide type keeps the product from
            // overflowing. Both lines need the old sizes, so SetSizes must come after.
            const glm::ivec2 drawable{static_cast<int>(static_cast<long long>(points.x) *
                                                       drawableSize_.x / windowSize_.x),
                                      static_cast<int>(static_cast<long long>(points.y) *
                                                       drawableSize_.y / windowSize_.y)};
            SetSizes(points, drawable);
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            AskQuit();
            break;
        default:
            break;
    }
}

}  // namespace Engine
