#pragma once
// InputTranslator: turns the window's SDL events into the engine's input queue (Engine::Input),
// the screen's size and the runtime's focus, pause and quit. Pure: it needs no display, so tests
// feed it made-up events.
//
// Window points map to screen pixels: scaled by the drawable / window size ratio (HiDPI) and
// with y flipped (the screen's origin is its bottom left). Touch events always feed touches. In
// touch mode the mouse acts as finger 0; in either mode SDL's mouse events made from touches are
// dropped, so one touch is never both a touch and a click.
//
// Pointer events go to the overlays first (Overlay.h): what they take never reaches the queue.
#include <functional>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/engine/input/KeyCode.h"
#include "platform/window/Overlay.h"

union SDL_Event;

namespace Engine {

class InputTranslator {
  public:
    // What the translator asks of its owner (each may be empty).
    struct Handlers {
        std::function<void()> quit;
        std::function<void(bool focused)> focus;
        std::function<void(bool paused)> pause;
    };

    InputTranslator() = default;
    explicit InputTranslator(Handlers handlers) : handlers_(std::move(handlers)) {}

    // The window's size in points and its drawable size in pixels; also sets the screen's size
    // (0 × 0 sizes are ignored: a minimised window reports them on some systems).
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    void SetTouchMode(bool touchMode) { touchMode_ = touchMode; }
    // The overlays offered each pointer event first (null: none); they must outlive the
    // translator or be unset.
    void SetOverlays(Overlays* overlays) { overlays_ = overlays; }
    [[nodiscard]] bool touchMode() const { return touchMode_; }
    [[nodiscard]] bool minimised() const { return minimised_; }
    // True once a quit was asked for (Escape, the close button, SDL_QUIT).
    [[nodiscard]] bool quitAsked() const { return quitAsked_; }

    // A window point in screen pixels.
    [[nodiscard]] glm::vec2 ToScreen(float x, float y) const;
    void Translate(const SDL_Event& event);

    // The engine's key for an SDL keycode; KeyCode::None when it has none.
    [[nodiscard]] static KeyCode MapKey(int sdlKeycode);

  private:
    void AskQuit();
    void OnWindowEvent(const SDL_Event& event);
    // Where the overlays send a pointer event (the game when there are none).
    [[nodiscard]] PointerRoute ToOverlays(int pointer, PointerPhase phase, glm::vec2 at);
    // Ends the game's gesture of the mouse: finger 0 canceled in touch mode, else the button
    // released off the screen (so that it clicks nothing).
    void EndMouseGesture();

    Handlers handlers_;
    Overlays* overlays_ = nullptr;
    // The mouse's last screen point (for wheel notches, which carry none).
    glm::vec2 mouse_{0.0f, 0.0f};
    glm::ivec2 windowSize_{1, 1};
    glm::ivec2 drawableSize_{1, 1};
    bool touchMode_ = false;
    bool minimised_ = false;
    bool quitAsked_ = false;
    bool mouseFingerDown_ = false;
};

}  // namespace Engine
