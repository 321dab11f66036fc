#include "dunmere/Startup.h"

#include <utility>

#include "devtools/GameToolsCheck/EffectsGeneratorsTypes.h"
#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "sdk/SdkHooks.h"
#include "sdk/SdkTypes.h"

namespace Dunmere {

void ComposeProgram() {
    Engine::RegisterEngineTypes();
    Vorlin::RegisterSdkTypes();
    RegisterGameTypes();
    Vorlin::DevTools::GameToolsCheck::RegisterEffectsGeneratorsCheckTypes();
    Vorlin::InstallSdkHooks();
}

std::unique_ptr<Engine::Runtime> StartProgram(Engine::RuntimeOptions options) {
    ComposeProgram();
    auto runtime = std::make_unique<Engine::Runtime>(std::move(options));
    runtime->LoadFirstScene();
    return runtime;
}

}  // namespace Dunmere
