#pragma once
// MemberController: the administrative member's sessions, one per environment (PRODUCTION,
// STAGE and LOCAL), each starting closed whenever the program starts, and the member's
// operations on the backend: create an account, log in and out, list the organisations and
// their applications. The request layer asks it whether a session is open and takes its
// credentials for every administrative request.
//
// A login is made against the production and the stage servers at once (LOCAL alone in a LOCAL
// build), because administrative changes are usually made on both:
//
//   MemberController::Login(mail, password).Then([](const APIResponseRef& reply) { ... });
//   bool open = MemberController::IsSessionOpen();    // the build environment's session
//   MemberController::GetApplications().Then([](const auto& organisationsBySlug) { ... });
//
// Neither the password nor the session tokens are ever written to the log.
#include <map>
#include <optional>
#include <string>

#include "platform/promise/Promise.h"
#include "sdk/environment/GamingCloud/MemberSession.h"
#include "sdk/environment/GamingCloud/Organization.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"

namespace Vorlin::Services::GamingCloud {

class MemberController {
  public:
    MemberController() = delete;

    using Sessions = std::map<ENVIRONMENT, MemberSessionRef>;
    using APIResponseRef = DevTools::Request::APIResponseRef;
    using Organizations = std::map<std::string, OrganizationRef>;

    static constexpr const char* CREATE_ROUTE = "/admin/member/create";
    static constexpr const char* LOGIN_ROUTE = "/admin/member/login";
    static constexpr const char* APPLICATIONS_ROUTE = "/admin/member/get/applications";

    // The three sessions, made on first use.
    [[nodiscard]] static const Sessions& SESSIONS();
    // The session of the environment (absent: the build environment); null for a value outside
    // the three environments.
    [[nodiscard]] static MemberSessionRef GetSession(
        std::optional<ENVIRONMENT> environment = std::nullopt);
    // Whether the session of the environment (absent: the build environment) exists and is open.
    [[nodiscard]] static bool IsSessionOpen(std::optional<ENVIRONMENT> environment = std::nullopt);

    // Creates a member account and opens its sessions with the replies' data. Resolves with the
    // build environment's reply once every server has answered; the first failure rejects and
    // then no session is opened.
    [[nodiscard]] static Platform::Promise<APIResponseRef> Create(const std::string& mail,
                                                                  const std::string& password,
                                                                  const std::string& firstName,
                                                                  const std::string& lastName);
    // Opens the member's sessions as Create does; resolves with null and sends nothing while
    // the build environment's session is open.
    [[nodiscard]] static Platform::Promise<APIResponseRef> Login(const std::string& mail,
                                                                 const std::string& password);
    // Closes the LOCAL session in a LOCAL build, else the PRODUCTION and STAGE sessions.
    static void LogOut();
    // The member's organisations by slug, each with its applications (never cached).
    [[nodiscard]] static Platform::Promise<Organizations> GetApplications();

    // Back to a fresh process: the sessions are made again on next use.
    static void Reset();
};

}  // namespace Vorlin::Services::GamingCloud
