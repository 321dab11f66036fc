/*
 * Registers the settings type with the engine and hands out the one current settings object.
 * Instance prefers the asset already loaded, then tries to load it if an engine is running, and
 * otherwise falls back to a default object held in memory. Both candidates live in one shared
 * state, which Reset empties.
 */
#include "sdk/services/Analytics/AnalyticsProviderConfig.h"

#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::ExternalServices::Analytics {

namespace {

struct ConfigState {
    Engine::Ref<AnalyticsProviderConfig> loaded;
    // Made when no asset could be loaded (no engine running).
    std::unique_ptr<AnalyticsProviderConfig> fallback;
};

ConfigState& State() {
    return Tools::ProcessState<ConfigState, &AnalyticsProviderConfig::Reset>::Get();
}

}  // namespace

void RegisterAnalyticsTypes() {
    Engine::TypeRegistry::Global()
        .Add<AnalyticsProviderConfig, Engine::ScriptableObject>("AnalyticsProviderConfig")
        .Field("gamePlayProvidersConfig", &AnalyticsProviderConfig::gamePlayProvidersConfig)
        .Field("uaProvidersConfig", &AnalyticsProviderConfig::uaProvidersConfig)
        .Field("amplitudeApiKey", &AnalyticsProviderConfig::amplitudeApiKey)
        .Field("flurryiOSApiKey", &AnalyticsProviderConfig::flurryiOSApiKey)
        .Field("flurryAndroidApiKey", &AnalyticsProviderConfig::flurryAndroidApiKey)
        .Field("adjustAppTokeniOS", &AnalyticsProviderConfig::adjustAppTokeniOS)
        .Field("adjustAppTokenAndroid", &AnalyticsProviderConfig::adjustAppTokenAndroid)
        .Field("adjustProductionToggle", &AnalyticsProviderConfig::adjustProductionToggle);
}

AnalyticsProviderConfig& AnalyticsProviderConfig::Instance() {
    auto& state = State();
    // The reference is tested on each call because the asset can go away with its engine; an empty
    // one leads to a new load.
    if (AnalyticsProviderConfig* held = state.loaded.get()) {
        return *held;
    }
    // The fallback is not consulted before this point, so a call made without an engine does not
    // stop a later one from loading the asset.
    if (Engine::Runtime::Current() != nullptr) {
        // A missing or bad file gives a default instance (a bad one is logged).
        if (auto* asset = Engine::Resources::Load<AnalyticsProviderConfig>(std::string(filePath) +
                                                                           "/" + fileName)) {
            state.loaded = asset;
            return *asset;
        }
    }
    // Built once and then kept, so repeated calls without an asset return the same object and
    // changes made to it stay until Reset.
    if (!state.fallback) {
        state.fallback = std::make_unique<AnalyticsProviderConfig>();
        state.fallback->SetName(fileName);
    }
    return *state.fallback;
}

void AnalyticsProviderConfig::Reset() {
    auto& state = State();
    state.loaded.Reset();
    state.fallback.reset();
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
