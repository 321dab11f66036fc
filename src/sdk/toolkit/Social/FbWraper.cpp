#include "sdk/toolkit/Social/FbWraper.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "sdk/toolkit/JSON/JSON.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Tools::Facebook {

using Libs::JSON::JSONObjectRef;

// What the SDK's handlers reach: they may outlive the wrapper (a reset), so they hold it weakly.
struct FbWraper::Shared {
    // The time scale the game had when the overlay covered it; set while it is hidden.
    std::optional<float> savedTimeScale;

    void HideGame(bool isGameShown) {
        if (Engine::Runtime::Current() == nullptr) {
            return;
        }
        if (!isGameShown) {
            // Hidden twice in a row keeps the scale saved the first time.
            if (!savedTimeScale) {
                savedTimeScale = Engine::Time::timeScale();
            }
            Engine::Time::SetTimeScale(0.0f);
        } else if (savedTimeScale) {
            Engine::Time::SetTimeScale(*std::exchange(savedTimeScale, std::nullopt));
        }
    }
};

namespace {

struct WrapperSlot {
    std::unique_ptr<FbWraper> instance;
};
using Wrapper = ProcessState<WrapperSlot, &FbWraper::Reset, ResetStage::Instances>;

}  // namespace

FbWraper::FbWraper() : shared_(std::make_shared<Shared>()) {
    std::weak_ptr<Shared> weak = shared_;
    Platform::Vendors::Social().Init(
        [] {
            auto& network = Platform::Vendors::Social();
            if (network.IsInitialized()) {
                network.ActivateApp();
            } else {
                ShellLog::Log("Failed to Initialize the Facebook SDK");
            }
        },
        [weak](bool isGameShown) {
            if (const auto shared = weak.lock()) {
                shared->HideGame(isGameShown);
            }
        });
}

FbWraper::~FbWraper() = default;

FbWraper& FbWraper::Instance() {
    auto& slot = Wrapper::Get();
    if (!slot.instance) {
        slot.instance.reset(new FbWraper());
    }
    return *slot.instance;
}

void FbWraper::Init() {
    (void)Instance();
}

void FbWraper::Reset() {
    auto old = std::move(Wrapper::Get().instance);
    old.reset();
}

Platform::Promise<JSONObjectRef> FbWraper::LogIn() {
    // One log-in at a time: a second tap while the dialog is up gets the same answer.
    if (logInPromise && logInPromise->IsPending()) {
        return *logInPromise;
    }
    Platform::Promise<JSONObjectRef> promise;
    logInPromise = promise;
    std::vector<std::string> permissions(std::begin(ReadPermissions), std::end(ReadPermissions));
    Platform::Vendors::Social().LogInWithReadPermissions(
        permissions, [promise](const Platform::SocialLoginResult& result) {
            if (!Platform::Vendors::Social().IsLoggedIn()) {
                promise.Reject(std::runtime_error("User cancelled login"));
                return;
            }
            // The delegate's call holds what it needs, so the delegate itself may go.
            FBDelegate profile(ProfileRoute);
            const std::string token = result.accessToken;
            profile.ResultPromise()
                .Then([promise, token](const JSONObjectRef& reply) {
                    reply->Add("access_token", token);
                    promise.Resolve(reply);
                })
                .Catch([promise](const std::exception_ptr& error) { promise.Reject(error); });
            profile.StartCall();
        });
    return promise;
}

void FbWraper::Logout() {
    Platform::Vendors::Social().LogOut();
}

FBDelegate::FBDelegate(std::string route, std::map<std::string, std::string> parameters)
    : route(std::move(route)), parameters(std::move(parameters)) {}

void FBDelegate::StartCall() {
    // The handler holds the promise and the route, not the delegate, which may go first.
    Runtime::MainThreadExecutor::ExecuteInUpdate(
        [promise = resultPromise, route = route, parameters = parameters] {
            FBDelegate handler(route, parameters);
            handler.resultPromise = promise;
            Platform::Vendors::Social().GraphGet(
                route,
                [handler = std::move(handler)](const Platform::SocialGraphResult& result) {
                    handler.Deleg(result);
                },
                parameters);
        });
}

void FBDelegate::Deleg(const Platform::SocialGraphResult& result) const {
    if (!resultPromise.IsPending()) {
        return;
    }
    const bool succeeded = !result.cancelled && (!result.error || result.error->empty()) &&
                           result.resultDictionary.has_value();
    if (succeeded) {
        const auto node = Libs::JSON::JSON::Parse(result.rawResult);
        JSONObjectRef object = node ? node->AsObject() : JSONObjectRef();
        if (object) {
            resultPromise.Resolve(object);
            return;
        }
    }
    resultPromise.Reject(std::runtime_error("Route : " + route +
                                            " Error: " + result.error.value_or("") +
                                            " result : " + result.rawResult));
}

}  // namespace Vorlin::Tools::Facebook
