#pragma once
// The game tools' registration: the analytics manager, the haptic feedback component and
// the object pools.
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterGameToolsTypes();

}  // namespace Dunmere
