/*
 * Carries one player action as a record that can be turned into JSON and back. A new action is
 * first written as a JSON object and then read by Init, the same path a received token takes, so
 * both kinds end up with fields filled by the same rules.
 */
#include "sdk/environment/Security/ActionToken.h"

#include <utility>
#include <vector>

#include "platform/engine/util/Guid.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/Session.h"

namespace Vorlin::Services::Security {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

ActionToken::ActionToken(std::string actionId, const JSONObjectRef& actionData) {
    auto json = JSONObject::Create();
    json->Add("data", actionData);
    json->Add("action_id", JSONNodeRef(actionId));
    json->Add("date", JSONNodeRef(DevTools::Cache::DataCache::GetTimeStamp()));
    json->Add("action_token", JSONNodeRef(NewGuid()));
    ActionToken::Init(json);
}

ActionToken::~ActionToken() {
    std::vector<JSONNodeRef> pending;
    TakeChildren(pending);
    ReleaseAll(pending);
}

void ActionToken::TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept {
    JSONNodeRef held = std::move(data);
    CollectOwned(held, aOut);
}

void ActionToken::Init(const JSONObjectRef& json) {
    if (!json) {
        // A null object leaves the fields as they were, which for a new token means their
        // defaults.
        return;
    }
    m_ActionToken = json["action_token"].ToText();
    action_id = json["action_id"].ToText();
    auto object = json->Get("data").As<JSONObject>();
    // Missing data, or data that is not an object, becomes an empty object.
    data = object ? object : JSONObject::Create();
    date = json["date"].ToDouble();
}

JSONObjectRef ActionToken::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("data", data ? JSONNodeRef(data) : JSONNodeRef(JSONObject::Create()));
    json->Set("action_id", JSONNodeRef(action_id));
    json->Set("date", JSONNodeRef(date));
    json->Set("action_token", JSONNodeRef(m_ActionToken));
    return json;
}

std::string ActionToken::user_token_id() const {
    const auto& session = GamingCloud::Session::Instance();
    // Without a session id the text starts with the underscore: "_daily_rewardaction_token".
    return session->Id.value_or("") + "_" + action_id + "action_token";
}

std::string ActionToken::NewGuid() {
    return Engine::NewGuid();
}

}  // namespace Vorlin::Services::Security
