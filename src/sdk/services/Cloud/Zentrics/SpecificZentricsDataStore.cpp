/*
 * Loads and writes one back-end's counters and custom user properties as a single JSON object.
 * Init and ToJSON use the same four keys, so a change to a key or to its form has to be made in
 * both. User properties pass through RecordValues in each direction.
 */
#include "sdk/services/Cloud/Zentrics/SpecificZentricsDataStore.h"

#include "sdk/services/Cloud/Zentrics/Keys.h"
#include "sdk/services/Cloud/Zentrics/RecordValues.h"
#include "sdk/toolkit/JSON/JSONNumber.h"
#include "sdk/toolkit/JSON/JSONObject.h"

namespace Vorlin::Cloud::Sdk {

namespace {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

}  // namespace

void SpecificZentricsDataStore::Init(const JSONObjectRef& json) {
    // Everything is reset first, so a repeated Init does not mix old counts with the loaded ones,
    // and a null object leaves an empty record.
    eventOccurences.clear();
    userProperties = {};
    totalPlayTime = 0.0F;
    ltv_iap = 0.0;
    if (!json) {
        return;
    }
    totalPlayTime = json->Get(Keys::TOTAL_PLAY_TIME).ToFloat();
    ltv_iap = json->Get(Keys::LTV_IAP).ToDouble();
    const auto occurrences = json->Get(EVENT_OCC).As<JSONObject>();
    if (!occurrences) {
        return;
    }
    for (const auto& [name, count] : occurrences->Members()) {
        eventOccurences[name] = count.ToInt();
    }
    if (const auto properties = json->Get(USER_PROPERTIES).As<JSONObject>()) {
        for (const auto& [name, value] : properties->Members()) {
            // The type can narrow here: a property set as the float 2.0 is read back as the
            // integer 2.
            userProperties.Set(name, RecordValues::FromNode(value));
        }
    }
}

JSONObjectRef SpecificZentricsDataStore::ToJSON() const {
    auto json = JSONObject::Create();
    auto occurrences = JSONObject::Create();
    for (const auto& [name, count] : eventOccurences) {
        occurrences->Set(name, Libs::JSON::JSONNumber::Create(count));
    }
    // Written even when no event was counted, because Init stops reading if this object is absent.
    json->Set(EVENT_OCC, occurrences);
    json->Set(Keys::TOTAL_PLAY_TIME, Libs::JSON::JSONNumber::Create(totalPlayTime));
    json->Set(Keys::LTV_IAP, Libs::JSON::JSONNumber::Create(ltv_iap));
    auto properties = JSONObject::Create();
    for (const auto& [name, value] : userProperties) {
        // Set keeps an empty text (Add would drop it); a null value has no node and is left out.
        properties->Set(name, RecordValues::ToNode(value));
    }
    json->Set(USER_PROPERTIES, properties);
    return json;
}

}  // namespace Vorlin::Cloud::Sdk
