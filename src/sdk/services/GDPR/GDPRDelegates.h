#pragma once
// The callback types of the consent service and its pop-up, and the events that carry them.
#include <functional>
#include <string>

#include "sdk/services/GDPR/GDPREvent.h"
#include "sdk/services/SharedEnums.h"

namespace Vorlin::Services::ExternalServices::GDPR {

using GDPRConsentChangedDelegate = std::function<void(
    CONSENT_TARGET consentKey, CONSENT_TYPE oldConsent, CONSENT_TYPE newConsent)>;
using GDPRProviderConsentChangedDelegate =
    std::function<void(CONSENT_TARGET consentKey, CONSENT_TYPE consentType)>;
using GDPRPopUpShownDelegate =
    std::function<void(const std::string& location, bool isForced, const std::string& provider)>;
using GDPRInitializedDelegate = std::function<void()>;
using GDPROnPopUpClosedDelegate = std::function<void()>;

using GDPRConsentChangedEvent = GDPREvent<CONSENT_TARGET, CONSENT_TYPE, CONSENT_TYPE>;
using GDPRProviderConsentChangedEvent = GDPREvent<CONSENT_TARGET, CONSENT_TYPE>;
using GDPRPopUpShownEvent = GDPREvent<const std::string&, bool, const std::string&>;
using GDPRInitializedEvent = GDPREvent<>;
using GDPROnPopUpClosedEvent = GDPREvent<>;

}  // namespace Vorlin::Services::ExternalServices::GDPR
