/*
 * Fills the front's factory list with the vendor adapters, leaving existing entries alone. No
 * adapter is built here; that happens when the front calls a factory.
 */
#include "sdk/services/Analytics/Providers/VendorProviders.h"

#include <memory>

#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Analytics/Providers/AmplitudeProvider.h"
#include "sdk/services/Analytics/Providers/FacebookAnalytics.h"
#include "sdk/services/Analytics/Providers/GameAnalyticsProvider.h"
#include "sdk/services/Analytics/Providers/TenjinProvider.h"

namespace Vorlin::Services::ExternalServices::Analytics {

namespace {

// The check before registering makes order matter: a replacement factory has to be registered
// before this runs to be kept. The factory captures nothing and makes a new adapter at each call.
template <class Adapter>
void RegisterDefault(PROVIDERS provider) {
    if (!AnalyticsCenter::HasProviderFactory(provider)) {
        AnalyticsCenter::RegisterProviderFactory(provider,
                                                 [] { return std::make_unique<Adapter>(); });
    }
}

}  // namespace

void RegisterVendorProviders() {
    RegisterDefault<FacebookAnalytics>(PROVIDERS::FACEBOOK);
    RegisterDefault<TenjinProvider>(PROVIDERS::TENJIN);
    RegisterDefault<GameAnalyticsProvider>(PROVIDERS::GAME_ANALYTICS);
    RegisterDefault<AmplitudeProvider>(PROVIDERS::AMPLITUDE);
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
