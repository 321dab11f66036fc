#pragma once
// GlobalAppManager: the hub of the maker's other apps. It asks the backend for the hub's
// applications once per run, keeps the running application's entry (matched by the selected
// application's slug) apart from the others, and answers from memory afterwards.
//
//   GlobalAppManager::GetOtherApps("Pellum").Then([](const auto& apps) { for (auto& app : apps)
//       line->Init(app); });
//
// Entries are read as cross-promotion records of the HUB_FEATURE format. The request goes through
// the request layer with the player's account, so in the offline account mode the hub stays empty
// (every call is rejected with the SDK start-up's error). The prefix arguments are not used: the
// request always sends "Pellum". Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/services/CrossPromotion/CrossPromotionModel.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::MetaGame::Hub {

using CrossPromotion::CrossPromotionModelRef;

class GlobalAppManager {
  public:
    static constexpr const char* HubRoute = "/application/get/hub";
    static constexpr const char* HubPrefix = "Pellum";

    GlobalAppManager() = delete;

    // The running application's entry; null when the hub does not list it (asked again next
    // time).
    [[nodiscard]] static Platform::Promise<CrossPromotionModelRef> GetThisApp(
        const std::string& prefix);
    // The other apps in the answer's order, from memory once an answer has come.
    [[nodiscard]] static Platform::Promise<std::vector<CrossPromotionModelRef>> GetOtherApps(
        const std::string& prefix);
    // Asks the backend and takes its "applications" (entries that fail the model's check are
    // skipped); resolves true. A failed request rejects with its error.
    [[nodiscard]] static Platform::Promise<bool> InitApps();

    // What is held now: the running application's entry (null until found) and whether, and
    // which, other apps have come.
    [[nodiscard]] static CrossPromotionModelRef thisApp();
    [[nodiscard]] static const std::vector<CrossPromotionModelRef>* apps();

    // The road of the hub request: route and parameters in, the reply out. By default (and after
    // ResetBackendRoute) the request layer with the player's account; tests set their own.
    using BackendRoute = std::function<Platform::Promise<DevTools::Request::APIResponseRef>(
        const std::string& route, const Libs::JSON::JSONObjectRef& parameters)>;
    static void SetBackendRoute(BackendRoute route);
    static void ResetBackendRoute();
};

}  // namespace Vorlin::Services::MetaGame::Hub
