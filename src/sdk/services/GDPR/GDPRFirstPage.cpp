/*
 * Runs the first-run page and holds the acceptance helper that other pages share. Show switches
 * both mandatory toggles on and then watches them, and each change recomputes whether the accept
 * button can be used.
 */
#include "sdk/services/GDPR/GDPRFirstPage.h"

#include "sdk/services/GDPR/VorlinGDPRPopUp.h"

namespace Vorlin::Services::ExternalServices::GDPR {

void AcceptAll(VorlinGDPRPopUp& popup, std::initializer_list<const ToggleButton*> toggles) {
    for (const ToggleButton* toggle : toggles) {
        if (toggle != nullptr) {
            // Only the id is read, so a switch that is off still yields ACCEPTED.
            popup.SetUserConsentValue(toggle->id, CONSENT_TYPE::ACCEPTED);
        }
    }
}

void GDPRFirstPage::Show() {
    GDPRPopUpPage::Show();
    if (YearOldToggle) {
        YearOldToggle->IsEnabled = true;
    }
    if (AgreeToggle) {
        AgreeToggle->IsEnabled = true;
    }
    if (AcceptButton) {
        AcceptButton->SetInteractable(true);
    }
    // Followed again at every show; the connections of the last show make way.
    if (YearOldToggle) {
        yearOldWatch_ = YearOldToggle->OnChangedValue.Connect([this](bool) { CheckAccept(); });
    }
    if (AgreeToggle) {
        agreeWatch_ = AgreeToggle->OnChangedValue.Connect([this](bool) { CheckAccept(); });
    }
}

void GDPRFirstPage::CheckAccept() {
    if (!AcceptButton) {
        return;
    }
    // Age on and agreement off gives false. A missing switch counts as off.
    AcceptButton->SetInteractable(YearOldToggle && YearOldToggle->IsEnabled && AgreeToggle &&
                                  AgreeToggle->IsEnabled);
}

void GDPRFirstPage::MainClick() {
    if (PopupManager) {
        // The consents go out before the base call switches the page.
        AcceptAll(*PopupManager,
                  {YearOldToggle.get(), AgreeToggle.get(), AdsToggle.get(), AnalyticsToggle.get()});
    }
    GDPRPopUpPage::MainClick();
}

}  // namespace Vorlin::Services::ExternalServices::GDPR
