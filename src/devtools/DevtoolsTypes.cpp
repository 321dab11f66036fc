/*
 * Puts the devtools' scene components into the global type registry by name, so that scene data
 * can create them, set their fields and bind buttons to their methods.
 */
#include "devtools/DevtoolsTypes.h"

#include "devtools/GameToolsCheck/EffectsGeneratorsTypes.h"
#include "devtools/GameToolsCheck/SoundCheckController.h"
#include "platform/engine/TypeRegistry.h"

namespace Vorlin::DevTools {

void RegisterDevtoolsTypes() {
    // These strings are what scene data refers to: renaming a member in C++ is harmless while its
    // string stays. Only the members listed here are registered.
    Engine::TypeRegistry::Global()
        .Add<SoundCheckController, Engine::Behaviour>("SoundCheckController")
        .Field("playOnStart", &SoundCheckController::playOnStart)
        .Field("loopMusic", &SoundCheckController::loopMusic)
        .Field("transitionSeconds", &SoundCheckController::transitionSeconds)
        .Field("status", &SoundCheckController::status)
        .Method("PlayMusic", &SoundCheckController::PlayMusic)
        .Method("PauseMusic", &SoundCheckController::PauseMusic)
        .Method("StopMusic", &SoundCheckController::StopMusic)
        .Method("PlayDrum", &SoundCheckController::PlayDrum)
        .Method("PlayFx", &SoundCheckController::PlayFx)
        .Method("Snapshot", &SoundCheckController::Snapshot);
    GameToolsCheck::RegisterEffectsGeneratorsCheckTypes();
}

}  // namespace Vorlin::DevTools
