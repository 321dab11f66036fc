#pragma once
// The timed boosts' buttons on the map's screen, each bound in the scene to its WatchRewarded:
// the permanent profit boost's offer button, and the two pop-up buttons that PopUpBoostManager
// shows by turns. A pop-up button sits on the pop-up's own object: Disable hides it (the end
// event of its animation, when it has one), and it may pop up only while its boost does not run.
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class PopUpBoost;

class PermaProfitBoostButtonUI final : public Engine::Behaviour {
  public:
    void WatchRewarded();
};

// What the two pop-up buttons share; each finds its own boost.
class PopUpBoostButtonUI : public Engine::Behaviour {
  public:
    void WatchRewarded();
    void Disable();
    // True while the button's boost does not run (false on a map without that boost).
    [[nodiscard]] bool CanShowPopUp() const;
    // Pops the button up (its animation starts again from the beginning).
    void Show();

  protected:
    PopUpBoostButtonUI() = default;
    [[nodiscard]] virtual PopUpBoost* Boost() const = 0;
};

class PopUpProfitBoostButtonUI final : public PopUpBoostButtonUI {
  protected:
    [[nodiscard]] PopUpBoost* Boost() const override;
};

class PopUpSpeedBoostButtonUI final : public PopUpBoostButtonUI {
  protected:
    [[nodiscard]] PopUpBoost* Boost() const override;
};

}  // namespace Dunmere
