#pragma once
// MemberSession: the session of an administrative member on one environment's backend: the
// device identifier sent with administrative requests, and the member's id and token while
// logged in. Member sessions live in memory only.
#include <optional>
#include <string>

#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

class MemberSession;
using MemberSessionRef = Libs::JSON::JSONRef<MemberSession>;

class MemberSession final : public Libs::JSON::JSONBasedClass {
  public:
    MemberSession();
    explicit MemberSession(ENVIRONMENT environment);

    using JSONBasedClass::Init;
    // "id" and "token" (none when absent), "deviceId" when present, else "ADMIN_" and the
    // device's unique identifier. A null object counts as empty.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "id", "token" and "deviceId", each only when set.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // "[MemberSession: Environment=STAGE, DeviceId=..., Id=..., Token=***, IsOpen=True]": the
    // token is masked (an empty text while there is none), so the text is safe to log.
    [[nodiscard]] std::string ToString() const override;

    // Init with the data of a login or creation reply.
    void Open(const Libs::JSON::JSONObjectRef& json) { Init(json); }
    // Forgets the id and the token; the device identifier stays.
    void Close();
    // Member sessions are not stored.
    void Save() {}

    [[nodiscard]] bool IsOpen() const { return Id.has_value() && Token.has_value(); }

    std::string DeviceId;
    std::optional<std::string> Id;
    std::optional<std::string> Token;
    ENVIRONMENT Environment = ENVIRONMENT::PRODUCTION;
};

}  // namespace Vorlin::Services::GamingCloud
