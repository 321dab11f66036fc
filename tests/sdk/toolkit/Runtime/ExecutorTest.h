#pragma once
// Fixture for tests of the main-thread executor and what runs on it: a fresh runtime and clean
// executor queues, game timer and log state, before and after each test.
#include "harness/Harness.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/ShellLog.h"

namespace ToolkitTests {

class ExecutorTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Vorlin::Tools::Runtime::MainThreadExecutor::Reset();
        Vorlin::Tools::ShellLog::Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Queued work may hold the test's locals.
        Vorlin::Tools::Runtime::MainThreadExecutor::Reset();
        Vorlin::Tools::ShellLog::Reset();
    }
    // Restarts the runtime with frames of `seconds` (a power of two keeps game time exact).
    void UseFrameStep(double seconds) {
        TestHarness::EngineOptions options;
        options.frameStep = seconds;
        StartRuntime(options);
    }
};

}  // namespace ToolkitTests
