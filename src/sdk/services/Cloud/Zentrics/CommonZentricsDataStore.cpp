/*
 * Converts the device record between its fields and a JSON object, using the same keys in both
 * directions. Optional texts pass through two helpers that map a missing key to an empty optional
 * and back, so absence survives a round trip.
 */
#include "sdk/services/Cloud/Zentrics/CommonZentricsDataStore.h"

#include "sdk/services/Cloud/Zentrics/Keys.h"
#include "sdk/toolkit/JSON/JSONObject.h"

namespace Vorlin::Cloud::Sdk {

namespace {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

std::optional<std::string> Text(const JSONObjectRef& json, std::string_view key) {
    const JSONNodeRef node = json->Get(key);
    if (node == nullptr) {
        return std::nullopt;
    }
    return node.ToText();
}

void AddText(const JSONObjectRef& json, std::string_view key,
             const std::optional<std::string>& text) {
    // Tests presence, not content: a text that is set but empty is still written.
    if (text) {
        json->Add(key, JSONNodeRef(*text));
    }
}

}  // namespace

void CommonZentricsDataStore::Init(const JSONObjectRef& json) {
    // Returns before any assignment, so the fields keep whatever they held. With an object, by
    // contrast, a missing text key clears its field.
    if (!json) {
        return;
    }
    userId = Text(json, Keys::USER_ID);
    nb_sessions = json->Get(Keys::NB_SESSIONS).ToInt();
    appSlug = Text(json, Keys::APP_SLUG);
    idfa = Text(json, Keys::IDFA);
    adid = Text(json, Keys::ADID);
    country = Text(json, Keys::COUNTRY);
    gender = Text(json, Keys::GENDER);
    lastSessionDate = Text(json, Keys::LAST_SESSION_DATE);
    currentSessionDate = Text(json, Keys::CURRENT_SESSION_DATE);
    installDate = Text(json, Keys::INSTALL_DATE);
}

JSONObjectRef CommonZentricsDataStore::ToJSON() const {
    auto json = JSONObject::Create();
    AddText(json, Keys::USER_ID, userId);
    // The two numbers have no absent state, so they are written even when 0.
    json->Add(Keys::NB_SESSIONS, nb_sessions);
    AddText(json, Keys::APP_SLUG, appSlug);
    json->Add(Keys::TOTAL_PLAY_TIME, static_cast<double>(totalPlayTime));
    AddText(json, Keys::IDFA, idfa);
    AddText(json, Keys::ADID, adid);
    AddText(json, Keys::COUNTRY, country);
    AddText(json, Keys::GENDER, gender);
    AddText(json, Keys::LAST_SESSION_DATE, lastSessionDate);
    AddText(json, Keys::CURRENT_SESSION_DATE, currentSessionDate);
    AddText(json, Keys::INSTALL_DATE, installDate);
    return json;
}

}  // namespace Vorlin::Cloud::Sdk
