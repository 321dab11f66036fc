#pragma once
// CloudRecordText: the JSON text of a finished record, as the cloud-stream uploader sends it. An
// event is the object of "name", "value" and then every parameter in order; a user-property
// record is the object of its entries in order. Texts are strings, flags true or false, numbers
// are written the same on every device ("." as separator: never the culture's comma; a float by
// its shortest text), enumeration values as their numbers, JSON values as they are. Null values
// are left out; a number that is not finite is written as null.
#include <string>

#include "sdk/services/Cloud/CloudRecord.h"

namespace Vorlin::Cloud::Sdk::CloudRecordText {

[[nodiscard]] std::string EventRecordText(const EventTuple& eventTuple);
[[nodiscard]] std::string UserPropertyRecordText(const CloudProperties& properties);
// Appends one value's JSON text (null for a null value).
void AppendValue(std::string& out,
                 const Services::ExternalServices::Analytics::AnalyticsValue& value);

}  // namespace Vorlin::Cloud::Sdk::CloudRecordText
