#pragma once
// GDPRFirstPage: the first-run page. Its accept button can be used only while the age and the
// agreement switches are both on; accepting gives every kind of its four switches.
#include <initializer_list>

#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Button.h"
#include "sdk/services/GDPR/GDPRPopUpPage.h"
#include "sdk/services/GDPR/ToggleButton.h"

namespace Vorlin::Services::ExternalServices::GDPR {

class GDPRFirstPage : public GDPRPopUpPage {
  public:
    // --- set in the template ---
    Engine::Ref<ToggleButton> YearOldToggle;
    Engine::Ref<ToggleButton> AgreeToggle;
    Engine::Ref<Engine::UI::Button> AcceptButton;
    Engine::Ref<ToggleButton> AdsToggle;
    Engine::Ref<ToggleButton> AnalyticsToggle;

    // Turns both mandatory switches on (their state only; their images follow at their next
    // change), makes the accept button usable and follows the switches from now on.
    void Show() override;
    // ACCEPTED for the kinds of the age, agreement, ads and analytics switches, in this order,
    // whatever the switches show; then the main state.
    void MainClick() override;

  private:
    void CheckAccept();
    Engine::Connection yearOldWatch_;
    Engine::Connection agreeWatch_;
};

// Passes ACCEPTED for the kind of each switch present, in order.
void AcceptAll(VorlinGDPRPopUp& popup, std::initializer_list<const ToggleButton*> toggles);

}  // namespace Vorlin::Services::ExternalServices::GDPR
