#pragma once
// What every test of the SDK (and of what stands on it) starts from: the engine fixture's fresh
// runtime, and the SDK's process-wide state as a new process has it, before and after each test.
// This is the one place the reset order is written; fixtures of a subsystem add only what their
// own tests made.
//
// SetUp
//   1. SDK process state (ResetProcessState), and the build environment back to what the build
//      was made for. Before any runtime exists, so that nothing made now belongs to an engine.
//   2. The stand-ins the SDK talks to (geolocation bridge, ad network, store) are dropped, so the
//      default ones come back on first use, and the console its log writes to is emptied.
//   3. Engine-level state (EngineTest::SetUp): the engine log without standard error, Random,
//      the unhandled-rejection handler; then the log capture and a fresh runtime.
// TearDown
//   1. The runtime goes (EngineTest::TearDown): its objects are destroyed, scene singletons among
//      them, which marks those as gone for good; then the log capture, and the engine log is
//      reset.
//   2. SDK process state and the build environment, only now: reset while the old runtime still
//      ran, its teardown would mark the scene singletons gone again.
//   3. The stand-ins and the console, after the SDK objects that listen to them have gone.
//
// ResetProcessState() runs every registered reset (Vorlin::Tools::ResetServiceState) in its
// fixed stage order: objects made on demand (singletons, managers, fronts, request pools,
// pending start-ups, queued work), then the modules' tables, settings and caches, then the log's
// settings; within a stage, in the order of first use (no reset reaches into state of its own
// stage). Every piece of SDK state is held by a Tools::ProcessState, or forgotten by the reset of
// one (the consent events by the consent manager's), so a state never used has nothing to reset.
#include "harness/Harness.h"

namespace TestHarness {

class SdkTest : public EngineTest {
  public:
    // Every piece of the SDK's process-wide state as a new process has it. The build environment
    // stays what it is: a new process of the same build has the same.
    static void ResetProcessState();

  protected:
    void SetUp() override;
    void TearDown() override;

    // Ends the run (final commit) and starts a new one on the same data folder, with the SDK
    // state of a fresh process; the stand-ins (the world outside the process) stay as they are.
    void Restart(EngineOptions options = {});

  private:
    static void ResetEverything();
};

}  // namespace TestHarness
