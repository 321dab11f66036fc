#pragma once
// PopUpBoostManager: offers the two pop-up boosts by turns. From Init on, while the map lives,
// each interval of _waitTimer seconds (game time) pops up the next button: speed, profit,
// speed... (the first at once when the interval is 0); a button pops up only while its boost does
// not run.
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class PopUpProfitBoostButtonUI;
class PopUpSpeedBoostButtonUI;

class PopUpBoostManager final : public Engine::Behaviour {
  public:
    // --- fields, in declared order ---
    // Seconds between two pop-ups; set on the map.
    float _waitTimer = 0.0f;
    float _timer = 0.0f;
    Engine::Ref<PopUpSpeedBoostButtonUI> _speedBoostButton;
    Engine::Ref<PopUpProfitBoostButtonUI> _profitBoostButton;
    // Pop-ups offered so far.
    int _boostIndex = 0;

    // Map start (15th in the map's order): the offers' clock starts. Both buttons must be set
    // and the interval must be a number of seconds, 0 or more (errors of the map).
    void Init();
    // 0: the speed pop-up, 1: the profit pop-up, each when its boost does not run.
    void ActivateBoost(int index);

    void Update() override;

  private:
    // One frame of the offers' clock.
    void Step();

    bool running_ = false;
};

void RegisterPopUpBoostManagerType();

}  // namespace Dunmere
