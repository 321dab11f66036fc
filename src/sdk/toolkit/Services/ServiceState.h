#pragma once
// The toolkit's process-wide objects (the locator's cache, singleton instances, the event bus's
// tables) live for the whole process. Each kind registers how to forget its state the first time
// it is used, so that a test can start from a clean process with one call:
//
//   Vorlin::Tools::ResetServiceState();   // in SetUp, and in TearDown after the engine is gone
//
// Tearing an engine down destroys its scene singletons, which marks them as gone for good; reset
// after the old engine has gone, not before.
namespace Vorlin::Tools {

using ServiceReset = void (*)();

// Adds a reset function (once per function, from any thread).
void RegisterServiceReset(ServiceReset reset);
// Runs every registered reset, in registration order.
void ResetServiceState();

}  // namespace Vorlin::Tools
