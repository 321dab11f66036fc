#pragma once
// ApplicationSettings: the settings asset "ShellData/ApplicationSettings" of the application,
// authored in the editor. Nothing in the running program reads it yet.
#include <string>

#include "sdk/toolkit/Services/ScriptableSingleton.h"

namespace Vorlin::Services::GamingCloud {

class ApplicationSettings final : public Tools::ScriptableSingleton<ApplicationSettings> {
  public:
    std::string customCachePrefix;
};

// Registers the asset's type with the engine (idempotent), as part of Vorlin::RegisterSdkTypes.
void RegisterApplicationSettingsType();

}  // namespace Vorlin::Services::GamingCloud
