#pragma once
// Registration of the full-screen camera effects (blur, deformation, shock wave, dissolve).
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterEffectsTypes();

}  // namespace Dunmere
