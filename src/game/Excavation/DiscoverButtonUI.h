#pragma once
// The screen button that opens the first site whose loot is ready (in the order the sites were
// enabled). It shows while at least one enabled site has loot ready.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

class DiscoverButtonUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> _discoverButton;

    // Bound to the button.
    void OnButtonClick();
    void ShowDiscoverButton();
    // Hides the button when no enabled site has loot ready.
    void CheckHideButton();
    [[nodiscard]] bool IsShown() const;
};

void RegisterDiscoverButtonTypes();

}  // namespace Dunmere
