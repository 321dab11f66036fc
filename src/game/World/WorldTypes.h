#pragma once
// The map world's registration: resource points, their manager, the deposit, the workers and the
// camp.
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterWorldTypes();

}  // namespace Dunmere
