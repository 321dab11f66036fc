/*
 * Manages the member sessions, one for each server environment, and the requests that open them.
 * Create and Login both post through OpenSessions, which hands each server's reply to that
 * server's session and returns only the reply of the build's environment. The session map is built
 * on first use and lives until Reset, so access goes through SESSIONS or GetSession. Calls without
 * an environment mean the build's own.
 */
#include "sdk/environment/GamingCloud/MemberController.h"

#include <memory>

#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::GamingCloud {

namespace {

using DevTools::DataLoader;
using DevTools::Request::RequestHandler;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

// A null pointer means that the sessions have not been built yet or were dropped by Reset.
std::unique_ptr<MemberController::Sessions>& Held() {
    return Tools::ProcessState<std::unique_ptr<MemberController::Sessions>,
                               &MemberController::Reset, Tools::ResetStage::Instances>::Get();
}

// Posts to every server of the build (no application slug, no member credentials), opens each
// server's session with its reply's data once all have answered, and hands on the build
// environment's reply.
Platform::Promise<MemberController::APIResponseRef> OpenSessions(const char* route,
                                                                 const JSONObjectRef& parameters) {
    return RequestHandler::PostAsAdminForStageProd(route, parameters, false, true)
        .Then([](const RequestHandler::ResponsesByEnvironment& replies) {
            for (const auto& [environment, reply] : replies) {
                if (const MemberSessionRef session = MemberController::GetSession(environment)) {
                    // A server without a reply is not skipped: its session is given a null object
                    // instead of data.
                    session->Open(reply ? reply->Data : JSONObjectRef());
                }
            }
            const auto own = replies.find(WorkspaceSettings::GetEnvironment());
            // The result is null when the build's environment is not among the replies, so callers
            // must check it before use.
            return own == replies.end() ? MemberController::APIResponseRef() : own->second;
        });
}

}  // namespace

const MemberController::Sessions& MemberController::SESSIONS() {
    auto& held = Held();
    // Built on demand, so the first call after a Reset starts with three new sessions. The
    // returned reference must not be kept across a Reset, which destroys the map.
    if (!held) {
        held = std::make_unique<Sessions>();
        for (const ENVIRONMENT environment :
             {ENVIRONMENT::PRODUCTION, ENVIRONMENT::STAGE, ENVIRONMENT::LOCAL}) {
            held->emplace(environment, std::make_shared<MemberSession>(environment));
        }
    }
    return *held;
}

MemberSessionRef MemberController::GetSession(std::optional<ENVIRONMENT> environment) {
    const auto& sessions = SESSIONS();
    const auto found = sessions.find(environment.value_or(WorkspaceSettings::GetEnvironment()));
    return found == sessions.end() ? MemberSessionRef() : found->second;
}

bool MemberController::IsSessionOpen(std::optional<ENVIRONMENT> environment) {
    const MemberSessionRef session = GetSession(environment);
    return session && session->IsOpen();
}

Platform::Promise<MemberController::APIResponseRef> MemberController::Create(
    const std::string& mail, const std::string& password, const std::string& firstName,
    const std::string& lastName) {
    auto parameters = JSONObject::Create();
    parameters->Add("mail", JSONNodeRef(mail));
    parameters->Add("password", JSONNodeRef(password));
    parameters->Add("firstname", JSONNodeRef(firstName));
    parameters->Add("lastname", JSONNodeRef(lastName));
    // Unlike Login, this sends the request even when a session is already open.
    return OpenSessions(CREATE_ROUTE, parameters);
}

Platform::Promise<MemberController::APIResponseRef> MemberController::Login(
    const std::string& mail, const std::string& password) {
    // Only the build environment's session is checked. If it is open, no request is sent and the
    // promise resolves with null, so a null reply here does not mean that the login failed.
    if (IsSessionOpen()) {
        return Platform::Promise<APIResponseRef>::Resolved(APIResponseRef());
    }
    auto parameters = JSONObject::Create();
    parameters->Add("mail", JSONNodeRef(mail));
    parameters->Add("password", JSONNodeRef(password));
    return OpenSessions(LOGIN_ROUTE, parameters);
}

void MemberController::LogOut() {
    // A local build closes only its local session; any other build closes production and stage
    // together. GetSession cannot return null here, because SESSIONS creates all three.
    if (WorkspaceSettings::GetEnvironment() == ENVIRONMENT::LOCAL) {
        GetSession(ENVIRONMENT::LOCAL)->Close();
        return;
    }
    GetSession(ENVIRONMENT::PRODUCTION)->Close();
    GetSession(ENVIRONMENT::STAGE)->Close();
}

Platform::Promise<MemberController::Organizations> MemberController::GetApplications() {
    return DataLoader::GetMap<Organization>(APPLICATIONS_ROUTE, "memberships", nullptr,
                                            std::nullopt, false, std::nullopt, true, false, true,
                                            false, 3, DataLoader::TIME_UNIT::Hours);
}

void MemberController::Reset() {
    Held().reset();
}

}  // namespace Vorlin::Services::GamingCloud
