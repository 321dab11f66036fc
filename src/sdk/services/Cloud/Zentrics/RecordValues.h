#pragma once
// How the values of a Zentrics record go into the SDK's JSON model and come back from it: the
// stored user properties are kept as JSON in the cache and read back as the plain values they
// were (texts, flags, whole numbers, other numbers), so that an uploader writes them the same way
// before and after a restart. Numbers are written without the device's culture ("." always).
#include "sdk/services/Analytics/AnalyticsParameters.h"
#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Cloud::Sdk::RecordValues {

using Services::ExternalServices::Analytics::AnalyticsValue;

// A node for the value; null for a null value. A float becomes the number of its shortest text
// (0.1f is 0.1), an enumeration value its number.
[[nodiscard]] Libs::JSON::JSONNodeRef ToNode(const AnalyticsValue& value);
// A text, a flag, a 32-bit integer for a whole number that fits, else a double; objects and
// arrays stay JSON values; null for a null-like node.
[[nodiscard]] AnalyticsValue FromNode(const Libs::JSON::JSONNodeRef& node);

}  // namespace Vorlin::Cloud::Sdk::RecordValues
