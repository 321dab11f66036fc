/*
 * Runs the SDK start-up, shares its promise with later callers, and starts the services built on
 * it. Init prepares the application first and, when asked, adds the account steps: authentication,
 * the profile reload and the replay of pooled requests. The promise, the failure flag and the
 * registered service steps live in one process-wide State, and a set failure flag lets a later
 * Init build a new start-up. InitServices calls Init twice and then chains the services in a fixed
 * order, so a registered step must be in place before its turn comes.
 */
#include "sdk/environment/SDK/SDK.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "sdk/environment/GamingCloud/Account.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/LiveOps/LiveOps.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Request/LoginResponse.h"
#include "sdk/environment/Request/VorlinError.h"
#include "sdk/environment/SDK/AccountMode.h"
#include "sdk/environment/Signature/Encryption.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/NET/WebRequest.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin {

namespace {

using Services::DevTools::DataLoader;
using Services::DevTools::Request::ERROR_STATUS;
using Services::DevTools::Request::LoginResponse;
using Services::DevTools::Request::VorlinError;
using Services::GamingCloud::Account;
using Services::GamingCloud::ApplicationController;
using Services::GamingCloud::ApplicationRef;
using Services::GamingCloud::Session;
using Tools::ShellLog;
using LoginPromise = Platform::Promise<SDK::LoginResponseRef>;
using VoidPromise = Platform::Promise<void>;

struct State {
    std::optional<LoginPromise> initPromise;
    bool hasFailed = false;
    // Bumped by Reset, so that a start-up of an earlier test leaves the state alone.
    unsigned generation = 0;
    SDK::ServiceStartup startup;
    // The signature settings are checked once, by the first start-up.
    bool signatureChecked = false;
};

// Its reset drops a start-up in flight with the promise it settles.
State& TheState() {
    return Tools::ProcessState<State, &SDK::Reset, Tools::ResetStage::Instances>::Get();
}

LoginPromise Valid() {
    return LoginPromise::Resolved(LoginResponse::ValidResponse());
}

// The account steps: authenticate (or create an anonymous account when the backend does not
// know the player), reload the profile, replay the pooled requests.
LoginPromise AccountSteps() {
    // In the online account mode an open session is taken as it is.
    const bool sessionStands =
        !Services::DevTools::AccountMode::IsOffline() && Session::Instance()->IsOpen();
    auto authentify = sessionStands ? Platform::Promise<Account::APIResponseRef>::Resolved(nullptr)
                                    : Account::Authentify();
    // The error handler sits on the authentication alone, so a failed profile reload further down
    // does not create a new account.
    return authentify
        .Then([](const Account::APIResponseRef&) {},
              [](const std::exception_ptr& error) -> VoidPromise {
                  try {
                      std::rethrow_exception(error);
                  } catch (const VorlinError& vorlinError) {
                      const ERROR_STATUS code = vorlinError.Code();
                      // Only these three codes lead to an anonymous account; another refusal is
                      // thrown on and ends the start-up with its own error.
                      if (code == ERROR_STATUS::USER_NOT_FOUND ||
                          code == ERROR_STATUS::WRONG_TOKEN ||
                          code == ERROR_STATUS::NOT_LOGGED_IN) {
                          auto parameters = Libs::JSON::JSONObject::Create();
                          parameters->Add("team", "yorv");
                          return Account::CreateAnonymous(parameters)
                              .Then([](const SDK::LoginResponseRef&) {});
                      }
                      throw;
                  }
              })
        .Then([] { return Account::ReloadMyself(true); })
        .Then([](const Services::GamingCloud::SelfUserRef&) {
            // A failed replay is logged and swallowed: the profile is loaded by now, so the
            // start-up still counts as successful.
            return DataLoader::FlushRequestsPool(true).Then(
                [](bool) {},
                [](const std::exception_ptr& error) {
                    ShellLog::Log(Tools::LogSource::Shell, "Failed to flush the requests queue",
                                  Engine::ExceptionMessage(error));
                });
        })
        .Then([] { return LoginResponse::ValidResponse(); });
}

// An empty std::function would throw when called, so an unregistered step becomes a resolved
// promise and the chain goes on.
VoidPromise RunStep(const SDK::StartStep& step) {
    return step ? step() : VoidPromise::Resolved();
}

}  // namespace

Platform::Promise<SDK::LoginResponseRef> SDK::Init(bool autoCreateAccount, bool isAdmin,
                                                   bool isSDKInit) {
    // A step of the start-up that waited for the shared promise would be waiting for itself, so it
    // gets its answer at once.
    if (isSDKInit) {
        return Valid();
    }
    State& state = TheState();
    if (state.initPromise && !state.hasFailed) {
        return autoCreateAccount ? *state.initPromise : Valid();
    }
    // Cleared before the steps begin, so that a failure reported while they are being set up is
    // not wiped out afterwards.
    state.hasFailed = false;
    if (!state.signatureChecked) {
        // Refuses settings that are missing or wrong (logged, never shown) before any request;
        // signed requests then fail.
        state.signatureChecked = true;
        if (!Services::DevTools::Encryption::IsConfigured()) {
            (void)Services::DevTools::Encryption::Init();
        }
    }
    // Copied into the failure handler: if Reset raises the counter from 0 to 1 while this start-up
    // runs, its late failure finds 1 instead of 0 and does not mark the newer state as failed.
    const unsigned generation = state.generation;
    VoidPromise application = ApplicationController::Init(isAdmin);
    LoginPromise startup = autoCreateAccount
                               ? application.Then([] { return AccountSteps(); })
                               : application.Then([] { return LoginResponse::ValidResponse(); });
    LoginPromise shared =
        startup.Then([](const LoginResponseRef& response) { return response; },
                     [generation](const std::exception_ptr& error) -> LoginPromise {
                         ShellLog::Log(Engine::ExceptionMessage(error));
                         if (TheState().generation == generation) {
                             TheState().hasFailed = true;
                         }
                         // Thrown on after the logging, so that whoever holds the shared promise
                         // still sees the rejection.
                         std::rethrow_exception(error);
                     });
    state.initPromise = shared;
    return shared;
}

Platform::Promise<bool> SDK::InitServices() {
    Init(true, false, false)
        .Done([](const LoginResponseRef&) {},
              [](const std::exception_ptr& error) {
                  ShellLog::Log(Tools::LogSource::Shell,
                                "Failed to init the SDK with account creation",
                                Engine::ExceptionMessage(error));
              });
    // The call above has just stored a start-up, so unless that one has already failed, this call
    // resolves at once and the services do not wait for the account. After such a failure it
    // builds a start-up without the account steps.
    return Init(false, false, false)
        .Then([](const LoginResponseRef& response) { return response; },
              [](const std::exception_ptr& error) {
                  ShellLog::Log(Tools::LogSource::Shell,
                                "Failed to init the SDK without account creation",
                                Engine::ExceptionMessage(error));
                  return LoginResponse::InvalidResponse();
              })
        .Then([](const LoginResponseRef&) {
            return ApplicationController::GetSelectedApplication(false);
        })
        .Then([](const ApplicationRef& application) {
            // Read when this step runs, not when InitServices is called, so steps registered in
            // between still count.
            const ServiceStartup& startup = TheState().startup;
            if (application && application->ModulesConfig.contains("achievements")) {
                return RunStep(startup.achievementsInit);
            }
            return VoidPromise::Resolved();
        })
        .Then([] { return RunStep(TheState().startup.shopInit); })
        .Then([] { return RunStep(TheState().startup.shopLoadStartingInventory); })
        .Then([] { return Services::GamingCloud::LiveOps::GetAll(); })
        .Then([](const Libs::JSON::JSONObjectRef&) { return true; });
}

Platform::Promise<Libs::JSON::JSONNodeRef> SDK::Ping() {
    // Goes straight to the web request layer instead of RequestHandler, so this call does not wait
    // for the start-up.
    const std::string url =
        "https://" + std::string(Services::GamingCloud::WorkspaceSettings::ProductionHost());
    return Tools::NET::WebRequest::PostRequest(url, Libs::JSON::JSONObject::Create(), 5000);
}

void SDK::ClearCache() {
    Session::Instance()->Save();
}

// Replaces the whole set: registering shopInit alone clears the other two steps.
void SDK::SetServiceStartup(ServiceStartup startup) {
    TheState().startup = std::move(startup);
}

void SDK::Reset() {
    State& state = TheState();
    state.initPromise.reset();
    state.hasFailed = false;
    // Raised rather than zeroed with the rest: back at 0 it would match a start-up begun under
    // generation 0, whose failure would then mark the fresh state as failed.
    ++state.generation;
    state.startup = {};
    state.signatureChecked = false;
}

}  // namespace Vorlin
