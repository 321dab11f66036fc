#pragma once
// A group of controls: settings that hold for an object and everything under it. alpha
// multiplies the drawn alpha of the group's graphics, down through nested groups; a group that
// is not interactable makes every control under it refuse taps; a group that does not block
// raycasts lets the pointer through its graphics to what lies beneath (the map, or widgets
// below). A group with ignoreParentGroups set is not affected by the groups above it. Disabled
// groups count for nothing.
//
//   {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": false,
//                                      "blocksRaycasts": false, "ignoreParentGroups": false}}
#include "platform/engine/Behaviour.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class CanvasGroup final : public Behaviour {
  public:
    // Kept within 0..1 (not a number reads as 0).
    [[nodiscard]] float alpha() const;
    void SetAlpha(float alpha) { alpha_ = alpha; }
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    [[nodiscard]] bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    [[nodiscard]] bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  private:
    friend void RegisterTypes();
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// What the groups on an object and above it (up to the first that ignores its parents) say.
struct GroupEffect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
[[nodiscard]] GroupEffect GroupEffectOn(const GameObject& object);

}  // namespace Engine::UI
