#pragma once
// The game's registration root: every component, settings-asset and record type of the game,
// registered once before the first scene loads (the game's types stand on the SDK's, which it
// registers first). The game's own components join the list as they land.
//
//   RegisterGameTypes();   // the program's start-up and the game's tests

// Registers them all; calling it again is harmless.
void RegisterGameTypes();
