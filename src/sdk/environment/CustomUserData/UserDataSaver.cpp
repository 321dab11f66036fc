/*
 * Keeps named save modules in one process-wide registry and moves their state between memory, the
 * device cache and the backend. Pushing caches the chosen modules and posts them as one object
 * keyed by module name. Pulling sends the registered names, loads the matching members of the
 * reply, caches the result and then starts each module's own initialisation. A module has to be
 * registered before the pull's reply arrives, or its data is skipped.
 */
#include "sdk/environment/CustomUserData/UserDataSaver.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/engine/Log.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::CustomUserData {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

struct SaverState {
    UserDataSaver::Registry modules;
    UserDataSaver::BackendRoute route;
};

SaverState& State() {
    return Tools::ProcessState<SaverState, &UserDataSaver::ResetForNewProcess>::Get();
}

// What one module's CustomInit came to: empty when it succeeded, else why it did not.
using InitOutcome = std::string;

// Turns each way CustomInit can end into a resolved text, so one failing module does not hide the
// results of the others. For a module named score, true gives an empty text, false gives "score"
// in quotes, and an exception or a rejection adds its message in brackets.
Platform::Promise<InitOutcome> Outcome(const std::string& name, const DataSaveModuleRef& module) {
    Platform::Promise<bool> started = Platform::Promise<bool>::Resolved(false);
    try {
        started = module->CustomInit();
    } catch (...) {
        // A throw before CustomInit returns its promise becomes a rejection here, so it takes the
        // same path as a later failure instead of breaking the loop in Pull.
        started = Platform::Promise<bool>::Rejected(std::current_exception());
    }
    return started.Then(
        [name](bool succeeded) { return succeeded ? InitOutcome() : "\"" + name + "\""; },
        [name](const std::exception_ptr& error) {
            return "\"" + name + "\" (" + Engine::ExceptionMessage(error) + ")";
        });
}

}  // namespace

InvalidModuleCast::InvalidModuleCast(std::string_view key)
    : std::logic_error("The save module \"" + std::string(key) +
                       "\" is registered with another type") {}

const UserDataSaver::Registry& UserDataSaver::Modules() {
    return State().modules;
}

// Compares names exactly, in registration order, and gives a null reference when none matches.
// AddModule answers that by creating the module; Cache, Reset and Init skip the name.
DataSaveModuleRef UserDataSaver::Find(std::string_view key) {
    for (const auto& [name, module] : State().modules) {
        if (name == key) {
            return module;
        }
    }
    return {};
}

// Does not look for duplicates, so AddModule calls Find first. With two entries of one name, Find
// would reach just the first, while the loops over the registry would visit both.
void UserDataSaver::Register(std::string_view key, const DataSaveModuleRef& module) {
    State().modules.emplace_back(std::string(key), module);
}

// The first call registers the module, even when it comes from a read such as GetInt. If the name
// already belongs to another type, the shortcuts throw InvalidModuleCast.
GlobalSaveModuleRef UserDataSaver::GetGlobalSave() {
    return AddModule<GlobalSaveModule>(GLOBAL_KEY);
}

void UserDataSaver::SetString(std::string_view key, const std::string& value) {
    SetNode(key, JSONNodeRef(value));
}

void UserDataSaver::SetInt(std::string_view key, int value) {
    SetNode(key, JSONNodeRef(value));
}

void UserDataSaver::SetFloat(std::string_view key, float value) {
    SetNode(key, JSONNodeRef(value));
}

void UserDataSaver::SetNode(std::string_view key, const JSONNodeRef& value) {
    GetGlobalSave()->Set(key, value);
}

std::string UserDataSaver::GetString(std::string_view key, const std::string& defaultValue) {
    return GetNode(key, JSONNodeRef(defaultValue)).ToText();
}

int UserDataSaver::GetInt(std::string_view key, int defaultValue) {
    return GetNode(key, JSONNodeRef(defaultValue)).ToInt();
}

float UserDataSaver::GetFloat(std::string_view key, float defaultValue) {
    return GetNode(key, JSONNodeRef(defaultValue)).ToFloat();
}

JSONNodeRef UserDataSaver::GetNode(std::string_view key, const JSONNodeRef& defaultValue) {
    return GetGlobalSave()->Get(key, defaultValue);
}

bool UserDataSaver::GlobalDataHasKey(std::string_view key) {
    return GetGlobalSave()->HasKey(key);
}

void UserDataSaver::DeleteGlobalData(std::string_view key) {
    GetGlobalSave()->DeleteKey(key);
}

void UserDataSaver::DeleteGlobalData() {
    GetGlobalSave()->Reset();
}

void UserDataSaver::Cache() {
    for (const auto& [name, module] : State().modules) {
        module->Cache(GetCacheKey(name));
    }
}

// Finds the module by address, because the cache key needs the name and that is held in the
// registry. An equal but unregistered module is left uncached.
void UserDataSaver::Cache(const DataSaveModule& module) {
    for (const auto& [name, registered] : State().modules) {
        if (registered.get() == &module) {
            module.Cache(GetCacheKey(name));
            return;
        }
    }
}

void UserDataSaver::Cache(std::string_view key) {
    if (const DataSaveModuleRef module = Find(key)) {
        module->Cache(GetCacheKey(key));
    }
}

void UserDataSaver::Cache(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        Cache(std::string_view(key));
    }
}

void UserDataSaver::RestoreFromCache(bool forceReset) {
    for (const auto& [name, module] : State().modules) {
        module->Restore(GetCacheKey(name), forceReset);
    }
}

void UserDataSaver::RestoreFromCache(std::string_view key, bool forceReset) {
    if (const DataSaveModuleRef module = Find(key)) {
        module->Restore(GetCacheKey(key), forceReset);
    }
}

void UserDataSaver::Reset(std::string_view key) {
    if (const DataSaveModuleRef module = Find(key)) {
        module->Reset();
    }
}

Platform::Promise<UserDataSaver::APIResponseRef> UserDataSaver::Push() {
    // Cached before the post, so the local copy does not depend on the request's success.
    Cache();
    auto parameters = JSONObject::Create();
    parameters->Add("custom_user_data", ToJSON());
    return Post(PushRoute, parameters);
}

Platform::Promise<UserDataSaver::APIResponseRef> UserDataSaver::Push(std::string_view key) {
    return Push(std::vector<std::string>{std::string(key)});
}

// Names without a module are dropped by both Cache and ToJSON, but the post still goes out:
// pushing one unknown name sends an empty custom_user_data object.
Platform::Promise<UserDataSaver::APIResponseRef> UserDataSaver::Push(
    const std::vector<std::string>& keys) {
    Cache(keys);
    auto parameters = JSONObject::Create();
    parameters->Add("custom_user_data", ToJSON(keys));
    return Post(PushRoute, parameters);
}

Platform::Promise<bool> UserDataSaver::Pull() {
    auto names = JSONArray::Create();
    for (const auto& [name, module] : State().modules) {
        names->Add(JSONNodeRef(name));
    }
    auto parameters = JSONObject::Create();
    parameters->Add("containers_id", names);
    return Post(PullRoute, parameters)
        .Then([](const APIResponseRef& reply) {
            // Both reply checks come before Init, so an unusable reply rejects the promise with
            // the modules and their cache entries untouched.
            if (!reply || !reply->Data || !reply->Data->Has("custom_user_data")) {
                throw std::runtime_error(NO_CUSTOM_USER_DATA);
            }
            const JSONObjectRef data = reply->Data->Get("custom_user_data").As<JSONObject>();
            if (!data) {
                throw std::runtime_error(
                    "UserDataSaver: \"custom_user_data\" of the reply is not an object");
            }
            Init(data);
            // Runs before the CustomInit calls, so a failure in one of them does not keep the
            // loaded data from being cached. Changes that CustomInit makes are not covered by this
            // pass.
            Cache();
            // Every module gets its own initialisation, whatever the others come to.
            std::vector<Platform::Promise<InitOutcome>> outcomes;
            for (const auto& [name, module] : State().modules) {
                outcomes.push_back(Outcome(name, module));
            }
            return Platform::All(outcomes);
        })
        .Then([](const std::vector<InitOutcome>& outcomes) {
            std::string failed;
            for (const InitOutcome& outcome : outcomes) {
                if (!outcome.empty()) {
                    // The comma goes in front of each name but the first: score failing with false
                    // and bag with the message x give "score", "bag" (x).
                    failed += (failed.empty() ? "" : ", ") + outcome;
                }
            }
            if (!failed.empty()) {
                throw std::runtime_error(
                    "UserDataSaver: the initialisation of these modules failed: " + failed);
            }
            return true;
        });
}

void UserDataSaver::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    for (const auto& [name, node] : json->Members()) {
        const DataSaveModuleRef module = Find(name);
        if (!module) {
            continue;
        }
        const JSONObjectRef object = node.As<JSONObject>();
        if (!object) {
            Tools::ShellLog::LogWarning("UserDataSaver: the saved data of the module \"" + name +
                                        "\" is not an object; the module keeps its state");
            continue;
        }
        // Reset comes after the type check, so bad data cannot empty a module, and before Init, so
        // loading starts from the reset state. A module that json does not mention is left as it
        // is.
        module->Reset();
        module->Init(object);
    }
}

JSONObjectRef UserDataSaver::ToJSON() {
    auto json = JSONObject::Create();
    for (const auto& [name, module] : State().modules) {
        json->Set(name, module->ToJSON());
    }
    return json;
}

JSONObjectRef UserDataSaver::ToJSON(const std::vector<std::string>& keys) {
    auto json = JSONObject::Create();
    for (const std::string& key : keys) {
        if (const DataSaveModuleRef module = Find(key)) {
            json->Set(key, module->ToJSON());
        }
    }
    return json;
}

// Caching and restoring both build their keys here; a changed format would leave entries cached
// earlier unfound.
std::string UserDataSaver::GetCacheKey(std::string_view key) {
    return std::string(KEY_CACHE) + "_" + std::string(key);
}

void UserDataSaver::SetBackendRoute(BackendRoute route) {
    State().route = std::move(route);
}

void UserDataSaver::ResetBackend() {
    State().route = nullptr;
}

Platform::Promise<UserDataSaver::APIResponseRef> UserDataSaver::Post(
    const std::string& route, const JSONObjectRef& parameters) {
    if (const BackendRoute& own = State().route) {
        return own(route, parameters);
    }
    return DevTools::Request::RequestHandler::Post(route, parameters, true);
}

// A module still held by a caller is no longer registered after this, so Cache(module) does
// nothing for it.
void UserDataSaver::ResetForNewProcess() {
    State() = SaverState{};
}

}  // namespace Vorlin::Services::CustomUserData
