/*
 * Checks that values set through PlayerPrefs are committed by the runtime when a frame ends or
 * when it pauses, and that they are read back after a restart on the same data folder or after the
 * process is killed.
 */
#include <csignal>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/Harness.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SavedSettings.h"

namespace {

using SavedSettingsRuntimeTest = TestHarness::EngineTest;

TEST_F(SavedSettingsRuntimeTest, FrameWritesCommitAtTheEndOfTheFrame) {
    Engine::PlayerPrefs::SetInt("coins", 12);
    EXPECT_TRUE(runtime().savedSettings().HasPendingChanges());
    Step();
    EXPECT_FALSE(runtime().savedSettings().HasPendingChanges());
    Engine::PlayerPrefs::SetString("name", "digger");
    runtime().SetPause(true);
    EXPECT_FALSE(runtime().savedSettings().HasPendingChanges()) << "pausing commits at once";

    StartRuntime();  // reopen the same data folder
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("coins"), 12);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("name"), "digger");
}

TEST_F(SavedSettingsRuntimeTest, SurvivesAKillRightAfterACommittedFrame) {
    // The fixture's runtime is stopped before the fork, so the child starts its own instead of
    // inheriting a running one.
    StopRuntime();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StartRuntime();
        Engine::PlayerPrefs::SetInt("level", 7);
        Engine::PlayerPrefs::SetFloat("speed", 1.5f);
        runtime().Step();
        // Set after the last Step, so no end of frame commits it. SIGKILL cannot be caught, so no
        // destructor gets the chance either.
        Engine::PlayerPrefs::SetInt("uncommitted", 1);
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    StartRuntime();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("level"), 7);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("speed"), 1.5f);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("uncommitted"));
}

}  // namespace
