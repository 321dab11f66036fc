// A writer killed at random moments: every frame it committed reads back whole, and the store
// always opens.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "EnvironmentTest.h"

namespace EnvironmentTests {
namespace {

using Vorlin::Services::CustomUserData::DataSave;

// Three slots a frame do not divide forty evenly, so the groups shift from round to round: frame
// 13 writes slots 39, 0 and 1. A slot is rewritten every 13 or 14 frames.
constexpr int kSlots = 40;
constexpr int kSlotsPerFrame = 3;
// A child that is never killed stops by itself.
constexpr int kFramesPerChild = 2000;

std::string Slot(int slot) {
    return "slot" + std::to_string(slot);
}

// Uses the same formula as the writing loop in RunWriter. The two must change together, or the
// parent would expect the wrong slots.
bool FrameWrites(int frame, int slot) {
    for (int j = 0; j < kSlotsPerFrame; ++j) {
        if ((frame * kSlotsPerFrame + j) % kSlots == slot) {
            return true;
        }
    }
    return false;
}

// What the store holds once frame `frame` has committed: the frame that last wrote each slot.
int ExpectedSlot(int frame, int slot) {
    // Walks back to the newest frame that wrote the slot. Forty frames make 120 writes, which
    // covers all slots, so looking further back is pointless. Frames start at 1: with frame 20
    // stored, slot 5 was last written by frame 15, while with frame 5 stored, slot 0 is still
    // unwritten and gives -1.
    for (int f = frame; f >= 1 && f > frame - kSlots; --f) {
        if (FrameWrites(f, slot)) {
            return f;
        }
    }
    return -1;
}

// The child: goes on from the stored frame, writing each frame's slots and its number, and
// reports every frame number once the frame (and so its commit) is over.
[[noreturn]] void RunWriter(const std::filesystem::path& dataFolder, int reportFd) {
    EnvironmentTest::ResetProcessState();
    {
        Engine::RuntimeOptions options;
        options.dataFolder = dataFolder;
        options.clock = std::make_unique<Engine::ManualClock>();
        options.wallClock = std::make_shared<Engine::ManualWallClock>();
        Engine::Runtime runtime(std::move(options));
        // An empty store gives 0, so the first frame is 1, as ExpectedSlot assumes.
        const int start = DataSave::Get("frame", 0) + 1;
        for (int frame = start; frame < start + kFramesPerChild; ++frame) {
            for (int j = 0; j < kSlotsPerFrame; ++j) {
                DataSave::Set(Slot((frame * kSlotsPerFrame + j) % kSlots), frame);
            }
            // The number is set in the same frame as its slots, so one commit carries both. The
            // parent reads it to know which slot values to expect.
            DataSave::Set("frame", frame);
            runtime.Step();
            const std::int32_t report = frame;
            // Sent after the Step, so a number in the pipe stands for a frame already committed.
            // Four bytes are written to a pipe in one piece, so a kill cannot leave half a report.
            if (write(reportFd, &report, sizeof report) != sizeof report) {
                _exit(3);
            }
        }
    }
    // _exit skips the exit handlers copied from the test process. It runs no destructors either,
    // which is why the runtime lives in the inner block and is gone by now.
    _exit(0);
}

class DataSaveCrashTest : public EnvironmentTest {};

TEST_F(DataSaveCrashTest, CommittedFramesSurviveSigkill) {
    constexpr int kKills = 120;
    constexpr auto kBudget = std::chrono::seconds(25);
    // Copied before the loop stops the runtime it comes from.
    const auto dataFolder = runtime().dataFolder();
    const auto startedAt = std::chrono::steady_clock::now();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> framesBeforeKill(0, 6);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);

    int committed = 0;
    int kills = 0;
    while (kills < kKills && std::chrono::steady_clock::now() - startedAt < kBudget) {
        // The parent lets go of the store before forking, so the child alone writes to the folder.
        StopRuntime();
        ResetProcessState();
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunWriter(dataFolder, pipeFds[1]);
        }
        // Without closing this end the parent would itself keep the pipe open, and the draining
        // loop below would never see its end.
        close(pipeFds[1]);
        // Let it commit a few frames, then strike somewhere in the middle of its work.
        const int wanted = framesBeforeKill(random);
        for (int seen = 0; seen < wanted; ++seen) {
            std::int32_t report = 0;
            if (read(pipeFds[0], &report, sizeof report) != sizeof report) {
                break;
            }
            committed = std::max(committed, static_cast<int>(report));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting also makes sure the child is gone before the parent opens the store.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own with status " << status;
        ++kills;
        std::int32_t report = 0;
        // Collects reports the child sent before it died that were not read yet; those frames
        // count as committed too.
        while (read(pipeFds[0], &report, sizeof report) == sizeof report) {
            committed = std::max(committed, static_cast<int>(report));
        }
        close(pipeFds[0]);

        log().Clear();
        StartRuntime();
        ASSERT_FALSE(log().Contains(Engine::LogType::Error, "SavedSettings"))
            << "kill " << kills << ": the store did not open cleanly";
        const int stored = DataSave::Get("frame", 0);
        // The store may be ahead of the reports, since the kill can fall between a commit and its
        // report, but it must not be behind.
        ASSERT_GE(stored, committed) << "kill " << kills << ": a committed frame was lost";
        for (int slot = 0; slot < kSlots; ++slot) {
            ASSERT_EQ(DataSave::Get(Slot(slot), -1), ExpectedSlot(stored, slot))
                << "kill " << kills << ", slot " << slot << ": frame " << stored << " is not whole";
        }
    }
    EXPECT_GE(kills, 100) << "too few kills within the time budget";
    EXPECT_GT(committed, kKills) << "the writers made progress";
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
            << entry.path();
    }
}

}  // namespace
}  // namespace EnvironmentTests
