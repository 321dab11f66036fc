#pragma once
// GDPRPopUpPage: one page of the consent pop-up, and the base of the pages with their own
// behaviour. Its buttons call MainClick and SecondaryClick (wired in the template), which move
// the pop-up to the states set in the template. Showing a page activates its object and sets the
// pop-up's background as the page asks.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "sdk/services/GDPR/VorlinGDPRProvider.h"

namespace Vorlin::Services::ExternalServices::GDPR {

class VorlinGDPRPopUp;

class GDPRPopUpPage : public Engine::Behaviour {
  public:
    using STATE = VorlinGDPRProvider::STATE;

    // --- set in the template ---
    bool needBackground = true;
    STATE PageState = STATE::FIRST_OPEN;
    STATE MainClickState = STATE::FIRST_OPEN;
    STATE SecondClickState = STATE::FIRST_OPEN;

    // Set by Init.
    Engine::Ref<VorlinGDPRPopUp> PopupManager;

    // Joins the pop-up; returns the state the page stands for.
    virtual STATE Init(VorlinGDPRPopUp& popupManager);
    virtual void Show();
    virtual void Hide();
    virtual void MainClick();
    virtual void SecondaryClick();
};

}  // namespace Vorlin::Services::ExternalServices::GDPR
