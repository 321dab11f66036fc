#pragma once
// IPopUpProvider: what the consent service asks of the pop-up that collects the consents. The
// provider raises OnPopUpShown when it shows the pop-up, OnPopUpClosed when the player closes it,
// and OnProviderChangedConsent for every consent the player sets.
#include <string>

#include "sdk/services/GDPR/GDPRDelegates.h"

namespace Vorlin::Services::ExternalServices::GDPR {

class IPopUpProvider {
  public:
    IPopUpProvider() = default;
    IPopUpProvider(const IPopUpProvider&) = delete;
    IPopUpProvider& operator=(const IPopUpProvider&) = delete;
    virtual ~IPopUpProvider() = default;

    [[nodiscard]] virtual GDPRPopUpShownEvent& OnPopUpShown() = 0;
    [[nodiscard]] virtual GDPROnPopUpClosedEvent& OnPopUpClosed() = 0;
    [[nodiscard]] virtual GDPRProviderConsentChangedEvent& OnProviderChangedConsent() = 0;
    [[nodiscard]] virtual std::string Name() const = 0;
    // The first-run pop-up.
    virtual void ShowInitPopUp(const std::string& location) = 0;
    // The pop-up opened on request, on the consent choices.
    virtual void ReShowPopUp(const std::string& location) = 0;
    // The reminder that some consent is not given.
    virtual void ShowNotification() = 0;
};

}  // namespace Vorlin::Services::ExternalServices::GDPR
