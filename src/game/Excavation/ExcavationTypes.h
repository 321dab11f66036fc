#pragma once
// The excavations' registration: the sites and the artefacts' boosts.
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterExcavationTypes();

}  // namespace Dunmere
