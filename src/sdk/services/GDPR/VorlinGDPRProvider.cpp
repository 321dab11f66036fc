/*
 * Stands between the consent service and a single pop-up instance. Each show request first calls
 * TestShow, which reuses the pop-up or builds it from the template, and then moves it to a page.
 * Closes and consent changes come back through the two connections in popupConnections_, whose
 * handlers capture the provider and so must not outlive it.
 */
#include "sdk/services/GDPR/VorlinGDPRProvider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "sdk/services/GDPR/GDPRConfig.h"
#include "sdk/services/GDPR/VorlinGDPRPopUp.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::ExternalServices::GDPR {
namespace {

using Tools::LogSource;
using Tools::ShellLog;

}  // namespace

VorlinGDPRProvider::~VorlinGDPRProvider() {
    // The connections are let go before the pop-up is destroyed, so its end cannot call into a
    // provider being torn down.
    popupConnections_.clear();
    if (auto* popup = _popupInstance.get(); popup != nullptr) {
        if (auto* runtime = Engine::Runtime::Current(); runtime != nullptr) {
            runtime->Destroy(popup->gameObject());
        }
    }
}

bool VorlinGDPRProvider::TestShow() {
    if (_popupInstance) {
        return true;
    }
    // Reached with no live pop-up, so connections still held here belong to one destroyed earlier.
    popupConnections_.clear();
    if (Engine::Runtime::Current() == nullptr) {
        ShellLog::LogError(LogSource::GDPR, "No consent pop-up without a running engine");
        return false;
    }
    Engine::GameObject* prefab = GDPRSettings::PopUpTemplate();
    const VorlinGDPRPopUp* original =
        prefab != nullptr ? prefab->GetComponent<VorlinGDPRPopUp>() : nullptr;
    if (original == nullptr) {
        ShellLog::LogError(LogSource::GDPR,
                           "The consent pop-up template has no VorlinGDPRPopUp on its root");
        return false;
    }
    VorlinGDPRPopUp* popup = Engine::Instantiate(*original);
    if (popup == nullptr) {
        ShellLog::LogError(LogSource::GDPR, "The consent pop-up could not be made");
        return false;
    }
    Engine::DontDestroyOnLoad(popup->gameObject());
    _popupInstance = popup;
    // Runs before the provider connects, so events raised while the first page is set up are not
    // passed on.
    popup->Init();
    // Passed on to the handlers connected to the provider when each one arrives.
    popupConnections_.push_back(popup->OnPopUpClosed.Connect([this] { onPopUpClosed_.Invoke(); }));
    popupConnections_.push_back(
        popup->OnProviderChangedConsent.Connect([this](CONSENT_TARGET key, CONSENT_TYPE type) {
            onProviderChangedConsent_.Invoke(key, type);
        }));
    return true;
}

void VorlinGDPRProvider::MoveTo(STATE state) {
    if (auto* popup = _popupInstance.get(); popup != nullptr && popup->ActualState != state) {
        popup->SwitchPage(state);
    }
}

void VorlinGDPRProvider::ShowInitPopUp(const std::string& location) {
    if (!TestShow()) {
        onPopUpClosed_.Invoke();
        return;
    }
    onPopUpShown_.Invoke(location, false, ProviderName);
    // Does nothing on a fresh pop-up, as Init has already shown FIRST_OPEN; it matters for a
    // reused one left in another state, such as NONE after a close.
    MoveTo(STATE::FIRST_OPEN);
}

void VorlinGDPRProvider::ReShowPopUp(const std::string& location) {
    if (!TestShow()) {
        onPopUpClosed_.Invoke();
        return;
    }
    onPopUpShown_.Invoke(location, true, ProviderName);
    // A pop-up made for this very request shows FIRST_OPEN in Init, then moves on within the same
    // call.
    MoveTo(STATE::CONSENT_CHOICE);
}

void VorlinGDPRProvider::ShowNotification() {
    if (!TestShow()) {
        return;
    }
    MoveTo(STATE::NOTIFICATION);
}

}  // namespace Vorlin::Services::ExternalServices::GDPR
