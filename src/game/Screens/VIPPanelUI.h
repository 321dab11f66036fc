#pragma once
// The visiting VIP's button and offer panel. (Stand-in: only what other screens call; the VIP
// fills it in.)
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class VIPPanelUI final : public Engine::Behaviour {
  public:
    void HideVIPPanel() {}
};

}  // namespace Dunmere
