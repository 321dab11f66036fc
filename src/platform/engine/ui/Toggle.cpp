/*
 * Changes a toggle's state and notifies its receivers.
 */
#include "platform/engine/ui/Toggle.h"

namespace Engine::UI {

void Toggle::SetIsOn(bool value) {
    // Stopping on an equal value also ends the loop when two toggles set each other.
    if (isOn_ == value) {
        return;
    }
    // Stored before the event, so receivers that read isOn() see the new value.
    isOn_ = value;
    onValueChanged.Invoke(value);
}

}  // namespace Engine::UI
