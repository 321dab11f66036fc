#pragma once
// MapLoadingPanelUI: the switch-map screen's own piece. AutoHide hides the screen's panel; the
// closing clip of the screen's animator calls it with an event at its end (scene data), no code
// does.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

class MapLoadingPanelUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> _mapSwitchPanel;

    void AutoHide();
};

}  // namespace Dunmere
