#include <gtest/gtest.h>

#include "sdk/toolkit/Runtime/ExecutorTest.h"
#include "sdk/toolkit/Runtime/GameTimer.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

namespace {

using Vorlin::Tools::Runtime::GameTimer;
using Vorlin::Tools::Runtime::MainThreadExecutor;

class GameTimerTest : public ToolkitTests::ExecutorTest {
  protected:
    void SetUp() override {
        ExecutorTest::SetUp();
        UseFrameStep(0.25);
    }
};

TEST_F(GameTimerTest, CountsRealTimeFromStartUpAndStandsStillWithoutFocus) {
    Step(4);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 1.0f);  // time before the first call counts
    Step(4);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 2.0f);

    runtime().SetFocus(false);
    Step(8);
    clock().Advance(30.0);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 34.0f);  // read out of focus: not yet subtracted
    runtime().SetFocus(true);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 2.0f);  // resumes where it stopped
    Step(2);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 2.5f);

    // Every later change is seen too.
    runtime().SetFocus(false);
    Step(4);
    runtime().SetFocus(true);
    Step(2);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 3.0f);
}

TEST_F(GameTimerTest, AFocusGainWithNoLossOnRecordDoesNotSetTheClockBack) {
    Step(8);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 2.0f);
    // A gain delivered while focused (no loss before it).
    MainThreadExecutor::instance()->OnApplicationFocus(true);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 2.0f);
    Step(4);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 3.0f);
}

TEST_F(GameTimerTest, TrackingStartedWithoutFocusCountsOnlyFromTheGain) {
    Step(4);
    runtime().SetFocus(false);
    Step(4);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 2.0f);  // the first call, out of focus
    Step(8);
    runtime().SetFocus(true);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 2.0f);
    Step(4);
    EXPECT_FLOAT_EQ(GameTimer::GetTime(), 3.0f);
}

}  // namespace
