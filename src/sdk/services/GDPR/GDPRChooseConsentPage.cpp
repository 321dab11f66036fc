/*
 * Confirms the player's consent choices and decides which page follows. Show loads the stored
 * consents into the ads and analytics switches, and MainClick reads those switches back and passes
 * them to the pop-up. The base page does the activating and the switching to the template's state,
 * so each override adds its own step around the base call.
 */
#include "sdk/services/GDPR/GDPRChooseConsentPage.h"

#include "sdk/services/GDPR/GDPRFirstPage.h"
#include "sdk/services/GDPR/GDPRManager.h"
#include "sdk/services/GDPR/VorlinGDPRPopUp.h"

namespace {

using Vorlin::Services::ExternalServices::GDPR::CONSENT_TYPE;
using Vorlin::Services::ExternalServices::GDPR::GDPRManager;

// A switch takes the stored consent of its kind; without one it keeps its state.
void ShowStored(ToggleButton* toggle) {
    if (toggle == nullptr) {
        return;
    }
    switch (GDPRManager::Instance().GetUserConsent(toggle->id)) {
        case CONSENT_TYPE::ACCEPTED:
            toggle->SetStatus(true);
            break;
        case CONSENT_TYPE::DENIED:
            toggle->SetStatus(false);
            break;
        case CONSENT_TYPE::UNKNOWN:
            break;
    }
}

CONSENT_TYPE ConsentOf(const ToggleButton& toggle) {
    return toggle.IsEnabled ? CONSENT_TYPE::ACCEPTED : CONSENT_TYPE::DENIED;
}

}  // namespace

GDPRChooseConsentPage::STATE GDPRChooseConsentPage::Init(
    Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp& popup) {
    if (BackButton) {
        // IsGDPRNeeded is true while nothing is stored in Europe, and then the button is hidden.
        BackButton->SetActive(!GDPRManager::Instance().IsGDPRNeeded());
    }
    return GDPRPopUpPage::Init(popup);
}

void GDPRChooseConsentPage::Show() {
    // Outside Europe the manager answers ACCEPTED, so both switches turn on.
    ShowStored(AdsToggle.get());
    ShowStored(AnalyticsToggle.get());
    GDPRPopUpPage::Show();
}

void GDPRChooseConsentPage::MainClick() {
    if (!PopupManager) {
        return;
    }
    auto& popup = *PopupManager;
    Vorlin::Services::ExternalServices::GDPR::AcceptAll(popup,
                                                        {YearOldToggle.get(), AgreeToggle.get()});
    if (AdsToggle) {
        popup.SetUserConsentValue(AdsToggle->id, ConsentOf(*AdsToggle));
    }
    if (AnalyticsToggle) {
        popup.SetUserConsentValue(AnalyticsToggle->id, ConsentOf(*AnalyticsToggle));
    }
    // A missing switch doesn't count as off: ads on with no analytics switch gives false and
    // false, and the page moves on normally.
    const bool adsOff = AdsToggle && !AdsToggle->IsEnabled;
    const bool analyticsOff = AnalyticsToggle && !AnalyticsToggle->IsEnabled;
    if (adsOff || analyticsOff) {
        // The choices have already been passed on here, DENIED ones included, before SURE is
        // shown.
        popup.SwitchPage(STATE::SURE);
        return;
    }
    if (BackButton) {
        BackButton->SetActive(true);
    }
    GDPRPopUpPage::MainClick();
}
