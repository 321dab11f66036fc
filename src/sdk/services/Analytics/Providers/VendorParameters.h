#pragma once
// How the vendor adapters hand the front's values to the vendor SDKs: flags, numbers and texts as
// they are; an enumeration value as its name (its number without one); a JSON value as its
// compact text.
#include "platform/vendors/Analytics/VendorCalls.h"
#include "sdk/services/Analytics/AnalyticsParameters.h"

namespace Vorlin::Services::ExternalServices::Analytics {

[[nodiscard]] Platform::VendorValue ToVendorValue(const AnalyticsValue& value);
[[nodiscard]] Platform::VendorParameters ToVendorParameters(const AnalyticsParameters& parameters);

}  // namespace Vorlin::Services::ExternalServices::Analytics
