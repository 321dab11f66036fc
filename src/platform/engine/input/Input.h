#pragma once
// The pointer as the engine last saw it: the window (or a test) reports where the mouse, or the
// first touch on a touch screen, is in screen pixels (origin bottom-left).
#include <glm/glm.hpp>

namespace Engine {

class Input {
  public:
    [[nodiscard]] static glm::vec3 mousePosition();
    static void SetMousePosition(glm::vec2 position);
    // Back to the start-up state: the pointer at (0, 0). For tests.
    static void ResetState();
};

}  // namespace Engine
