#pragma once
// The player level's view: the level label, the progress bar, the level-up button and the reward
// panel. (Stand-in: only what other screens call; the player level fills it in.)
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class LevelUpPanelUI final : public Engine::Behaviour {
  public:
    void HideLevelUpPanel() {}
};

}  // namespace Dunmere
