/*
 * Gives the pages their shared behaviour: joining the pop-up, showing, hiding and turning clicks
 * into page switches. Init has to come first, because until it sets PopupManager clicks do nothing
 * and Show leaves the background as it is.
 */
#include "sdk/services/GDPR/GDPRPopUpPage.h"

#include "platform/engine/GameObject.h"
#include "sdk/services/GDPR/VorlinGDPRPopUp.h"

namespace Vorlin::Services::ExternalServices::GDPR {

GDPRPopUpPage::STATE GDPRPopUpPage::Init(VorlinGDPRPopUp& popupManager) {
    PopupManager = &popupManager;
    return PageState;
}

void GDPRPopUpPage::Show() {
    gameObject()->SetActive(true);
    if (PopupManager) {
        PopupManager->SetBackgroundStatus(needBackground);
    }
}

void GDPRPopUpPage::Hide() {
    gameObject()->SetActive(false);
}

void GDPRPopUpPage::MainClick() {
    if (PopupManager) {
        PopupManager->SwitchPage(MainClickState);
    }
}

void GDPRPopUpPage::SecondaryClick() {
    if (PopupManager) {
        PopupManager->SwitchPage(SecondClickState);
    }
}

}  // namespace Vorlin::Services::ExternalServices::GDPR
