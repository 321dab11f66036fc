#pragma once
// The settings button and its drawer. (Stand-in: only what other screens call; the settings
// drawer fills it in.)
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class SettingsButtonUI final : public Engine::Behaviour {
  public:
    void OpenCloseSettings() {}
    void OpenSettings() {}
    void CloseSettings() {}
};

}  // namespace Dunmere
