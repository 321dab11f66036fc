#pragma once
// The platform library's registration root: every component, settings-asset and record type it
// defines, registered once with the engine's type registry before the first scene loads.
//
//   Engine::RegisterEngineTypes();   // the program's start-up, the test harness, the benchmarks
//
// That covers the engine's own components (UI widgets, graphics, animation, input) and the
// vendor simulators' settings assets. Nothing in the platform registers itself lazily, so a type
// missing here is unknown to scene files, templates and settings assets alike.
namespace Engine {

// Registers them all; calling it again is harmless.
void RegisterEngineTypes();

}  // namespace Engine
