/*
 * Converts the front's parameter values into the type the vendor SDK wrappers take.
 * ToVendorParameters runs each value through ToVendorValue and keeps keys and order.
 */
#include "sdk/services/Analytics/Providers/VendorParameters.h"

#include <type_traits>

namespace Vorlin::Services::ExternalServices::Analytics {

Platform::VendorValue ToVendorValue(const AnalyticsValue& value) {
    return std::visit(
        [&value](const auto& held) -> Platform::VendorValue {
            using H = std::decay_t<decltype(held)>;
            // These two kinds are sent as text, made by the whole value's ToString rather than
            // from the held alternative. A kind added to AnalyticsValue falls into the other
            // branch and must convert to VendorValue, or this stops compiling.
            if constexpr (std::is_same_v<H, AnalyticsValue::Enumerator> ||
                          std::is_same_v<H, Libs::JSON::JSONNodeRef>) {
                return value.ToString();
            } else {
                return held;
            }
        },
        value.storage());
}

Platform::VendorParameters ToVendorParameters(const AnalyticsParameters& parameters) {
    Platform::VendorParameters converted;
    converted.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        converted.emplace_back(key, ToVendorValue(value));
    }
    return converted;
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
