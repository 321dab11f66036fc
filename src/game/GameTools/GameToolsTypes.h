#pragma once
// The game tools' registration: the analytics manager and the haptic feedback component.
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterGameToolsTypes();

}  // namespace Dunmere
