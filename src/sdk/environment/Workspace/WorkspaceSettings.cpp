/*
 * Loads, edits and stores the workspace's backend settings, and keeps the build symbols in step
 * with them. Get looks in the cache first, then reads the JSON file through Init and hands the
 * record to Save, which writes both cache and file, so a later Get can be served from the cache.
 * The environment held in each record is separate from the process-wide build environment, which
 * lives in one atomic value reached through TheBuildEnvironment. A record must be owned by a
 * shared handle before Save is called on it.
 */
#include "sdk/environment/Workspace/WorkspaceSettings.h"

#include <atomic>
#include <stdexcept>
#include <utility>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/environment/Workspace/SymbolsManager.h"
#include "sdk/toolkit/Services/ProcessState.h"

// The backends' host names are part of the build configuration.
#ifndef VORLIN_STAGE_HOST
#define VORLIN_STAGE_HOST "api-stage.vorlin.invalid"
#endif
#ifndef VORLIN_PRODUCTION_HOST
#define VORLIN_PRODUCTION_HOST "api.vorlin.invalid"
#endif

namespace Vorlin::Services::GamingCloud {
namespace {

using DevTools::SymbolsManager;
using DevTools::SymbolsManagerRef;
using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Tools::Runtime::StreamingAssets;

constexpr ENVIRONMENT kBuiltFor = ENVIRONMENT::PRODUCTION;
struct BuildEnvironment {
    std::atomic<ENVIRONMENT> environment{kBuiltFor};
};

// Holds the one shared value that GetEnvironment reads and the set and reset methods write. It is
// atomic, so these may run on different threads without a data race.
std::atomic<ENVIRONMENT>& TheBuildEnvironment() {
    return Tools::ProcessState<BuildEnvironment, &WorkspaceSettings::ResetBuildEnvironment>::Get()
        .environment;
}

// Read in both directions, by EnvironmentName and ParseEnvironment, so one row here keeps writing
// and parsing in agreement.
constexpr std::pair<ENVIRONMENT, const char*> kNames[] = {
    {ENVIRONMENT::STAGE, "STAGE"},
    {ENVIRONMENT::PRODUCTION, "PRODUCTION"},
    {ENVIRONMENT::LOCAL, "LOCAL"},
};

// A member set to an explicit JSON null counts as absent, so Init leaves its field as it was.
bool Present(const JSONObjectRef& json, std::string_view key) {
    return json->Has(key) && !json[key].IsNullLike();
}

}  // namespace

WorkspaceSettings::WorkspaceSettings(const JSONObjectRef& json) {
    WorkspaceSettings::Init(json);
}

Platform::Promise<WorkspaceSettingsRef> WorkspaceSettings::Get() {
    WorkspaceSettingsRef cached;
    try {
        cached = DataCache::GetOne<WorkspaceSettings>(CACHE_KEY);
    } catch (...) {
        // A throw from the cache lookup becomes a rejected promise, so callers handle it in the
        // same place as asynchronous failures.
        return Platform::Promise<WorkspaceSettingsRef>::Rejected(std::current_exception());
    }
    if (cached) {
        return Platform::Promise<WorkspaceSettingsRef>::Resolved(cached);
    }
    auto fromFile = [](const JSONObjectRef& json) {
        WorkspaceSettingsRef settings(std::make_shared<WorkspaceSettings>());
        settings->Init(json);
        // Storing is a side effect here: its failure is swallowed and its end is not awaited, so
        // the caller still gets usable settings when they cannot be written.
        settings->Save(nullptr).Catch([](const std::exception_ptr&) {}).Done();
        return settings;
    };
    return StreamingAssets::GetObject(FILE_PATH)
        .Catch([](const std::exception_ptr&) { return JSONObjectRef(); })
        .Then(fromFile);
}

void WorkspaceSettings::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    if (Present(json, "environment")) {
        // An unknown name keeps the current environment. Matching is exact: "STAGE" is accepted,
        // "stage" is not.
        if (auto environment = ParseEnvironment(json["environment"].ToText())) {
            Environment = *environment;
        }
    }
    if (Present(json, "localIP")) {
        LocalIP = json["localIP"].ToText();
    }
    if (Present(json, "requestTimeout")) {
        RequestTimeout = json["requestTimeout"].ToInt();
    }
    if (Present(json, "buildTeamName")) {
        BuildTeamName = json["buildTeamName"].ToText();
    }
    // Only the array form, as ToJSON writes it, replaces the list. The object form of an edit is
    // left alone here, because Save still needs the old names to find the removed ones.
    if (auto symbols = json["customSymbols"].Get().As<JSONArray>()) {
        CustomSymbols.clear();
        for (const JSONNodeRef& symbol : symbols->Elements()) {
            CustomSymbols.push_back(symbol.ToText());
        }
    }
}

JSONObjectRef WorkspaceSettings::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("environment", JSONNodeRef(EnvironmentName(Environment)));
    json->Set("requestTimeout", JSONNodeRef(RequestTimeout));
    if (BuildTeamName) {
        json->Add("buildTeamName", JSONNodeRef(*BuildTeamName));
    }
    auto symbols = JSONArray::Create();
    for (const std::string& symbol : CustomSymbols) {
        symbols->Add(JSONNodeRef(symbol));
    }
    json->Set("customSymbols", symbols);
    json->Set("localIP", JSONNodeRef(LocalIP));
    return json;
}

Platform::Promise<void> WorkspaceSettings::Save(const JSONObjectRef& json) {
    if (json) {
        Init(json);
    }
    // The callback below captures this handle, which keeps the record alive until the symbols
    // manager arrives.
    auto self = Self().As<WorkspaceSettings>();
    if (!self) {
        return Platform::Promise<void>::Rejected(
            std::logic_error("WorkspaceSettings::Save needs a record made with std::make_shared"));
    }
    return SymbolsManager::Get().Then([self, json](const SymbolsManagerRef& symbols) {
        symbols->SetDependentSymbol("ENVIRONMENT", self->GetEnvironmentSymbol());
        if (json) {
            if (auto edited = json["customSymbols"].Get().As<JSONObject>()) {
                // Names missing from the edit are removed before the list is cleared, since the
                // old list is the one source of them. With A and B held and an edit of B off and C
                // on, A is removed, the list becomes B and C, and B is passed on as false, C as
                // true.
                for (const std::string& name : self->CustomSymbols) {
                    if (!edited->Has(name)) {
                        symbols->RemoveIndependentSymbol(name);
                    }
                }
                self->CustomSymbols.clear();
                for (const auto& [name, value] : edited->Members()) {
                    self->CustomSymbols.push_back(name);
                    symbols->AffectIndependentSymbol(name, value.ToBool());
                }
            }
        }
        // Stored after the symbol list is rebuilt, so that the JSON written to the file carries
        // the edited names.
        DataCache::CacheOne(CACHE_KEY, self, -1, TIME_UNIT::Milliseconds, true);
        StreamingAssets::SaveObject(FILE_PATH, self->ToJSON());
        symbols->Save();
    });
}

std::string WorkspaceSettings::GetEnvironmentSymbol() const {
    switch (Environment) {
        case ENVIRONMENT::STAGE:
            return "QX_STAGE";
        case ENVIRONMENT::PRODUCTION:
            return "QX_PRODUCTION";
        case ENVIRONMENT::LOCAL:
            return "QX_LOCAL";
    }
    // Reached when the field holds a number outside the enumeration, which a cast can produce.
    return "";
}

std::string WorkspaceSettings::GetUrl(std::optional<ENVIRONMENT> environment) const {
    // An explicit argument wins over the record's own environment, so a caller can ask for another
    // backend without changing the settings.
    switch (environment ? *environment : Environment) {
        case ENVIRONMENT::LOCAL:
            return "http://" + LocalIP + ":3000";
        case ENVIRONMENT::STAGE:
            return "https://" + std::string(StageHost());
        case ENVIRONMENT::PRODUCTION:
            return "https://" + std::string(ProductionHost());
    }
    throw std::invalid_argument(
        "You have to specifie your environment in the Vorlin Admin Editor Settings Window.");
}

ENVIRONMENT WorkspaceSettings::GetEnvironment() {
    return TheBuildEnvironment().load();
}

void WorkspaceSettings::SetBuildEnvironmentForTests(ENVIRONMENT environment) {
    TheBuildEnvironment().store(environment);
}

void WorkspaceSettings::ResetBuildEnvironment() {
    TheBuildEnvironment().store(kBuiltFor);
}

std::string WorkspaceSettings::EnvironmentName(ENVIRONMENT environment) {
    for (const auto& [value, name] : kNames) {
        if (value == environment) {
            return name;
        }
    }
    // The number does not read back: 7 is written as "7", which ParseEnvironment answers with
    // nullopt.
    return std::to_string(static_cast<std::int32_t>(environment));
}

std::optional<ENVIRONMENT> WorkspaceSettings::ParseEnvironment(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view WorkspaceSettings::StageHost() {
    return VORLIN_STAGE_HOST;
}

std::string_view WorkspaceSettings::ProductionHost() {
    return VORLIN_PRODUCTION_HOST;
}

}  // namespace Vorlin::Services::GamingCloud
