#pragma once
// MemberController: the administrative member's sessions, one per environment (PRODUCTION,
// STAGE and LOCAL), each starting closed whenever the program starts. The request layer asks it
// whether a session is open and takes its credentials for every administrative request.
//
// Member login and the member's organisations come with the developer tooling; Open on a
// session stands in for a login meanwhile (tests open sessions that way).
//
//   MemberController::GetSession(ENVIRONMENT::STAGE)->Open(loginData);
//   bool open = MemberController::IsSessionOpen();    // the build environment's session
#include <map>
#include <optional>

#include "sdk/environment/GamingCloud/MemberSession.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"

namespace Vorlin::Services::GamingCloud {

class MemberController {
  public:
    MemberController() = delete;

    using Sessions = std::map<ENVIRONMENT, MemberSessionRef>;

    // The three sessions, made on first use.
    [[nodiscard]] static const Sessions& SESSIONS();
    // The session of the environment (absent: the build environment); null for a value outside
    // the three environments.
    [[nodiscard]] static MemberSessionRef GetSession(
        std::optional<ENVIRONMENT> environment = std::nullopt);
    // Whether the session of the environment (absent: the build environment) exists and is open.
    [[nodiscard]] static bool IsSessionOpen(std::optional<ENVIRONMENT> environment = std::nullopt);
    // Closes the LOCAL session in a LOCAL build, else the PRODUCTION and STAGE sessions.
    static void LogOut();

    // Back to a fresh process: the sessions are made again on next use.
    static void Reset();
};

}  // namespace Vorlin::Services::GamingCloud
