/*
 * Drives a retry helper that calls an operation with an attempt index and, after each reported
 * failure, schedules the next call for a delay that then doubles. The fixture's operation only
 * records its index and the game time, so each test reports the outcome itself through Failed or
 * Succeded. Stepping frames then lets scheduled retries come due, and the recorded list shows
 * which were made and when.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "sdk/toolkit/Promise/ExponentialBackOff.h"
#include "sdk/toolkit/Runtime/ArgumentNullException.h"
#include "sdk/toolkit/Runtime/ExecutorTest.h"

namespace {

using Vorlin::Tools::Class::ExponentialBackOff;

// Frames of a quarter second keep game time exact.
class ExponentialBackOffTest : public ToolkitTests::ExecutorTest {
  protected:
    void SetUp() override {
        ExecutorTest::SetUp();
        UseFrameStep(0.25);
    }
    struct Attempt {
        int index;
        double time;
        // Times are compared exactly, which holds because multiples of 0.25 and the delays built
        // from 0.5 have exact binary values.
        bool operator==(const Attempt&) const = default;
    };
    std::vector<Attempt> attempts;
    std::unique_ptr<ExponentialBackOff> Make(int limit) {
        return std::make_unique<ExponentialBackOff>(
            [this](int index) {
                attempts.push_back({index, Engine::Time::timeAsDouble()});
            },
            0.5f, 2.0f, limit);
    }
    // Reports a failure of the last attempt, then runs frames until the next one is made.
    void FailAndWait(ExponentialBackOff& backOff, int frames) {
        backOff.Failed();
        Step(frames);
    }
};

TEST_F(ExponentialBackOffTest, RetriesAfterDoublingDelaysUntilTheLimit) {
    auto backOff = Make(5);
    // Before Start the back-off already counts as succeeded; Start is what makes it pending.
    EXPECT_TRUE(backOff->HasSucceded());
    backOff->Start();
    EXPECT_TRUE(backOff->IsPending());
    FailAndWait(*backOff, 2);   // 0.5 s
    FailAndWait(*backOff, 4);   // 1 s
    FailAndWait(*backOff, 8);   // 2 s
    FailAndWait(*backOff, 16);  // 4 s
    EXPECT_EQ(attempts, (std::vector<Attempt>{{0, 0.0}, {1, 0.5}, {2, 1.5}, {3, 3.5}, {4, 7.5}}));
    // Four failures have doubled 0.5 to 8, the wait a further retry would get. The limit counts
    // the first call too, so with a limit of 5 the fifth failure ends it.
    EXPECT_FLOAT_EQ(backOff->CurrentDelay(), 8.0f);
    EXPECT_TRUE(backOff->IsPending());

    backOff->Failed();
    // 64 frames are 16 s, twice the 8 s delay, so a retry made by mistake would show up in the
    // attempts.
    Step(64);
    EXPECT_TRUE(backOff->HasFailed());
    EXPECT_FALSE(backOff->IsPending());
    EXPECT_EQ(backOff->RepetitionIndex(), 5);
    EXPECT_EQ(attempts.size(), 5u);
}

TEST_F(ExponentialBackOffTest, LimitsOfZeroOrOneAllowNoRetry) {
    for (const int limit : {0, 1}) {
        SCOPED_TRACE(limit);
        attempts.clear();
        auto backOff = Make(limit);
        backOff->Start();
        backOff->Failed();
        Step(8);
        EXPECT_TRUE(backOff->HasFailed());
        EXPECT_EQ(attempts.size(), 1u);
    }
}

TEST_F(ExponentialBackOffTest, ASecondFailureReplacesThePendingRetry) {
    auto backOff = Make(5);
    backOff->Start();
    backOff->Failed();
    // The first failure schedules index 1 at 0.5 s. The second cancels it, moves on to index 2 and
    // waits the doubled 1 s, so index 1 is skipped. Twelve frames, 3 s, cover both times.
    backOff->Failed();
    Step(12);
    // Only the second retry, after the doubled delay.
    EXPECT_EQ(attempts, (std::vector<Attempt>{{0, 0.0}, {2, 1.0}}));
}

TEST_F(ExponentialBackOffTest, ASuccessRestoresTheDelayButKeepsTheCount) {
    auto backOff = Make(5);
    backOff->Start();
    FailAndWait(*backOff, 2);
    FailAndWait(*backOff, 4);
    backOff->Succeded();
    EXPECT_TRUE(backOff->HasSucceded());
    EXPECT_FLOAT_EQ(backOff->CurrentDelay(), 0.5f);
    const double before = Engine::Time::timeAsDouble();
    FailAndWait(*backOff, 2);
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_EQ(attempts.back(), (Attempt{3, before + 0.5}));
}

TEST_F(ExponentialBackOffTest, WithoutALimitRetriesGoOnWithGrowingDelays) {
    auto backOff = Make(-1);
    backOff->Start();
    float delay = 0.5f;
    for (int failure = 1; failure <= 8; ++failure) {
        backOff->Failed();
        delay *= 2.0f;
        EXPECT_FLOAT_EQ(backOff->CurrentDelay(), delay);
        // The delay has already doubled past the wait in progress, so that wait is half of it:
        // after the first failure delay is 1, the wait 0.5 s, and 1 * 2 gives 2 frames.
        Step(static_cast<int>(delay * 2.0f));  // the delay that was just scheduled, in frames
    }
    EXPECT_EQ(attempts.size(), 9u);
    EXPECT_EQ(attempts.back().index, 8);
    EXPECT_FALSE(backOff->HasFailed());
}

TEST_F(ExponentialBackOffTest, NoScheduledRetryOutlivesAResetTheLimitOrTheBackOff) {
    auto reset = Make(5);
    reset->Start();
    reset->Failed();
    reset->Reset();
    EXPECT_TRUE(reset->HasSucceded());
    EXPECT_EQ(reset->RepetitionIndex(), 0);

    // Reaching the limit while a retry is scheduled: that retry is not made either.
    auto limited = Make(2);
    limited->Start();
    limited->Failed();
    limited->Failed();
    EXPECT_TRUE(limited->HasFailed());

    auto dropped = Make(5);
    dropped->Start();
    dropped->Failed();
    // Destroys the back-off with its retry still scheduled. The operation writes to the fixture,
    // which is still alive, so a surviving retry would be recorded.
    dropped.reset();

    Step(12);
    EXPECT_EQ(attempts.size(), 3u);  // the three starts
    for (const auto& attempt : attempts) {
        EXPECT_EQ(attempt.index, 0);
    }
}

TEST_F(ExponentialBackOffTest, AnEmptyOperationIsRefused) {
    EXPECT_THROW((void)ExponentialBackOff(nullptr, 0.5f, 2.0f, 5),
                 Vorlin::Tools::Runtime::ArgumentNullException);
}

}  // namespace
