#pragma once
// Registration of the level generator: the host, the pattern base, the spawners, choosers and
// pickers and their records.
namespace Vorlin::Services::GameTools::LevelGenerator {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterLevelGeneratorTypes();

}  // namespace Vorlin::Services::GameTools::LevelGenerator
