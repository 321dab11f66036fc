#pragma once
// SpecificZentricsDataStore: what one Zentrics back-end keeps for itself: how many times it sent
// each event name, the application run time it has counted over all processes, the lifetime
// value of the purchases it sent, and the custom user properties set so far. Stored in the cache
// under the back-end's own key.
#include <map>
#include <string>

#include "sdk/services/Analytics/AnalyticsParameters.h"
#include "sdk/toolkit/JSON/JSONBasedClass.h"

namespace Vorlin::Cloud::Sdk {

class SpecificZentricsDataStore final : public Libs::JSON::JSONBasedClass {
  public:
    static constexpr const char* EVENT_OCC = "event_occurences";
    static constexpr const char* USER_PROPERTIES = "user_properties";

    using JSONBasedClass::Init;
    // Null: empty maps. Otherwise "total_play_time", "ltv_iap", the occurrence counts and, when
    // those are present, the user properties (read back as plain values).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "event_occurences", "total_play_time", "ltv_iap", "user_properties".
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    std::map<std::string, int> eventOccurences;
    float totalPlayTime = 0.0F;
    double ltv_iap = 0.0;
    // In the order they were first set.
    Services::ExternalServices::Analytics::AnalyticsParameters userProperties;
};

using SpecificZentricsDataStoreRef = Libs::JSON::JSONRef<SpecificZentricsDataStore>;

}  // namespace Vorlin::Cloud::Sdk
