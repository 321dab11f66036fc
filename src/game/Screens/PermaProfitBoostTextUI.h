#pragma once
// The timed boosts' timer texts, each on its boost's timer display: when the display shows and
// then every third frame, UpdateTimer writes the boost's time left into _timeText (else the Text
// on the same object). The permanent boost's reads "mm:ss"; the pop-up boosts' (the two derived
// types) read "hh:mm:ss".
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class PermaProfitBoostTextUI : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> _timeText;
    int _frameCounter = 0;

    void OnEnable() override;
    void Update() override;
    virtual void UpdateTimer();

  protected:
    // The label written to: _timeText, else the Text on this object (null without one).
    [[nodiscard]] Engine::UI::Text* Label();
};

class PopUpProfitBoostTextUI final : public PermaProfitBoostTextUI {
  public:
    void UpdateTimer() override;
};

class PopUpSpeedBoostTextUI final : public PermaProfitBoostTextUI {
  public:
    void UpdateTimer() override;
};

}  // namespace Dunmere
