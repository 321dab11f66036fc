/*
 * Registers ApplicationSettings with the engine's type registry as a ScriptableObject, exposing
 * customCachePrefix under its own name as a field.
 */
#include "sdk/environment/Workspace/ApplicationSettings.h"

#include "platform/engine/TypeRegistry.h"

namespace Vorlin::Services::GamingCloud {

void RegisterApplicationSettingsType() {
    Engine::TypeRegistry::Global()
        .Add<ApplicationSettings, Engine::ScriptableObject>("ApplicationSettings")
        .Field("customCachePrefix", &ApplicationSettings::customCachePrefix);
}

}  // namespace Vorlin::Services::GamingCloud
