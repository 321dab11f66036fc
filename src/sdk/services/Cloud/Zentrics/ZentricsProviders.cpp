/*
 * Supplies the analytics centre with one factory per cloud provider key, so that the matching
 * Zentrics object is built when a factory is run and not at registration.
 */
#include "sdk/services/Cloud/Zentrics/ZentricsProviders.h"

#include <memory>

#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Cloud/Zentrics/AmazonZentrics.h"
#include "sdk/services/Cloud/Zentrics/GoogleZentrics.h"

namespace Vorlin::Cloud::Sdk {

void RegisterZentricsProviders() {
    using Services::ExternalServices::Analytics::AnalyticsCenter;
    using Services::ExternalServices::Analytics::IAnalyticsProvider;
    using Services::ExternalServices::Analytics::PROVIDERS;
    // The lambda captures nothing and names the interface pointer as its return type, so ownership
    // of each new back-end passes to whoever runs the factory.
    AnalyticsCenter::RegisterProviderFactory(PROVIDERS::AWS,
                                             []() -> std::unique_ptr<IAnalyticsProvider> {
                                                 return std::make_unique<Amazon::AmazonZentrics>();
                                             });
    AnalyticsCenter::RegisterProviderFactory(PROVIDERS::GCP,
                                             []() -> std::unique_ptr<IAnalyticsProvider> {
                                                 return std::make_unique<Google::GoogleZentrics>();
                                             });
}

}  // namespace Vorlin::Cloud::Sdk
