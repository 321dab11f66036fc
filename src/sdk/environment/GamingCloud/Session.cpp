/*
 * Restores the player's session from the cache on first use and writes it back whenever Init or
 * Close changes it. The fields are public, so a value assigned directly reaches the cache only
 * with the next Save.
 */
#include "sdk/environment/GamingCloud/Session.h"

#include "platform/engine/Application.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/RecordFields.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::GamingCloud {

namespace {

using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;

SessionRef& Slot() {
    return Tools::ProcessState<SessionRef, &Session::Reset, Tools::ResetStage::Instances>::Get();
}

}  // namespace

const SessionRef& Session::Instance() {
    SessionRef& slot = Slot();
    if (!slot) {
        auto session = std::make_shared<Session>();
        // Passing true keeps Init from saving, so restoring does not rewrite the entry it was just
        // read from.
        session->Init(DataCache::GetJSONObject(CACHE_KEY), true);
        slot = SessionRef(std::move(session));
    }
    return slot;
}

void Session::Reset() {
    // Instance() returns a reference to this slot, so a reference kept by a caller is null after
    // this until Instance() runs again.
    Slot().reset();
}

void Session::Init(const Libs::JSON::JSONObjectRef& json) {
    Init(json, false);
}

void Session::Init(const Libs::JSON::JSONObjectRef& json, std::string_view /*id*/) {
    Init(json, false);
}

void Session::Init(const Libs::JSON::JSONObjectRef& json, bool isReload) {
    // Set first as a default that an explicit "isAnonymous" overrides: null gives true, an object
    // with only an "id" gives false.
    IsAnonymous = !json;
    const Libs::JSON::JSONObjectRef source = json ? json : Libs::JSON::JSONObject::Create();
    Id = Fields::Text(source, "id");
    Token = Fields::Text(source, "token");
    Now = Fields::Text(source, "now");
    if (source->Has("isAnonymous")) {
        IsAnonymous = source["isAnonymous"].ToBool();
    }
    if (source->Has("deviceId")) {
        DeviceId = source["deviceId"].ToText();
    } else {
        DeviceId = Engine::SystemInfo::deviceUniqueIdentifier();
    }
    if (!isReload) {
        Save();
    }
}

Libs::JSON::JSONObjectRef Session::ToJSON() const {
    auto json = Libs::JSON::JSONObject::Create();
    json->Add("deviceId", DeviceId);
    Fields::Add(json, "id", Id);
    Fields::Add(json, "token", Token);
    Fields::Add(json, "now", Now);
    json->Add("isAnonymous", IsAnonymous);
    return json;
}

std::string Session::ToString() const {
    const auto flag = [](bool value) { return value ? "True" : "False"; };
    return "[Session: DeviceId=" + DeviceId + ", Id=" + Id.value_or("") +
           ", Token=" + (Token ? "***" : "") + ", Now=" + Now.value_or("") +
           ", IsAnonymous=" + flag(IsAnonymous) + ", IsOpen=" + flag(IsOpen()) + "]";
}

void Session::Save() const {
    DataCache::CacheJSONObject(CACHE_KEY, ToJSON(), -1, TIME_UNIT::Hours, false);
}

void Session::Close() {
    // Only the id and token go; DeviceId, Now and IsAnonymous keep their values and are saved with
    // the closed session.
    Id.reset();
    Token.reset();
    Save();
}

}  // namespace Vorlin::Services::GamingCloud
