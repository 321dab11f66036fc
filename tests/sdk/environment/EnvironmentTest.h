#pragma once
// Fixture for the environment layer: the SDK fixture's fresh runtime and process state (the
// cache, the save store, the build environment, the executor among it), before and after each
// test. Restart() reopens the same data folder as a new process would.
#include <string>
#include <string_view>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/PlayerPrefs.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/ShellLog.h"

namespace EnvironmentTests {

// The manual wall clock's start, 2026-01-01T00:00:00Z, in milliseconds since 1970.
inline constexpr double kStartMs = 1767225600000.0;

class EnvironmentTest : public TestHarness::SdkTest {
  protected:
    // The text saved settings hold under a stored key ("" when none).
    static std::string Stored(std::string_view key) { return Engine::PlayerPrefs::GetString(key); }
    static bool StoredKeyExists(std::string_view key) { return Engine::PlayerPrefs::HasKey(key); }
};

}  // namespace EnvironmentTests
