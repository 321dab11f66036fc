#pragma once
// Session: the identity under which the backend knows this device and player: the device
// identifier, and the player's id and token while a session is open. One process-wide instance,
// read from the cache entry "UserSession" on first use; the request layer adds its values to
// every backend request and closes it when the backend reports a wrong token.
//
//   const SessionRef& session = Session::Instance();
//   if (session->IsOpen()) use(*session->Id);
//   session->Close();   // forgets id and token, stores the session
#include <optional>
#include <string>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

class Session;
using SessionRef = Libs::JSON::JSONRef<Session>;

class Session final : public Libs::JSON::JSONBasedClass {
  public:
    static constexpr const char* CACHE_KEY = "UserSession";

    Session() = default;

    // The single session, built from the stored entry on first use (nothing is written then).
    [[nodiscard]] static const SessionRef& Instance();
    // Forgets the instance; the next Instance() reads the cache again. Tests and simulated
    // restarts.
    static void Reset();

    // Same as Init(json, false).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    void Init(const Libs::JSON::JSONObjectRef& json, std::string_view id) override;
    // Fills the session from the object (null counts as an anonymous empty one): "id", "token",
    // "now", "isAnonymous" and "deviceId" (the device's identifier when absent). Saves unless
    // isReload.
    void Init(const Libs::JSON::JSONObjectRef& json, bool isReload);
    // "deviceId", "id", "token", "now", "isAnonymous", in this order; absent values left out.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // "[Session: DeviceId=..., Id=..., Token=..., Now=..., IsAnonymous=True, IsOpen=False]", the
    // token masked as "***" (this text may reach a log line; the token must not).
    [[nodiscard]] std::string ToString() const override;

    // Stores the session under "UserSession", with no expiry.
    void Save() const;
    // Forgets id and token, then saves.
    void Close();

    [[nodiscard]] bool IsOpen() const { return Id.has_value(); }

    std::string DeviceId;
    std::optional<std::string> Id;
    std::optional<std::string> Token;
    std::optional<std::string> Now;
    bool IsAnonymous = false;
};

}  // namespace Vorlin::Services::GamingCloud
