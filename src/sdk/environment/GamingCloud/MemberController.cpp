#include "sdk/environment/GamingCloud/MemberController.h"

#include <memory>

#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::GamingCloud {

namespace {

std::unique_ptr<MemberController::Sessions>& Held() {
    return Tools::ProcessState<std::unique_ptr<MemberController::Sessions>,
                               &MemberController::Reset, Tools::ResetStage::Instances>::Get();
}

}  // namespace

const MemberController::Sessions& MemberController::SESSIONS() {
    auto& held = Held();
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
