/*
 * Builds the program in layers, each resting on the one before: type registration and SDK hooks,
 * then a runtime on the caller's options, then a scene. The options are moved down the chain into
 * the runtime, and the caller receives sole ownership of it. The offline service settings are a
 * separate step that this chain does not take, so a run that wants them applies them between
 * composing and loading a scene.
 */
#include "dunmere/Startup.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "devtools/DevtoolsTypes.h"

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/SceneSystem.h"
#include "sdk/SdkHooks.h"
#include "sdk/SdkTypes.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Cloud/Zentrics/ZentricsProviders.h"

namespace Dunmere {

void ComposeProgram() {
    Engine::RegisterEngineTypes();
    Vorlin::RegisterSdkTypes();
    RegisterGameTypes();
    Vorlin::DevTools::RegisterDevtoolsTypes();
    Vorlin::InstallSdkHooks();
    // The analytics front's providers of the maker's own event pipeline.
    Vorlin::Cloud::Sdk::RegisterZentricsProviders();
}

void UseOfflineServices() {
    using Vorlin::Environment::ServiceSettings;
    using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
    using Vorlin::Services::ExternalServices::Analytics::PROVIDERS;
    ServiceSettings::Set("tenjin_api_key", "TESTKEY0000000000000000000000000");
    ServiceSettings::Set("amplitude_api_key", "test-amplitude");
    // A null factory goes in for each of these two providers. This has to follow ComposeProgram,
    // whose own provider registration would otherwise come later.
    AnalyticsCenter::RegisterProviderFactory(PROVIDERS::AWS, nullptr);
    AnalyticsCenter::RegisterProviderFactory(PROVIDERS::GCP, nullptr);
}

std::unique_ptr<Engine::Runtime> ComposeRuntime(Engine::RuntimeOptions options) {
    ComposeProgram();
    return std::make_unique<Engine::Runtime>(std::move(options));
}

std::unique_ptr<Engine::Runtime> StartProgram(Engine::RuntimeOptions options) {
    auto runtime = ComposeRuntime(std::move(options));
    runtime->LoadFirstScene();
    return runtime;
}

std::unique_ptr<Engine::Runtime> StartProgramWithScene(Engine::RuntimeOptions options,
                                                       const std::string& firstScene) {
    if (firstScene.empty()) {
        return StartProgram(std::move(options));
    }
    // Composes directly instead of going through StartProgram, which would load the build list's
    // first scene as well.
    auto runtime = ComposeRuntime(std::move(options));
    const auto& build = runtime->scenes().buildList();
    // The name must match an entry exactly. The check comes before any loading, and the throw
    // below also destroys the runtime just composed.
    if (std::find(build.begin(), build.end(), firstScene) == build.end()) {
        std::string names;
        for (const auto& name : build) {
            names += (names.empty() ? "" : ", ") + name;
        }
        throw std::invalid_argument("--scene: \"" + firstScene + "\" is not in the build list (" +
                                    names + ")");
    }
    runtime->scenes().LoadNow(firstScene, Engine::LoadSceneMode::Single);
    return runtime;
}

}  // namespace Dunmere
