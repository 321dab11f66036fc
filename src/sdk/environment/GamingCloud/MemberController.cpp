#include "sdk/environment/GamingCloud/MemberController.h"

#include <memory>
#include <mutex>

#include "sdk/toolkit/Services/ServiceState.h"

namespace Vorlin::Services::GamingCloud {

namespace {

std::unique_ptr<MemberController::Sessions>& Held() {
    static std::unique_ptr<MemberController::Sessions> sessions;
    return sessions;
}

}  // namespace

const MemberController::Sessions& MemberController::SESSIONS() {
    auto& held = Held();
    if (!held) {
        static std::once_flag registered;
        std::call_once(registered, [] { Tools::RegisterServiceReset(&MemberController::Reset); });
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

void MemberController::LogOut() {
    if (WorkspaceSettings::GetEnvironment() == ENVIRONMENT::LOCAL) {
        GetSession(ENVIRONMENT::LOCAL)->Close();
        return;
    }
    GetSession(ENVIRONMENT::PRODUCTION)->Close();
    GetSession(ENVIRONMENT::STAGE)->Close();
}

void MemberController::Reset() {
    Held().reset();
}

}  // namespace Vorlin::Services::GamingCloud
