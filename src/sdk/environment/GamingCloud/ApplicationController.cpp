/*
 * Keeps one selected application per process and loads, changes or drops it.
 * GetSelectedApplication looks in the cache, then in the shipped file, and gives concurrent
 * callers one shared promise. SelectApplication and UpdateApplication go through the data loader,
 * and Create ends in SelectApplication. The state is shared by these asynchronous steps, so a load
 * remembers the generation it started in and writes to the state only while that number is
 * unchanged. DeselectApplication and Reset both raise it.
 */
#include "sdk/environment/GamingCloud/ApplicationController.h"

#include <stdexcept>
#include <utility>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::GamingCloud {

namespace {

using DevTools::DataLoader;
using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Promise = Platform::Promise<ApplicationRef>;
using Tools::Runtime::StreamingAssets;

struct State {
    ApplicationRef application;
    // Empty until a load starts, and again after a failed one; while set, it answers each further
    // GetSelectedApplication call.
    std::optional<Promise> initPromise;
    // Bumped by every reset and deselection, so that a load started before it leaves the new
    // state alone.
    unsigned generation = 0;
    ApplicationController::BuildTeamHook buildTeamHook;
    ApplicationController::DeselectHook deselectHook;
};

// Its reset drops a load in flight with the promise it settles.
State& TheState() {
    return Tools::ProcessState<State, &ApplicationController::Reset,
                               Tools::ResetStage::Instances>::Get();
}

std::exception_ptr NoApplication() {
    return std::make_exception_ptr(std::runtime_error(ApplicationController::NO_APPLICATION));
}

}  // namespace

const ApplicationRef& ApplicationController::Application() {
    return TheState().application;
}

Platform::Promise<void> ApplicationController::Init(bool isAdmin) {
    if (TheState().application) {
        // With a record present there is nothing to wait for. Otherwise both outcomes of the load
        // are swallowed below, so callers must check Application() afterwards.
        return Platform::Promise<void>::Resolved();
    }
    return GetSelectedApplication(isAdmin).Then([](const ApplicationRef&) {},
                                                [](const std::exception_ptr&) {});
}

Platform::Promise<ApplicationRef> ApplicationController::GetSelectedApplication(bool isAdmin) {
    State& state = TheState();
    // The first call decides: a later call with another isAdmin gets the same promise and starts
    // no refresh of its own.
    if (state.initPromise) {
        return *state.initPromise;
    }
    state.application = DataCache::GetOne<GamingCloud::Application>(CACHE_KEY);
    if (state.application) {
        state.initPromise = Promise::Resolved(state.application);
        return *state.initPromise;
    }

    // Example: a load starts at generation 0 and DeselectApplication raises it to 1 before the
    // file is read. The handlers then compare 1 with 0 and leave the state alone, but still settle
    // the promise for those who wait on it.
    const unsigned generation = state.generation;
    Promise shared;
    // Stored before the load starts, so that a failure handler can clear it; storing it afterwards
    // could put back a promise that has already failed.
    state.initPromise = shared;
    StreamingAssets::GetObject(FILE_PATH)
        .Then([isAdmin, generation](const JSONObjectRef& json) -> Promise {
            if (!json) {
                // The throw rejects the chain and ends in the last handler below, which replaces
                // the message with NO_APPLICATION.
                throw std::runtime_error("application.json holds no application");
            }
            auto application = std::make_shared<GamingCloud::Application>();
            application->Init(json);
            ApplicationRef record(std::move(application));
            if (TheState().generation == generation) {
                TheState().application = record;
            }
            if (isAdmin) {
                // An admin load settles with the record GetOne delivers, while the state keeps the
                // one read from the file.
                return GetOne(record->Slug.value_or(""), true, false);
            }
            return Promise::Resolved(record);
        })
        .Done(
            [shared, generation](const ApplicationRef& application) {
                // The loader can succeed with a null record; that counts as a failed load, so
                // waiting callers never receive null.
                if (!application) {
                    if (TheState().generation == generation) {
                        TheState().initPromise.reset();
                    }
                    shared.Reject(NoApplication());
                    return;
                }
                shared.Resolve(application);
            },
            [shared, generation](const std::exception_ptr&) {
                if (TheState().generation == generation) {
                    // Clearing the promise is what lets the next call try again; otherwise the
                    // rejected one would be returned until a reset or deselection.
                    TheState().initPromise.reset();
                }
                shared.Reject(NoApplication());
            });
    return shared;
}

Platform::Promise<ApplicationRef> ApplicationController::GetOne(const std::string& appSlug,
                                                                bool isAdmin, bool forceReset) {
    auto parameters = JSONObject::Create();
    parameters->Add("appSlug", appSlug);
    // The key and file are the ones GetSelectedApplication reads and DeselectApplication removes,
    // so the three must keep using the same constants.
    return DataLoader::GetOne<GamingCloud::Application>(
        isAdmin ? "/admin/application/get" : "/application/get", "application", parameters,
        std::string(CACHE_KEY), false, std::string(FILE_PATH), isAdmin, false, forceReset, true,
        nullptr, 3, TIME_UNIT::Hours);
}

Platform::Promise<ApplicationRef> ApplicationController::SelectApplication(
    const std::string& appSlug) {
    return GetOne(appSlug, true, false).Then([](const ApplicationRef& application) -> Promise {
        if (!application) {
            throw std::runtime_error(NO_APPLICATION);
        }
        // Set before the settings are requested, so the build-team hook already sees the new
        // selection through Application().
        TheState().application = application;
        return WorkspaceSettings::Get().Then(
            [application](const WorkspaceSettingsRef& settings) {
                const auto& hook = TheState().buildTeamHook;
                if (settings && settings->BuildTeamName && hook) {
                    hook(*settings->BuildTeamName);
                }
                // The settings only serve the hook: whether they load, lack a team name or fail,
                // the selection stands and the application is returned.
                return application;
            },
            [application](const std::exception_ptr&) { return application; });
    });
}

Platform::Promise<ApplicationRef> ApplicationController::UpdateApplication(
    const JSONObjectRef& data, const FormFileRef& file) {
    // ToJSON omits the bundle id, so neither the request nor the reply's JSON carries it. The
    // edited value is held here and put back on the record after the reply.
    std::optional<std::string> bundle;
    if (data && data->Has("iOSBundleID")) {
        bundle = data["iOSBundleID"].ToText();
    }
    return GetSelectedApplication(true).Then([data, file, bundle](const ApplicationRef&) {
        // Read again from the state rather than taken from the promise, because a deselection may
        // have happened while the load ran; the update is then rejected.
        const ApplicationRef selected = TheState().application;
        if (!selected) {
            throw std::runtime_error(NO_APPLICATION);
        }
        // Init clears name, slug and organization slug when they are missing, so data must bring
        // them along even if only another member changes.
        selected->Init(data);
        JSONObjectRef parameters = selected->ToJSON();
        parameters->Remove("iosAppId");
        return DataLoader::GetOne<GamingCloud::Application>(
                   "/admin/application/update", "application", parameters, std::nullopt, true,
                   std::nullopt, true, false, false, true, file, 3, TIME_UNIT::Hours)
            .Then([selected, bundle](const ApplicationRef& updated) {
                if (!updated) {
                    throw std::runtime_error("The backend returned no application");
                }
                selected->Init(updated->ToJSON());
                if (bundle) {
                    selected->iOSBundleID = *bundle;
                }
                // Both stored copies are renewed, since the next process start reads the cache
                // first and the file only when the cache has no record.
                DataCache::CacheOne(CACHE_KEY, selected, -1, TIME_UNIT::Milliseconds, false);
                StreamingAssets::SaveObject(FILE_PATH, selected->ToJSON());
                return selected;
            });
    });
}

void ApplicationController::DeselectApplication() {
    State& state = TheState();
    state.application.reset();
    state.initPromise.reset();
    // Raised along with dropping the record, and before the hook runs, so that a load still in
    // flight cannot bring the old selection back.
    ++state.generation;
    DataCache::RemoveOne(CACHE_KEY);
    StreamingAssets::RemoveFile(FILE_PATH);
    if (state.deselectHook) {
        state.deselectHook();
    }
}

Platform::Promise<ApplicationRef> ApplicationController::Create(
    const std::string& orgSlug, const std::string& appName,
    const std::optional<std::string>& appSlug) {
    auto parameters = JSONObject::Create();
    parameters->Add("orgSlug", orgSlug);
    parameters->Add("name", appName);
    if (appSlug) {
        parameters->Add("appSlug", *appSlug);
    }
    using DevTools::Request::RequestHandler;
    return RequestHandler::PostAsAdminForStageProd("/admin/application/create", parameters, false)
        .Then([](const RequestHandler::ResponsesByEnvironment& responses) {
            // The request goes to several servers, but only the reply of the build's own
            // environment decides whether creation succeeded.
            const auto found = responses.find(WorkspaceSettings::GetEnvironment());
            if (found == responses.end() || !found->second) {
                throw std::runtime_error("No reply from the build environment's backend");
            }
            // Selects by the slug in the reply, not by the argument, which is optional and may
            // have been left out.
            return SelectApplication(found->second->Data["appSlug"].ToText());
        });
}

void ApplicationController::SetBuildTeamHook(BuildTeamHook hook) {
    TheState().buildTeamHook = std::move(hook);
}

void ApplicationController::SetDeselectHook(DeselectHook hook) {
    TheState().deselectHook = std::move(hook);
}

void ApplicationController::Reset() {
    State& state = TheState();
    state.application.reset();
    state.initPromise.reset();
    // Counted up, not set back to 0: a load begun at generation 0 would otherwise match again
    // after the reset. Unlike DeselectApplication, this leaves the cache and the file in place.
    ++state.generation;
    state.buildTeamHook = nullptr;
    state.deselectHook = nullptr;
}

}  // namespace Vorlin::Services::GamingCloud
