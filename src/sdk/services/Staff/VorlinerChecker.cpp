/*
 * Decides staff access in two steps: the engine's install mode is mapped to an InstallSource, and
 * sources that do not pass outright are checked against the staff account list. That list is
 * loaded from a settings asset on first need and cached in process-wide state until Reset.
 */
#include "sdk/services/Staff/VorlinerChecker.h"

#include <algorithm>
#include <optional>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::ExternalServices::VorlinerChecker {

namespace {

// Filled once, at the first use with an engine running.
std::optional<std::vector<std::string>>& Accounts() {
    return Tools::ProcessState<std::optional<std::vector<std::string>>,
                               &VorlinerChecker::Reset>::Get();
}

}  // namespace

void RegisterVorlinerCheckerTypes() {
    Engine::TypeRegistry::Global()
        .Add<VorlinerGameAccountsConfig, Engine::ScriptableObject>("VorlinerGameAccountsConfig")
        .Field("accounts", &VorlinerGameAccountsConfig::accounts);
}

bool VorlinerChecker::IsVorliner(std::string_view GameAccountId) {
    // Relies on the enum's numeric order: Editor (-1), Debug (0) and Test (1) lie below Store (2)
    // and pass at once. Unknown (9999) lies above, so an unrecognised install must match an
    // account.
    if (GetInstallSource() < InstallSource::Store) {
        return true;
    }
    const auto& accounts = VorlinerGameAccounts();
    return std::find(accounts.begin(), accounts.end(), GameAccountId) != accounts.end();
}

VorlinerChecker::InstallSource VorlinerChecker::GetInstallSource() {
    return GetSourceFromEngine();
}

VorlinerChecker::InstallSource VorlinerChecker::GetSourceFromEngine() {
    switch (Engine::Application::installMode()) {
        case Engine::ApplicationInstallMode::Store:
            return InstallSource::Store;
        case Engine::ApplicationInstallMode::DeveloperBuild:
            return InstallSource::Debug;
        case Engine::ApplicationInstallMode::Adhoc:
            return InstallSource::Test;
        case Engine::ApplicationInstallMode::Editor:
            return InstallSource::Editor;
        case Engine::ApplicationInstallMode::Enterprise:
        case Engine::ApplicationInstallMode::Unknown:
            break;
    }
    return InstallSource::Unknown;
}

const std::vector<std::string>& VorlinerChecker::VorlinerGameAccounts() {
    auto& accounts = Accounts();
    if (accounts) {
        return *accounts;
    }
    static const std::vector<std::string> none;
    // Returns without filling the cache, so a call made before the engine runs does not fix an
    // empty list for later ones.
    if (Engine::Runtime::Current() == nullptr) {
        return none;
    }
    // Marks the list as read before loading: a missing asset leaves a cached empty list, and it is
    // not looked for again until Reset.
    accounts.emplace();
    if (Engine::Resources::Exists(VorlinerGameAccountsConfig::ResourcePath)) {
        if (const auto* asset = Engine::Resources::Load<VorlinerGameAccountsConfig>(
                VorlinerGameAccountsConfig::ResourcePath)) {
            *accounts = asset->accounts;
        }
    }
    return *accounts;
}

void VorlinerChecker::Reset() {
    // Destroys the cached vector, so references obtained earlier from VorlinerGameAccounts must
    // not be used afterwards.
    Accounts().reset();
}

}  // namespace Vorlin::Services::ExternalServices::VorlinerChecker
