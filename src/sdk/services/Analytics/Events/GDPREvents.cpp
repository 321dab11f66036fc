/*
 * Reports the consent pop-up and consent changes straight to the analytics centre, keeping no
 * state.
 */
#include "sdk/services/Analytics/Events/GDPREvents.h"

#include "sdk/services/Analytics/AnalyticsCenter.h"

namespace Vorlin::Services::ExternalServices::Analytics {

void GDPREvents::PopUpShow(bool isCustom, const std::string& location) {
    AnalyticsCenter::SendGamePlayEvent("show popup GDPR", 1.0f,
                                       {{"custom", isCustom}, {"location", location}});
}

void GDPREvents::ConsentChange(CONSENT_TARGET consentKey, CONSENT_TYPE value) {
    const std::string target(EnumName(consentKey));
    // The event carries the consent as the enum value, while the user property below gets its name
    // as text; both end in the target's name, which keeps targets apart.
    AnalyticsCenter::SendEvent("set consent GDPR " + target, 1.0f, {{"consent", value}},
                               AnalyticsCenter::GetGamePlayProviders(PROVIDERS::AMPLITUDE));
    AnalyticsCenter::SetUserProperty("gdpr consent " + target, std::string(EnumName(value)), {});
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
