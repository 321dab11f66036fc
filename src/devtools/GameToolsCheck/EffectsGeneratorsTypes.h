#pragma once
// Registration of the developer scene's effect and generator sections: the template holder, the
// effects' driver, the generators' driver and their pattern.
namespace Vorlin::DevTools::GameToolsCheck {

// Registers them (idempotent); called by the program after RegisterGameTypes().
void RegisterEffectsGeneratorsCheckTypes();

}  // namespace Vorlin::DevTools::GameToolsCheck
