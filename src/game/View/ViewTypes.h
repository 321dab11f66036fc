#pragma once
// The map view's registration: the camera controller and the discovery banner.
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterViewTypes();

}  // namespace Dunmere
