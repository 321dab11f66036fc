/*
 * Tests a chain of steps (actions, delays, conditions, routines) that runs over frames once, a set
 * number of times or without end. Each test builds a sequence, starts it, drives frames with Step
 * and compares the times, frame numbers or counts its steps left behind. An action takes up the
 * rest of its frame, so the next step begins one frame later, and many of the expected numbers
 * follow from that. Other tests cover stopping, throwing steps and the loss of the engine.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "sdk/toolkit/Runtime/ExecutorTest.h"
#include "sdk/toolkit/Sequence/Sequence.h"

namespace {

using Vorlin::Services::DevTools::Sequence;

// Frames of a quarter second keep game time exact.
class SequenceTest : public ToolkitTests::ExecutorTest {
  protected:
    void SetUp() override {
        ExecutorTest::SetUp();
        UseFrameStep(0.25);
    }
    // Records the game time of each call.
    std::vector<double> calls;
    std::function<void()> Record() {
        return [this] { calls.push_back(Engine::Time::timeAsDouble()); };
    }
    std::vector<int> frames;
    std::function<void()> RecordFrame() {
        return [this] { frames.push_back(Engine::Time::frameCount()); };
    }
};

TEST_F(SequenceTest, StaticRunCallsAtOnceOrAfterItsDelay) {
    int calls = 0;
    Sequence::Run([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);  // before Run returns

    Sequence::Run(Record(), 1.0f);
    Step(3);
    EXPECT_TRUE(this->calls.empty());
    Step();
    EXPECT_EQ(this->calls, (std::vector<double>{1.0}));
}

TEST_F(SequenceTest, RepeatsPauseBetweenCyclesButNotAfterTheLast) {
    auto sequence = Sequence::Create();
    sequence->AddAction(Record());
    // The second argument is the wait before the first cycle and the third the pause between
    // cycles. The first call comes at 0.0, before any Step, and the others follow 0.25 + 1.0 s
    // apart. Ten frames end at 2.5 s with the third call made but its frame not yet over, so the
    // sequence finishes on the eleventh.
    sequence->RunRepeat(3, 0.0f, 1.0f);
    EXPECT_TRUE(sequence->IsRunning());
    // Each cycle: the call, its frame (0.25 s), the 1 s pause.
    Step(10);
    EXPECT_EQ(calls, (std::vector<double>{0.0, 1.25, 2.5}));
    EXPECT_TRUE(sequence->IsRunning());
    Step();
    EXPECT_FALSE(sequence->IsRunning());
    Step(20);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SequenceTest, CycleCountsFollowTheRepeatNumber) {
    // Zero and -5 both mean one cycle; among the numbers tried in these tests, only -1 runs
    // without end.
    const struct {
        int repeat;
        std::size_t cycles;
    } cases[] = {{1, 1}, {4, 4}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeat);
        calls.clear();
        auto sequence = Sequence::Create();
        sequence->AddAction(Record()).AddFrameDelay(2);
        sequence->RunRepeat(c.repeat);
        Step(40);
        EXPECT_EQ(calls.size(), c.cycles);
        EXPECT_FALSE(sequence->IsRunning());
    }
}

TEST_F(SequenceTest, AnEndlessSequenceRunsUntilStopped) {
    auto sequence = Sequence::Create();
    sequence->AddAction(Record());
    sequence->RunRepeat(-1, 0.0f, 0.33f);
    Step(40);  // 10 s: a cycle every 0.25 + 0.5 s (the pause ends on a frame)
    // A cycle takes three frames, so calls fall in frames 0, 3, 6 and so on up to 39, which makes
    // 14.
    EXPECT_EQ(calls.size(), 14u);
    sequence->Stop();
    Step(8);
    EXPECT_FALSE(sequence->IsRunning());
    const std::size_t stopped = calls.size();
    Step(40);
    EXPECT_EQ(calls.size(), stopped);
}

TEST_F(SequenceTest, StepsWaitAsTheySay) {
    bool open = false;
    auto sequence = Sequence::Create();
    sequence->AddAction(RecordFrame())
        .AddFrameDelay(3)
        .AddAction(RecordFrame())
        .AddFrameDelay(0)
        .AddAction(RecordFrame())
        .WaitUntil([&open] { return open; })
        .AddAction(RecordFrame());
    sequence->Run();
    Step(10);
    // The call's frame, then three frames; no frame for a delay of 0.
    EXPECT_EQ(frames, (std::vector<int>{0, 4, 5}));
    // Set after frame 10, so the condition is first seen as true in frame 11.
    open = true;
    Step(3);
    EXPECT_EQ(frames, (std::vector<int>{0, 4, 5, 11}));
    EXPECT_FALSE(sequence->IsRunning());
}

TEST_F(SequenceTest, GameTimeDelaysStandStillAtTimeScaleZeroRealTimeDelaysDoNot) {
    auto game = Sequence::Create();
    bool gameDone = false;
    game->AddDelay(1.0f).AddAction([&gameDone] { gameDone = true; });
    auto real = Sequence::Create();
    bool realDone = false;
    real->AddRealTimeDelay(1.0f).AddAction([&realDone] { realDone = true; });
    Engine::Time::SetTimeScale(0.0f);
    game->Run();
    real->Run();
    // Twenty frames are 5 s of real time but no game time at scale 0.
    Step(20);
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    Engine::Time::SetTimeScale(1.0f);
    Step(4);
    EXPECT_TRUE(gameDone);
}

TEST_F(SequenceTest, StopNowLetsTheCurrentWaitFinishAndSkipsTheRest) {
    auto sequence = Sequence::Create();
    bool after = false;
    sequence->AddRealTimeDelay(2.0f).AddAction([&after] { after = true; });
    sequence->RunRepeat(3);
    Step(4);
    // Called at 1 s, halfway through the delay. The run goes on to 2 s, then drops both the action
    // and the two remaining cycles.
    sequence->StopNow();
    EXPECT_TRUE(sequence->IsRunning());  // not at the call
    Step(3);
    EXPECT_TRUE(sequence->IsRunning());
    Step();  // the delay ends at 2 s
    EXPECT_FALSE(sequence->IsRunning());
    EXPECT_FALSE(after);
}

TEST_F(SequenceTest, StopFinishesTheCurrentCycleOnly) {
    auto sequence = Sequence::Create();
    sequence->AddAction(Record()).AddDelay(1.0f).AddAction(Record());
    sequence->RunRepeat(5);
    // Stops at 0.5 s, inside the delay of the first cycle. That cycle still makes its second call
    // at 0.25 + 1.0 = 1.25 s, and the other four do not start.
    Step(2);
    sequence->Stop();
    Step(20);
    EXPECT_EQ(calls, (std::vector<double>{0.0, 1.25}));
    EXPECT_FALSE(sequence->IsRunning());

    // A stop during the initial delay lets the coming cycle run in full.
    calls.clear();
    // 22 frames have passed, so start is 5.5 s and the calls are due at 6.5 and 7.75 s.
    const double start = Engine::Time::timeAsDouble();
    sequence->RunRepeat(5, 1.0f);
    sequence->Stop();
    Step(20);
    EXPECT_EQ(calls, (std::vector<double>{start + 1.0, start + 2.25}));
}

TEST_F(SequenceTest, StartingARunningSequenceOnlyWarns) {
    auto sequence = Sequence::Create();
    sequence->AddAction(Record());
    sequence->RunRepeat(2);
    sequence->RunRepeat(10);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "[shell] Sequence is already Running"));
    Step(20);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SequenceTest, StopRequestsWhileIdleWarnAndDoNotOutliveTheNextStart) {
    auto sequence = Sequence::Create();
    sequence->AddAction(Record()).AddAction(Record());
    sequence->Stop();
    sequence->StopNow();
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "[shell] Sequence is not Running"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "[sequence] Sequence is not Running"));
    // Two cycles of two actions make four calls; a stop request left over from before would cut
    // this short.
    sequence->RunRepeat(2);
    Step(10);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SequenceTest, AddSequenceTakesTheStepsAsTheyAreNow) {
    auto other = Sequence::Create();
    other->AddAction(Record());
    auto sequence = Sequence::Create();
    // Adding the sequence to itself doubles the one step it holds at that moment. The step given
    // to other afterwards reaches neither copy.
    sequence->AddSequence(*other).AddSequence(*sequence);
    other->AddAction(Record());
    sequence->Run();
    Step(10);
    EXPECT_EQ(calls.size(), 2u);  // the other's first step, twice
}

// Adds one when started and one a frame later, so a full run adds two.
Engine::Routine Count(int& counter) {
    ++counter;
    co_await Engine::NextFrame{};
    ++counter;
}

TEST_F(SequenceTest, ARoutineStepIsSpentAfterOneCycleAFactoryMakesOneEachCycle) {
    int given = 0;
    auto sequence = Sequence::Create();
    sequence->AddAction(Count(given));
    sequence->RunRepeat(3);
    Step(10);
    // One full run in three cycles: the later cycles find the routine used up and add nothing,
    // whereas the factory below gives 3 x 2 = 6.
    EXPECT_EQ(given, 2);
    EXPECT_FALSE(sequence->IsRunning());

    int made = 0;
    Sequence::RunRepeat([&made] { return Count(made); }, 3);
    Step(10);
    EXPECT_EQ(made, 6);

    Sequence::RunRepeat(std::function<Engine::Routine()>(), 3);  // nothing to start
    EXPECT_NO_THROW(Step());
}

TEST_F(SequenceTest, AStepThatThrowsEndsTheRunAndTheSequenceCanStartAgain) {
    const struct {
        const char* name;
        bool throwAtOnce;
        bool inCondition;
    } cases[] = {
        {"first step, synchronous", true, false},
        {"action after a wait", false, false},
        {"condition", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        bool fail = true;
        int after = 0;
        // Returns true once fail is cleared, so the same lambda serves as a condition and,
        // wrapped, as an action. It reads fail by reference, which lets the second run of the same
        // sequence succeed.
        auto boom = [&fail] {
            if (fail) {
                throw std::runtime_error("step failed");
            }
            return true;
        };
        auto sequence = Sequence::Create();
        if (!c.throwAtOnce) {
            // Moves the throw out of Run and into a later Step.
            sequence->AddFrameDelay(1);
        }
        if (c.inCondition) {
            sequence->WaitUntil(boom);
        } else {
            sequence->AddAction([boom] { boom(); });
        }
        sequence->AddAction([&after] { ++after; });
        sequence->Run();
        Step(3);
        EXPECT_FALSE(sequence->IsRunning());
        EXPECT_EQ(after, 0);
        EXPECT_TRUE(log().Contains(Engine::LogType::Exception, "step failed") ||
                    log().Contains(Engine::LogType::Error, "step failed"));

        fail = false;
        sequence->Run();
        EXPECT_FALSE(log().Contains(Engine::LogType::Warning, "already Running"));
        Step(5);
        EXPECT_EQ(after, 1);
    }
}

TEST_F(SequenceTest, ARunEndsWithItsRuntime) {
    auto sequence = Sequence::Create();
    sequence->AddAction(Record());
    sequence->RunRepeat(-1);
    Step(2);
    StopRuntime();
    // The run ends with the engine, but the sequence object survives and can start again on the
    // next one.
    EXPECT_FALSE(sequence->IsRunning());
    StartRuntime();
    sequence->Run();
    EXPECT_TRUE(sequence->IsRunning());
}

TEST_F(SequenceTest, AnEndlessSequenceThatNeverWaitsStillYieldsEachFrame) {
    int cycles = 0;
    auto sequence = Sequence::Create();
    sequence->AddFrameDelay(0);
    Sequence::RunRepeat(
        [&cycles]() -> Engine::Routine {
            ++cycles;
            co_return;
        },
        -1);
    sequence->RunRepeat(-1);  // returns: no spinning inside the frame
    Step(5);
    // One cycle inside RunRepeat and one in each of the five frames.
    EXPECT_EQ(cycles, 6);
    sequence->StopNow();
    Step();
    EXPECT_FALSE(sequence->IsRunning());
}

}  // namespace
