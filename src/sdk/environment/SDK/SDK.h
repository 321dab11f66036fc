#pragma once
// SDK: the lazy start-up of the game-services SDK. The first backend call starts it; every later
// call shares the one start-up promise. A start-up selects the application record and, when the
// caller needs the player's account, authenticates the player, reloads the profile and replays
// the pooled requests. A failed start-up is logged and rebuilt by the next call that needs it.
//
//   SDK::Init(false, false, false).Then([](const LoginResponseRef&) { ... });   // no account
//
// InitServices starts the meta-game services after the SDK. The shop and the achievements live in
// higher layers, so they register their start-up steps here (SetServiceStartup); a step that
// nobody registered is skipped.
#include <functional>

#include "platform/promise/Promise.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DevTools::Request {
class LoginResponse;
using LoginResponseRef = Libs::JSON::JSONRef<LoginResponse>;
}  // namespace Vorlin::Services::DevTools::Request

namespace Vorlin {

class SDK {
  public:
    SDK() = delete;

    using LoginResponseRef = Services::DevTools::Request::LoginResponseRef;
    using StartStep = std::function<Platform::Promise<void>()>;

    // The meta-game start-up steps of the higher layers, run by InitServices in this order.
    struct ServiceStartup {
        // AchievementsController.Init; run only when the application has an "achievements"
        // module.
        StartStep achievementsInit;
        // ShopController.Init, then ShopController.LoadStartingInventory.
        StartStep shopInit;
        StartStep shopLoadStartingInventory;
    };

    // autoCreateAccount: the start-up must include the player's account; isAdmin: the application
    // record is needed in its administrative form; isSDKInit: the caller is a step of the
    // start-up itself and resolves at once.
    [[nodiscard]] static Platform::Promise<LoginResponseRef> Init(bool autoCreateAccount,
                                                                  bool isAdmin, bool isSDKInit);
    // True once every service has started; rejects with the first failure after the SDK step.
    [[nodiscard]] static Platform::Promise<bool> InitServices();
    // Posts an empty form to the production backend's base address.
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONNodeRef> Ping();
    // Stores the player session again.
    static void ClearCache();

    // Replaces the registered meta-game steps (empty members are skipped).
    static void SetServiceStartup(ServiceStartup startup);

    // Back to a fresh process: no start-up, nothing registered.
    static void Reset();
};

}  // namespace Vorlin
