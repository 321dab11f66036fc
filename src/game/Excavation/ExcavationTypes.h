#pragma once
// The excavations' registration: the sites, the artefacts, their table, boosts and map figures.
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterExcavationTypes();

}  // namespace Dunmere
