#pragma once
// ToggleButton: the consent switch of the pop-up. It lends a consent kind (id) and an on/off
// state; a button wired to SwitchStatus in the template flips it. Its image shows the enabled or
// the disabled sprite, its label the text.
#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "sdk/services/GDPR/GDPREvent.h"
#include "sdk/services/SharedEnums.h"

class ToggleButton : public Engine::Behaviour {
  public:
    using CONSENT_TARGET = Vorlin::Services::ExternalServices::GDPR::CONSENT_TARGET;
    using ChangedToggleValue = std::function<void(bool value)>;

    // --- set in the template ---
    bool IsEnabled = false;
    CONSENT_TARGET id = CONSENT_TARGET::ANALYTICS;
    std::string Text;
    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Text> Label;
    // Sprite names.
    std::string EnabledTexture;
    std::string DisabledTexture;

    // Raised by SwitchStatus with the new state.
    Vorlin::Services::ExternalServices::GDPR::GDPREvent<bool> OnChangedValue;

    // When first enabled: the image follows IsEnabled, the label shows Text when there is one.
    void OnEnable() override;

    // Stores the state and shows its sprite.
    void SetStatus(bool status);
    // Stores the text and shows it.
    void SetText(const std::string& text);
    // Flips the state, then raises OnChangedValue.
    void SwitchStatus();

  private:
    bool enabledOnce_ = false;
};
