#pragma once
// RewardedButtonLock: keeps a button that offers a rewarded ad usable only while the monetization
// front is ready and has a rewarded ad ready. A tap disables it at once; it is checked again on
// the front's RewardedStarted and RewardedLoaded events. Goes on the button's own scene object.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Button.h"

namespace Vorlin::Tools::UI {

class RewardedButtonLock : public Engine::Behaviour {
  public:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Refresh();

    Engine::Ref<Engine::UI::Button> _button;
    Engine::ListenerId clickListener_ = 0;
    std::vector<Engine::Connection> connections_;
};

}  // namespace Vorlin::Tools::UI
