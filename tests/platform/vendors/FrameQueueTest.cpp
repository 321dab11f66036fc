/*
 * Drives a queue of delayed actions through the harness's frames and checks order, cancelling, the
 * clock used for delays and a change of runtime. Actions are posted first and run only when a step
 * advances the frame, so nothing has run straight after a post.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Time.h"
#include "platform/vendors/FrameQueue.h"

namespace {

using FrameQueueTest = TestHarness::EngineTest;

TEST_F(FrameQueueTest, ActionsRunInTheFrameByDueTimeThenByOrder) {
    Platform::FrameQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("late"); }, 0.5);
    queue.Post([&] { ran.push_back("first"); });
    const auto cancelled = queue.Post([&] { ran.push_back("cancelled"); });
    queue.Post([&] {
        ran.push_back("second");
        // Queued while the queue runs: the next frame.
        queue.Post([&] { ran.push_back("next frame"); });
        // The exception is logged and goes no further, so "third" still runs in the same frame.
        throw std::runtime_error("listener fault");
    });
    queue.Post([&] { ran.push_back("third"); });
    EXPECT_TRUE(queue.Cancel(cancelled));
    EXPECT_FALSE(queue.Cancel(cancelled));
    EXPECT_TRUE(ran.empty());

    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(log().Contains(Engine::LogType::Exception, "listener fault"));
    Step();
    EXPECT_EQ(ran.back(), "next frame");
    // Two frames have passed already, and 0.5 s is 30 frames at 60 a second. The four entries so
    // far are the three of the first frame and "next frame".
    Step(27);  // 29 frames: just short of 0.5 s
    EXPECT_EQ(ran.size(), 4u);
    Step(2);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(FrameQueueTest, DelaysAreRealTimeAndSurviveAStoppedGameClock) {
    Platform::FrameQueue queue;
    // A time scale of zero stops game time, so a delay measured in it would not end.
    Engine::Time::SetTimeScale(0.0f);
    bool ran = false;
    queue.Post([&] { ran = true; }, 1.0);
    clock().Advance(1.0);
    Step();
    EXPECT_TRUE(ran);
}

TEST_F(FrameQueueTest, ANewRuntimeTakesOverAndAnswersOfTheOldOneAreDropped) {
    Platform::FrameQueue queue;
    int ran = 0;
    queue.Post([&] { ++ran; }, 10.0);
    StartRuntime();
    // The warning is looked for after this post, the first use of the queue under the new runtime.
    queue.Post([&] { ++ran; });
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "runtime that has ended"));
    Step();
    EXPECT_EQ(ran, 1);
    StopRuntime();
    // Without a runtime nothing runs, and going away is safe.
    queue.Post([&] { ++ran; });
}

}  // namespace
