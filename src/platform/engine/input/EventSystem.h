#pragma once
// The event system routes the pointer to the user interface. current() is the first enabled
// event system of the loaded scenes; RaycastAll finds the UI graphics (texts and images) under
// a screen point. Every graphic with a RectTransform counts as drawn on the screen overlay, and
// later objects in the hierarchy are drawn over earlier ones.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Engine {

struct PointerEventData {
    // Screen pixels, origin bottom-left.
    glm::vec2 position{0.0f, 0.0f};
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    // Drawing order: higher is drawn later (on top).
    int depth = 0;
};

class EventSystem final : public Behaviour {
  public:
    // Null when no enabled event system is on an active object.
    [[nodiscard]] static EventSystem* current();

    // The enabled graphics on active objects whose rectangle holds the point, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
};

}  // namespace Engine
