/*
 * Fetches the hub's app list from the backend and splits it into the running app's entry and the
 * others. The getters answer from the shared HubState once it is filled, and otherwise wait on
 * InitApps, which posts the request, checks the entries and stores the result. A custom route,
 * when set, replaces the request handler for that post.
 */
#include "sdk/services/Hub/GlobalAppManager.h"

#include <memory>
#include <optional>
#include <utility>

#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::MetaGame::Hub {

using CrossPromotion::CROSSPROMOTION_FORMAT;
using CrossPromotion::CrossPromotionModel;
using DevTools::Request::APIResponseRef;
using DevTools::Request::RequestHandler;
using GamingCloud::ApplicationController;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

// apps is optional so that a fetched but empty list differs from none fetched: the first is served
// as it is, the second leads to a request.
struct HubState {
    CrossPromotionModelRef thisApp;
    std::optional<std::vector<CrossPromotionModelRef>> apps;
    GlobalAppManager::BackendRoute route;
};
using State = Tools::ProcessState<HubState>;

Platform::Promise<APIResponseRef> Post(const std::string& route, const JSONObjectRef& parameters) {
    if (const GlobalAppManager::BackendRoute& custom = State::Get().route) {
        return custom(route, parameters);
    }
    return RequestHandler::Post(route, parameters, true);
}

}  // namespace

void GlobalAppManager::SetBackendRoute(BackendRoute route) {
    State::Get().route = std::move(route);
}

void GlobalAppManager::ResetBackendRoute() {
    State::Get().route = nullptr;
}

CrossPromotionModelRef GlobalAppManager::thisApp() {
    return State::Get().thisApp;
}

// The pointer leads into the shared state, and a later InitApps replaces the list behind it, so
// take a copy to keep the entries.
const std::vector<CrossPromotionModelRef>* GlobalAppManager::apps() {
    const auto& apps = State::Get().apps;
    return apps ? &*apps : nullptr;
}

// Every call posts a request; it is the getters that avoid repeated fetches.
Platform::Promise<bool> GlobalAppManager::InitApps() {
    auto parameters = JSONObject::Create();
    parameters->Add("prefix", HubPrefix);
    return Post(HubRoute, parameters).Then([](const APIResponseRef& reply) {
        HubState& state = State::Get();
        std::vector<CrossPromotionModelRef> others;
        const auto& selected = ApplicationController::Application();
        const JSONObjectRef data = reply->Data ? reply->Data : JSONObject::Create();
        if (const auto entries = data->Get("applications").As<JSONArray>()) {
            for (const JSONNodeRef& element : entries->Children()) {
                const auto object = element.As<JSONObject>();
                // Made for the hub's own format: a model without one never passes the check.
                auto model = CrossPromotionModel::Make(CROSSPROMOTION_FORMAT::HUB_FEATURE);
                // A bad entry is dropped on its own and the rest of the list is still read.
                if (!object || !model->InitWithCheck(object)) {
                    continue;
                }
                // With "foo" as the selected slug, the entry "foo" becomes thisApp and "bar" joins
                // the others. Without a selected application or slug, every valid entry joins the
                // others.
                if (selected && selected->Slug && model->Slug() == *selected->Slug) {
                    state.thisApp = model;
                } else {
                    others.push_back(model);
                }
            }
        }
        // Filled locally and moved in when complete, so apps never holds a half-read list.
        state.apps = std::move(others);
        return true;
    });
}

Platform::Promise<CrossPromotionModelRef> GlobalAppManager::GetThisApp(
    const std::string& /*prefix*/) {
    // When the reply had no entry for the running app, thisApp stays null: the promise yields null
    // and the next call asks the backend again.
    if (const auto& known = State::Get().thisApp) {
        return Platform::Promise<CrossPromotionModelRef>::Resolved(known);
    }
    return InitApps().Then([](bool) { return State::Get().thisApp; });
}

Platform::Promise<std::vector<CrossPromotionModelRef>> GlobalAppManager::GetOtherApps(
    const std::string& /*prefix*/) {
    using Result = Platform::Promise<std::vector<CrossPromotionModelRef>>;
    // An empty list counts as known here, so it does not cause another request.
    if (const auto& known = State::Get().apps) {
        return Result::Resolved(*known);
    }
    return InitApps().Then(
        [](bool) { return State::Get().apps.value_or(std::vector<CrossPromotionModelRef>{}); });
}

}  // namespace Vorlin::Services::MetaGame::Hub
