#pragma once
// An on/off switch: a tap flips isOn; every change raises onValueChanged with the new value.
#include "platform/engine/ui/PersistentEvent.h"
#include "platform/engine/ui/Selectable.h"

namespace Engine::UI {

class Toggle : public Selectable {
  public:
    PersistentEvent<bool> onValueChanged;

    [[nodiscard]] bool isOn() const { return isOn_; }
    // Sets it from code (whether or not the toggle can be used); raises onValueChanged when the
    // value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }

  protected:
    // A tap flips isOn.
    void OnClick() override { SetIsOn(!isOn_); }

  private:
    friend void RegisterTypes();
    bool isOn_ = true;
};

}  // namespace Engine::UI
