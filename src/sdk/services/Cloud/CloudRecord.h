#pragma once
// The finished records the Zentrics client hands to its uploaders: an event (its final name, its
// value and its parameters, with the pipeline's own keys already in place) and a user-property
// record (every property of the player, in order). The uploaders own how they leave the device.
#include <string>
#include <tuple>

#include "sdk/services/Analytics/AnalyticsParameters.h"

namespace Vorlin::Cloud::Sdk {

using CloudProperties = Services::ExternalServices::Analytics::AnalyticsParameters;
// (name, value, parameters)
using EventTuple = std::tuple<std::string, float, CloudProperties>;

}  // namespace Vorlin::Cloud::Sdk
