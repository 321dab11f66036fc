/*
 * Fills, clears and describes one administrator session held in memory. Init replaces the id,
 * token and device identifier together, so opening with a new reply leaves nothing of the previous
 * member behind.
 */
#include "sdk/environment/GamingCloud/MemberSession.h"

#include "platform/engine/Application.h"
#include "sdk/environment/GamingCloud/RecordFields.h"

namespace Vorlin::Services::GamingCloud {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

MemberSession::MemberSession() {
    // An empty object leaves Id and Token unset and still gives the session its "ADMIN_" device
    // identifier, ready before login.
    MemberSession::Init(JSONObject::Create());
}

MemberSession::MemberSession(ENVIRONMENT environment) : MemberSession() {
    Environment = environment;
}

void MemberSession::Init(const JSONObjectRef& json) {
    Id = Fields::Text(json, "id");
    Token = Fields::Text(json, "token");
    if (auto deviceId = Fields::Text(json, "deviceId")) {
        DeviceId = std::move(*deviceId);
    } else {
        DeviceId = "ADMIN_" + Engine::SystemInfo::deviceUniqueIdentifier();
    }
}

JSONObjectRef MemberSession::ToJSON() const {
    auto json = JSONObject::Create();
    if (Id) {
        json->Set("id", JSONNodeRef(*Id));
    }
    if (Token) {
        json->Set("token", JSONNodeRef(*Token));
    }
    // DeviceId is a plain string, so here empty stands for absent.
    if (!DeviceId.empty()) {
        json->Set("deviceId", JSONNodeRef(DeviceId));
    }
    return json;
}

std::string MemberSession::ToString() const {
    return "[MemberSession: Environment=" + WorkspaceSettings::EnvironmentName(Environment) +
           ", DeviceId=" + DeviceId + ", Id=" + Id.value_or("") +
           ", Token=" + (Token ? "***" : "") + ", IsOpen=" + (IsOpen() ? "True" : "False") + "]";
}

void MemberSession::Close() {
    // IsOpen needs both values, so the session counts as closed from here on.
    Id.reset();
    Token.reset();
}

}  // namespace Vorlin::Services::GamingCloud
