#pragma once
// The program's composition root: what a start of Dunmere does before its first frame, in one
// place for the executable and for the tests that boot the program.
//
//   auto runtime = Dunmere::StartProgram(std::move(options));   // composed, first scene loaded
//   runtime->Run();
#include <memory>
#include <string>

#include "platform/engine/Runtime.h"

namespace Dunmere {

// Registers every library's types (engine, SDK, game) and installs the SDK's start-up hooks.
// Once per process; calling it again is harmless (a simulated restart after the process-wide
// reset calls it again, as a new process would).
void ComposeProgram();

// For the headless runs that stand in for a player (the game's tests, the benchmarks): no outside
// service is reached and none complains of missing settings. The event pipeline's back-ends are
// left out, and the vendor SDKs' stand-ins get harmless keys so that their adapters start. Call
// after ComposeProgram (ComposeRuntime), before the first scene.
void UseOfflineServices();

// ComposeProgram, then a runtime on these options with no scene loaded yet (what runs before the
// first scene's objects are created goes between this and the runtime's LoadFirstScene).
[[nodiscard]] std::unique_ptr<Engine::Runtime> ComposeRuntime(Engine::RuntimeOptions options);
// ComposeRuntime with the build list's first scene loaded.
// Throws what the runtime throws (AssetError for a bad scene file).
[[nodiscard]] std::unique_ptr<Engine::Runtime> StartProgram(Engine::RuntimeOptions options);
// StartProgram with the named scene of the build list loaded instead of the first (a
// developer scene, say; empty: the first); std::invalid_argument, listing the build's scenes, for a
// name not in it.
[[nodiscard]] std::unique_ptr<Engine::Runtime> StartProgramWithScene(Engine::RuntimeOptions options,
                                                                     const std::string& firstScene);

}  // namespace Dunmere
