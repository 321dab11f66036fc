#pragma once
// Fixture for the environment layer: a fresh runtime and a fresh process state of the cache, the
// save store, the build environment and the executor, before and after each test. Restart()
// reopens the same data folder as a new process would.
#include <string>
#include <string_view>

#include "harness/Harness.h"
#include "platform/engine/PlayerPrefs.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ServiceState.h"
#include "sdk/toolkit/ShellLog.h"

namespace EnvironmentTests {

// The manual wall clock's start, 2026-01-01T00:00:00Z, in milliseconds since 1970.
inline constexpr double kStartMs = 1767225600000.0;

class EnvironmentTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        ResetProcessState();
        Vorlin::Services::GamingCloud::WorkspaceSettings::ResetBuildEnvironment();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetProcessState();
        Vorlin::Services::GamingCloud::WorkspaceSettings::ResetBuildEnvironment();
    }

  public:
    // Everything but the build environment, which a restart keeps.
    static void ResetProcessState() {
        const auto environment = Vorlin::Services::GamingCloud::WorkspaceSettings::GetEnvironment();
        Vorlin::Tools::ResetServiceState();
        Vorlin::Services::CustomUserData::DataSave::Reset();
        Vorlin::Services::DevTools::Cache::DataCache::Reset();
        Vorlin::Tools::Runtime::MainThreadExecutor::Reset();
        Vorlin::Tools::ShellLog::Reset();
        Vorlin::Services::GamingCloud::WorkspaceSettings::SetBuildEnvironmentForTests(environment);
    }

  protected:
    // Ends the run (final commit) and starts a new one on the same data folder with the static
    // state of a fresh process; the build environment stays what it is.
    void Restart(TestHarness::EngineOptions options = {}) {
        StopRuntime();
        ResetProcessState();
        StartRuntime(options);
    }

    // The text saved settings hold under a stored key ("" when none).
    static std::string Stored(std::string_view key) { return Engine::PlayerPrefs::GetString(key); }
    static bool StoredKeyExists(std::string_view key) { return Engine::PlayerPrefs::HasKey(key); }
};

}  // namespace EnvironmentTests
