#pragma once
// The map menu: one button per map, each current, reachable or locked. (Stand-in: only what
// other screens call; the map menu fills it in.)
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class MapMenuPanelUI final : public Engine::Behaviour {
  public:
    void HidePanel() {}
};

}  // namespace Dunmere
