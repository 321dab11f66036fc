#pragma once
// The excavations' registration: the sites, their timers, the discover button, the result
// controller and panels, the artefacts, their table, boosts and map figures.
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterExcavationTypes();

}  // namespace Dunmere
