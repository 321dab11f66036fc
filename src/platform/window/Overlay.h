#pragma once
// Overlays: what the window draws over the game and lets take the pointer before the game sees
// it: the stand-ins for the outside services' own screens (the showing ad, a visible banner, and
// any later one such as a rate-us prompt). The services' simulators know nothing of SDL: an
// overlay reads a simulator's state each frame and calls its player-facing methods.
//
// The registry asks its overlays topmost first (the last added is on top). A pointer gesture (a
// press, its moves and its release) belongs to whoever takes its press: an overlay covering the
// press point takes the whole gesture, and none of it reaches the game's input queue; moves
// without a press and other buttons or wheel notches over an overlay are dropped too. A gesture
// the game began stays the game's (a drag over a banner keeps its release), unless an overlay
// covers the whole screen (a showing ad): then the game's gesture ends at its next event, a touch
// canceled and a held mouse button released off the screen, and the rest of it is dropped.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/graphics/Rect.h"
#include "platform/engine/ui/Color.h"

namespace Engine {

// How overlays draw: in screen pixels (origin bottom-left), on top of the frame. The frame
// drawer implements it.
class OverlayPainter {
  public:
    virtual ~OverlayPainter() = default;
    [[nodiscard]] virtual glm::vec2 screenSize() const = 0;
    virtual void Box(const Rect& area, Color color) = 0;
    // One line of text centred in the area, at a pixel size (of the screen).
    virtual void Label(const std::string& text, const Rect& area, float pixelSize, Color color,
                       bool bold = false) = 0;
};

enum class PointerPhase {
    Down,
    Move,
    Up,
    // Neither part of a gesture nor one: another mouse button, a wheel notch.
    Other,
};

class Overlay {
  public:
    Overlay() = default;
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;
    virtual ~Overlay() = default;

    // Draws what it shows now (nothing when it shows nothing).
    virtual void Draw(OverlayPainter& painter) const = 0;
    // Whether it shows something at this screen point now (a press there is its).
    [[nodiscard]] virtual bool Covers(glm::vec2 screen, glm::vec2 screenSize) const = 0;
    // The press it covered, then that gesture's moves and its release.
    virtual void OnPointer(PointerPhase phase, glm::vec2 screen, glm::vec2 screenSize) = 0;
    // Whether it covers the whole screen now and keeps all of the pointer from the game.
    [[nodiscard]] virtual bool Modal() const { return false; }
};

// Where a pointer event goes.
enum class PointerRoute {
    Game,
    Overlay,
    // The game's gesture ends here (canceled); the event itself is dropped.
    EndGameGesture,
};

class Overlays {
  public:
    // The mouse's pointer id (fingers use their own ids, which are never negative).
    static constexpr int MousePointer = -1;

    Overlay& Add(std::unique_ptr<Overlay> overlay);
    [[nodiscard]] bool empty() const { return overlays_.empty(); }

    void Draw(OverlayPainter& painter) const;
    // Routes one pointer event.
    PointerRoute Pointer(int pointer, PointerPhase phase, glm::vec2 screen, glm::vec2 screenSize);
    [[nodiscard]] bool AnyModal() const;
    // The topmost overlay showing something at the point, or null.
    [[nodiscard]] Overlay* At(glm::vec2 screen, glm::vec2 screenSize) const;

  private:
    std::vector<std::unique_ptr<Overlay>> overlays_;
    // Gestures in progress by pointer: the overlay holding each, or null for the game's.
    std::map<int, Overlay*> gestures_;
    // The game's gestures ended under a modal overlay: the rest of each is dropped.
    std::set<int> ended_;
};

}  // namespace Engine
