/*
 * Checks when routines run, wait and end on the behaviour that started them. A routine runs to its
 * first wait inside StartCoroutine, and later calls to Step resume it. It reports through a trace,
 * counter or flag taken by reference, so that object must stay alive for as long as frames may
 * resume the routine. The tests then compare what was reported with the frames stepped.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Time.h"

namespace {

class Host : public Engine::Behaviour {};

class RoutineTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = Engine::GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
    std::vector<std::string> trace;
};

Engine::Routine Steps(std::vector<std::string>& trace) {
    trace.push_back("begin");
    co_await Engine::NextFrame{};
    trace.push_back("frame " + std::to_string(Engine::Time::frameCount()));
    co_await Engine::WaitForFrames{2};
    trace.push_back("frame " + std::to_string(Engine::Time::frameCount()));
}

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWaitThenOncePerFrame) {
    Step();  // frame 1
    auto routine = host->StartCoroutine(Steps(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(routine.IsRunning());
    Step(3);
    // Frame 2 ends the NextFrame wait and begins the wait of two frames, which ends in frame 4,
    // where the routine returns.
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "frame 2", "frame 4"}));
    EXPECT_FALSE(routine.IsRunning());
}

Engine::Routine Timed(bool realtime, float seconds, bool& done) {
    if (realtime) {
        co_await Engine::WaitForSecondsRealtime{seconds};
    } else {
        co_await Engine::WaitForSeconds{seconds};
    }
    done = true;
}

TEST_F(RoutineTest, GameTimeWaitsStopAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    bool gameDone = false;
    bool realDone = false;
    host->StartCoroutine(Timed(false, 0.5f, gameDone));
    host->StartCoroutine(Timed(true, 0.5f, realDone));
    Engine::Time::SetTimeScale(0.0f);
    Step(120);
    EXPECT_FALSE(gameDone);
    EXPECT_TRUE(realDone);
    Engine::Time::SetTimeScale(1.0f);
    // The frames at scale 0 added nothing to the 0.5 s wait. It is still pending after 29 frames
    // of running time and over after 31, which leaves the exact frame open to rounding.
    Step(29);
    EXPECT_FALSE(gameDone);
    Step(2);
    EXPECT_TRUE(gameDone);
}

Engine::Routine Child(std::vector<std::string>& trace) {
    trace.push_back("child start");
    co_await Engine::NextFrame{};
    trace.push_back("child end");
}

Engine::Routine Parent(std::vector<std::string>& trace, const bool& gate) {
    // The awaited routine starts at once and runs to its own first wait, so "child start" is in
    // the trace before a frame is stepped.
    co_await Child(trace);
    trace.push_back("after child");
    // The lambda holds gate by reference, so the condition sees the test's later change; a copy
    // would stay false.
    co_await Engine::WaitUntil{[&gate] { return gate; }};
    trace.push_back("gate open");
}

TEST_F(RoutineTest, WaitsForNestedRoutinesAndConditions) {
    bool gate = false;
    host->StartCoroutine(Parent(trace, gate));
    EXPECT_EQ(trace, (std::vector<std::string>{"child start"}));
    // Enough frames for the child to end and the parent to reach its closed gate, where it stays.
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"child start", "child end", "after child"}));
    gate = true;
    Step();
    EXPECT_EQ(trace.back(), "gate open");
}

Engine::Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await Engine::NextFrame{};
    }
}

TEST_F(RoutineTest, StopsWithItsBehaviourOrItsObject) {
    int ticks = 0;
    host->StartCoroutine(Forever(ticks));
    Step(2);
    // One tick at the start and one in each of the two frames.
    EXPECT_EQ(ticks, 3);
    host->gameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(ticks, 3);

    host->gameObject()->SetActive(true);
    // The first routine ended with the deactivation and does not resume. The new one takes the
    // count from 3 to 4 here, and the frame of the destruction makes it 5.
    host->StartCoroutine(Forever(ticks));
    Engine::Destroy(host->gameObject());
    Step(3);
    EXPECT_EQ(ticks, 5) << "one tick at start, one in the frame it was destroyed";
    EXPECT_EQ(runtime().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndStartOnInactiveObject) {
    int ticks = 0;
    auto running = host->StartCoroutine(Forever(ticks));
    host->StopCoroutine(running);
    Step(2);
    // This tick came from StartCoroutine itself; the frames after the stop add none.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(running.IsRunning());

    host->gameObject()->SetActive(false);
    // Starting on an inactive object logs an error and still returns a handle that can be asked
    // whether it runs.
    auto refused = host->StartCoroutine(Forever(ticks));
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "inactive"));
}

Engine::Routine Failing() {
    // Moves the throw into a later frame, out of the StartCoroutine call.
    co_await Engine::NextFrame{};
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    auto running = host->StartCoroutine(Failing());
    Step(2);
    EXPECT_FALSE(running.IsRunning());
    EXPECT_TRUE(log().Contains(Engine::LogType::Exception, "routine failed"));
}

}  // namespace
