#pragma once
// EventSystemExtensions: whether the pointer is over the user interface. The game's camera and
// worker input handlers ignore a touch for which this holds.
#include <glm/glm.hpp>

#include "platform/engine/input/EventSystem.h"

namespace Vorlin::Tools::Extensions::EventSystemExtensions {

// The given event system is not consulted; the current one is. True when none is current (input
// is then treated as over the interface); else true when a UI raycast at the pointer's position
// hits an active object that carries a button or an image.
[[nodiscard]] bool IsTouchOverUIObject(const Engine::EventSystem* eventSystem);
// The same test at a screen point (pixels from the bottom-left): one finger of several.
[[nodiscard]] bool IsTouchOverUIObject(const Engine::EventSystem* eventSystem,
                                       glm::vec2 screenPoint);

}  // namespace Vorlin::Tools::Extensions::EventSystemExtensions
