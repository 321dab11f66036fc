#pragma once
// Fixture for tests of the main-thread executor and what runs on it: the SDK fixture's fresh
// runtime and process state (executor queues, game timer, log), before and after each test.
#include "harness/sdk/SdkTest.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/ShellLog.h"

namespace ToolkitTests {

class ExecutorTest : public TestHarness::SdkTest {
  protected:
    // Restarts the runtime with frames of `seconds` (a power of two keeps game time exact).
    void UseFrameStep(double seconds) {
        TestHarness::EngineOptions options;
        options.frameStep = seconds;
        StartRuntime(options);
    }
};

}  // namespace ToolkitTests
