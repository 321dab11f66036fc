/*
 * Forwards one fixed purchase event to the analytics centre and keeps no state.
 */
#include "sdk/services/Analytics/Events/IAPEvents.h"

#include "sdk/services/Analytics/AnalyticsCenter.h"

namespace Vorlin::Services::ExternalServices::Analytics {

void IAPEvents::BuyNoAds() {
    AnalyticsCenter::SendGamePlayEvent("buy no ads", 1.0f);
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
