#pragma once
// The SDK's registration root: every component, settings-asset and record type of every SDK
// module, listed in one place and registered once before the first scene loads.
//
//   Vorlin::RegisterSdkTypes();   // the program's start-up, the SDK's tests, the benchmarks
//
// No SDK module registers its types on first use, so a type left out of this list is unknown to
// scene files, templates and settings assets. The types of the SDK's sample and test scenes are
// listed too: a shipped scene may name them.
namespace Vorlin {

// Registers the engine's types first (the SDK's types derive from and refer to them), then the
// SDK's, module by module. Calling it again is harmless.
void RegisterSdkTypes();

}  // namespace Vorlin
