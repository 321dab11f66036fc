#include "platform/engine/ui/UISystem.h"

#include "platform/engine/ui/Canvas.h"

namespace Engine::UI {

void ProcessFrame(glm::vec2 screenPixels, const PointerFrame& pointer) {
    Canvas::UpdateCanvases(screenPixels);
    if (EventSystem* system = EventSystem::current()) {
        system->Process(pointer);
    }
}

}  // namespace Engine::UI
