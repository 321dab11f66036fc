/*
 * Registers the scene's template holder, effects driver, check pattern and generators driver with
 * the global type registry. Each entry ties a name to a class and its base, and the listed fields
 * are those that scene data can fill.
 */
#include "devtools/GameToolsCheck/EffectsGeneratorsTypes.h"

#include "devtools/GameToolsCheck/EffectsCheckDriver.h"
#include "devtools/GameToolsCheck/GeneratorsCheck.h"
#include "devtools/GameToolsCheck/TemplateInstance.h"
#include "platform/engine/TypeRegistry.h"

namespace Vorlin::DevTools::GameToolsCheck {

void RegisterEffectsGeneratorsCheckTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<TemplateInstance, Engine::Behaviour>("TemplateInstance")
        .Field("templateObject", &TemplateInstance::templateObject);
    registry.Add<EffectsCheckDriver, Engine::Behaviour>("EffectsCheckDriver")
        .Field("animator", &EffectsCheckDriver::animator)
        .Field("blur", &EffectsCheckDriver::blur)
        .Field("deform", &EffectsCheckDriver::deform)
        .Field("shockWave", &EffectsCheckDriver::shockWave)
        .Field("dissolve", &EffectsCheckDriver::dissolve);
    // Registered under PatternDescriptor, not Behaviour, so that the registry knows it as a
    // pattern. It lists no fields of its own.
    registry.Add<CheckPattern, Services::GameTools::LevelGenerator::PatternDescriptor>(
        "CheckPattern");
    // The pattern index and the elapsed time are left out: they are running state, which the
    // driver resets itself.
    registry.Add<GeneratorsCheckDriver, Engine::Behaviour>("GeneratorsCheckDriver")
        .Field("generators", &GeneratorsCheckDriver::generators)
        .Field("interval", &GeneratorsCheckDriver::interval)
        .Field("patternsPerLevel", &GeneratorsCheckDriver::patternsPerLevel)
        .Field("level", &GeneratorsCheckDriver::level)
        .Field("score", &GeneratorsCheckDriver::score);
}

}  // namespace Vorlin::DevTools::GameToolsCheck
