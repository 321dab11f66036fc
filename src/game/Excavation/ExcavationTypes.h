#pragma once
// The excavations' registration: the sites, their timers, the discover button, the result
// controller and panels, and the artefacts' boosts.
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterExcavationTypes();

}  // namespace Dunmere
