/*
 * Passes ACCEPTED for its four switches through the first page's helper, then lets the base class
 * switch to the main state.
 */
#include "sdk/services/GDPR/GDPRFirstSurePage.h"

#include "sdk/services/GDPR/GDPRFirstPage.h"
#include "sdk/services/GDPR/VorlinGDPRPopUp.h"

namespace Vorlin::Services::ExternalServices::GDPR {

void GDPRFirstSurePage::MainClick() {
    if (PopupManager) {
        AcceptAll(*PopupManager,
                  {YearOldToggle.get(), AgreeToggle.get(), AdsToggle.get(), AnalyticsToggle.get()});
    }
    GDPRPopUpPage::MainClick();
}

}  // namespace Vorlin::Services::ExternalServices::GDPR
