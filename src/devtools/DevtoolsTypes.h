#pragma once
// The developer tools' registration root: the components of the test scenes.
namespace Vorlin::DevTools {

// Registers the devtools' types (idempotent); after the game's.
void RegisterDevtoolsTypes();

}  // namespace Vorlin::DevTools
