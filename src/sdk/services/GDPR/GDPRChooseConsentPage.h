#pragma once
// GDPRChooseConsentPage: the consent choices. Confirming stores the age and agreement kinds as
// ACCEPTED and the ads and analytics kinds as their switches show; with ads or analytics off the
// pop-up moves on to SURE. The back button (closing without a change) is there only once
// consents have been given.
//
// When shown, the ads and analytics switches take the stored consents, so that confirming
// without touching them keeps what the player chose before.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "sdk/services/GDPR/GDPRPopUpPage.h"
#include "sdk/services/GDPR/ToggleButton.h"

class GDPRChooseConsentPage : public Vorlin::Services::ExternalServices::GDPR::GDPRPopUpPage {
  public:
    // --- set in the template ---
    Engine::Ref<ToggleButton> AdsToggle;
    Engine::Ref<ToggleButton> AnalyticsToggle;
    Engine::Ref<ToggleButton> YearOldToggle;
    Engine::Ref<ToggleButton> AgreeToggle;
    Engine::Ref<Engine::GameObject> BackButton;

    STATE Init(Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp& popup) override;
    void Show() override;
    void MainClick() override;
};
