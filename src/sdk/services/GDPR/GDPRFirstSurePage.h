#pragma once
// GDPRFirstSurePage: the first-run page that asks again; accepting there gives every kind of its
// four switches, as on the first page.
#include "platform/engine/Object.h"
#include "sdk/services/GDPR/GDPRPopUpPage.h"
#include "sdk/services/GDPR/ToggleButton.h"

namespace Vorlin::Services::ExternalServices::GDPR {

class GDPRFirstSurePage : public GDPRPopUpPage {
  public:
    // --- set in the template ---
    Engine::Ref<ToggleButton> YearOldToggle;
    Engine::Ref<ToggleButton> AgreeToggle;
    Engine::Ref<ToggleButton> AdsToggle;
    Engine::Ref<ToggleButton> AnalyticsToggle;

    // ACCEPTED for the kinds of the age, agreement, ads and analytics switches, in this order;
    // then the main state.
    void MainClick() override;
};

}  // namespace Vorlin::Services::ExternalServices::GDPR
