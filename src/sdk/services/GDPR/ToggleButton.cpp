/*
 * Keeps the switch's state and its sprite in step by routing every change through SetStatus; only
 * a flip through SwitchStatus notifies listeners, so code can preset a switch without raising the
 * event.
 */
#include "sdk/services/GDPR/ToggleButton.h"

void ToggleButton::OnEnable() {
    if (enabledOnce_) {
        return;
    }
    enabledOnce_ = true;
    SetStatus(IsEnabled);
    if (!Text.empty() && Label) {
        Label->SetText(Text);
    }
}

void ToggleButton::SetStatus(bool status) {
    IsEnabled = status;
    if (Image) {
        Image->SetSprite(IsEnabled ? EnabledTexture : DisabledTexture);
    }
}

void ToggleButton::SetText(const std::string& text) {
    Text = text;
    if (Label) {
        Label->SetText(Text);
    }
}

void ToggleButton::SwitchStatus() {
    SetStatus(!IsEnabled);
    OnChangedValue.Invoke(IsEnabled);
}
