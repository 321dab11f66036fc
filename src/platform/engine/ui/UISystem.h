#pragma once
// The user interface's pass of a frame, for the runtime's UI phase (after the input snapshot,
// before Update): every root canvas takes the screen's size and lays out its tree, then the
// current event system handles the primary pointer (a press and a release on the same
// interactable Selectable click it). The window, or a test, supplies the screen size and the
// pointer; a screen size that is not positive leaves the canvases at their last size.
#include <glm/glm.hpp>

#include "platform/engine/input/EventSystem.h"

namespace Engine::UI {

void ProcessFrame(glm::vec2 screenPixels, const PointerFrame& pointer);

}  // namespace Engine::UI
