#pragma once
// The screens' registration: the screen manager, the artefact button, screen and rows.
namespace Dunmere {

// Registers them (idempotent); part of RegisterGameTypes().
void RegisterScreensTypes();

}  // namespace Dunmere
