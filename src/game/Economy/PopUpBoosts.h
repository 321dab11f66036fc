#pragma once
// The two pop-up boosts (profit and speed) as the shop sees them: time bought for a boost starts
// it or lengthens it. (Stand-in: only what other features call; the timed boosts fill it in.)
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class PopUpProfitBoost final : public Engine::Behaviour {
  public:
    void ActivateBoostIAP(float /*time*/) {}
    [[nodiscard]] bool HasBoost() const { return false; }
};

class PopUpSpeedBoost final : public Engine::Behaviour {
  public:
    void ActivateBoostIAP(float /*time*/) {}
    [[nodiscard]] bool HasBoost() const { return false; }
};

}  // namespace Dunmere
