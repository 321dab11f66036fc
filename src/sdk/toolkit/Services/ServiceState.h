#pragma once
// The SDK's process-wide objects (the locator's cache, singleton instances, the event bus's
// tables, each module's state) live for the whole process. Each kind registers how to forget its
// state the first time it is used (ProcessState<T> does this for its T), so that a test can start
// from a clean process with one call:
//
//   Vorlin::Tools::ResetServiceState();   // in SetUp, and in TearDown after the engine is gone
//
// Tearing an engine down destroys its scene singletons, which marks them as gone for good; reset
// after the old engine has gone, not before.
#include <cstdint>

namespace Vorlin::Tools {

using ServiceReset = void (*)();

// When a reset runs within ResetServiceState(): stage by stage, in this order, and within one
// stage in the order the resets were registered (the order of first use).
//   Instances  objects made on demand (singletons, managers, fronts, request pools): as they go,
//              they may still reach into any state of a later stage.
//   State      the modules' tables, settings, caches and queues.
//   Log        the log's own settings, last: a reset before it may still write a line.
// Nothing reset in one stage reaches into the state of an earlier one, so that no reset leaves a
// mark in state that has already been made fresh.
enum class ResetStage : std::uint8_t { Instances, State, Log };

// Adds a reset function (once per function, from any thread).
void RegisterServiceReset(ServiceReset reset, ResetStage stage = ResetStage::State);
// Runs every registered reset, stage by stage (see ResetStage).
void ResetServiceState();

}  // namespace Vorlin::Tools
