#include "sdk/environment/GamingCloud/MemberSession.h"

#include "platform/engine/Application.h"

namespace Vorlin::Services::GamingCloud {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

std::optional<std::string> TextOf(const JSONObjectRef& json, std::string_view key) {
    const JSONNodeRef node = json->Get(key);
    if (node.IsNullLike()) {
        return std::nullopt;
    }
    return node.ToText();
}

}  // namespace

MemberSession::MemberSession() {
    MemberSession::Init(JSONObject::Create());
}

MemberSession::MemberSession(ENVIRONMENT environment) : MemberSession() {
    Environment = environment;
}

void MemberSession::Init(const JSONObjectRef& json) {
    const JSONObjectRef source = json ? json : JSONObject::Create();
    Id = TextOf(source, "id");
    Token = TextOf(source, "token");
    if (auto deviceId = TextOf(source, "deviceId")) {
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
    if (!DeviceId.empty()) {
        json->Set("deviceId", JSONNodeRef(DeviceId));
    }
    return json;
}

void MemberSession::Close() {
    Id.reset();
    Token.reset();
}

}  // namespace Vorlin::Services::GamingCloud
