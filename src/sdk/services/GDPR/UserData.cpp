/*
 * Keeps the consents in a short ordered list searched by name, and converts it to and from a flat
 * JSON object. SetConsent is the single way in, for callers and for Init alike, so each name
 * appears once and only ACCEPTED or DENIED gets stored.
 */
#include "sdk/services/GDPR/UserData.h"

#include <algorithm>

namespace Vorlin::Services::ExternalServices::GDPR {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

UserData::UserData(const JSONNodeRef& node) {
    if (node == nullptr) {
        return;
    }
    if (auto json = node.As<JSONObject>()) {
        // A node that is not an object skips this, leaving the record empty, which IsGDPRNeeded
        // reports as true.
        UserData::Init(json);
    }
}

CONSENT_TYPE UserData::GetConsent(std::string_view key) const {
    const auto it = std::find_if(_consents.begin(), _consents.end(),
                                 [key](const Consent& consent) { return consent.first == key; });
    return it != _consents.end() ? it->second : CONSENT_TYPE::UNKNOWN;
}

bool UserData::SetConsent(std::string_view key, CONSENT_TYPE consent) {
    if (consent != CONSENT_TYPE::ACCEPTED && consent != CONSENT_TYPE::DENIED) {
        return false;
    }
    const auto it = std::find_if(_consents.begin(), _consents.end(),
                                 [key](const Consent& stored) { return stored.first == key; });
    if (it == _consents.end()) {
        _consents.emplace_back(std::string(key), consent);
        return true;
    }
    if (it->second == consent) {
        return false;
    }
    it->second = consent;
    return true;
}

// An empty record gives false, as any_of has nothing to find; IsGDPRNeeded tells that case apart.
bool UserData::NotAllAccepted() const {
    return std::any_of(_consents.begin(), _consents.end(), [](const Consent& consent) {
        return consent.second != CONSENT_TYPE::ACCEPTED;
    });
}

void UserData::Init(const JSONObjectRef& json) {
    // Reading replaces the record instead of merging into it, so a null object empties it.
    _consents.clear();
    if (!json) {
        return;
    }
    for (const auto& [key, value] : json->Members()) {
        const int number = value.ToInt();
        // The number is checked before the cast, so an unknown one never becomes a CONSENT_TYPE.
        if (number == static_cast<int>(CONSENT_TYPE::ACCEPTED) ||
            number == static_cast<int>(CONSENT_TYPE::DENIED)) {
            SetConsent(key, static_cast<CONSENT_TYPE>(number));
        }
    }
}

JSONObjectRef UserData::ToJSON() const {
    auto json = JSONObject::Create();
    for (const auto& [key, consent] : _consents) {
        json->Add(key, static_cast<int>(consent));
    }
    return json;
}

}  // namespace Vorlin::Services::ExternalServices::GDPR
