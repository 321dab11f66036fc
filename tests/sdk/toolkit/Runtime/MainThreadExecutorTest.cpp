/*
 * Checks how actions queued through static calls come to run on the main thread: in the update,
 * late and physics passes, or when the application focus changes. Each test queues work, drives
 * the engine by hand with Step or SetFocus, and compares a list that the actions filled in.
 * Queuing also creates an executor component when none is registered, so several tests look at
 * which executor exists after a call. The queues outlive a single executor: work left by a
 * disabled one is run by its successor.
 */
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "sdk/toolkit/Runtime/ArgumentNullException.h"
#include "sdk/toolkit/Runtime/ExecutorTest.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Sequence/Sequence.h"

namespace {

using Vorlin::Tools::Runtime::ArgumentNullException;
using Vorlin::Tools::Runtime::MainThreadExecutor;
using Action = MainThreadExecutor::Action;

class MainThreadExecutorTest : public ToolkitTests::ExecutorTest {
  protected:
    std::vector<std::string> trace;
    // The label is copied, but the frame number is read when the action runs. A "late" action that
    // runs in frame 1 leaves "late@1", whatever frame it was queued in. It writes through this, so
    // it must not run after the fixture is gone.
    std::function<void()> Mark(const std::string& what) {
        return [this, what] {
            trace.push_back(what + "@" + std::to_string(Engine::Time::frameCount()));
        };
    }
    // Counts by object name, so a disabled executor still counts and one on an object with another
    // name does not.
    static int CountExecutorObjects() {
        int count = 0;
        for (const auto& object : Engine::Runtime::Require().objects()) {
            count += object->name() == MainThreadExecutor::ObjectName ? 1 : 0;
        }
        return count;
    }
};

// The queues that take parameterless actions, and how to reach each pass.
struct Pass {
    const char* name;
    // A plain function pointer is enough because the queue calls are static. The focus queues do
    // not fit here, as their actions take a bool.
    void (*queue)(Action);
};
const Pass kPasses[] = {
    {"frame", &MainThreadExecutor::ExecuteInUpdate},
    {"late", &MainThreadExecutor::ExecuteInLatePass},
    {"physics", &MainThreadExecutor::ExecuteInPhysicsStep},
};

TEST_F(MainThreadExecutorTest, EachPassRunsWhatWasQueuedForItOnce) {
    MainThreadExecutor::ExecuteInPhysicsStep(Mark("physics"));
    MainThreadExecutor::ExecuteInLatePass(Mark("late"));
    MainThreadExecutor::ExecuteInUpdate(Mark("frame"));

    // No Step has run yet: queuing alone created and registered the executor.
    MainThreadExecutor* executor = MainThreadExecutor::instance();
    ASSERT_NE(executor, nullptr);
    EXPECT_EQ(executor->gameObject()->name(), "MainThreadExecuter");
    EXPECT_FALSE(executor->hidden());
    EXPECT_TRUE(MainThreadExecutor::alreadyInstantiate());

    // Frame 1 has no physics step (1/60 s < 0.02 s); frame 2 has one.
    Step(5);
    // Five frames leave one entry per action, so no pass repeats its work. Two frames add up to
    // 2/60 s, about 0.033 s, which is past the 0.02 s step.
    EXPECT_EQ(trace, (std::vector<std::string>{"frame@1", "late@1", "physics@2"}));
}

TEST_F(MainThreadExecutorTest, WorkQueuedDuringAPassWaitsForTheNextPassOfItsKind) {
    UseFrameStep(0.02);  // one physics step per frame
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        trace.clear();
        // Declared before it is assigned because the lambda queues this same object by reference.
        // The captured locals die with the loop iteration, so all three runs must finish within
        // it.
        std::function<void()> again;
        int runs = 0;
        again = [&] {
            trace.push_back(std::to_string(Engine::Time::frameCount()));
            if (++runs < 3) {
                pass.queue(again);
            }
        };
        Step();
        // The next frame to run. For the first entry of the table the Step above makes frame 1, so
        // first is 2 and the trace must read 2, 3, 4: one run per frame, although each action was
        // queued while its own pass was running.
        const int first = Engine::Time::frameCount() + 1;
        pass.queue(again);
        Step(6);
        ASSERT_EQ(trace.size(), 3u);
        EXPECT_EQ(trace[0], std::to_string(first));
        EXPECT_EQ(trace[1], std::to_string(first + 1));
        EXPECT_EQ(trace[2], std::to_string(first + 2));
    }
}

TEST_F(MainThreadExecutorTest, AFailingActionIsLoggedAndTheRestOfItsBatchRuns) {
    for (const Pass& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        trace.clear();
        // Without this, the error logged for the previous pass would satisfy the check below.
        log().Clear();
        pass.queue(Mark("first"));
        pass.queue([] { throw std::runtime_error("boom in a queued action"); });
        pass.queue(Mark("third"));
        // Two frames of 1/60 s contain at least one physics step, so the same count serves all
        // three passes.
        Step(2);
        ASSERT_EQ(trace.size(), 2u);
        EXPECT_EQ(trace[0].substr(0, 5), "first");
        EXPECT_EQ(trace[1].substr(0, 5), "third");
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "boom in a queued action"));
        pass.queue(Mark("later"));
        Step(2);
        EXPECT_EQ(trace.size(), 3u);
    }

    MainThreadExecutor::ExecuteOnApplicationFocus([this](bool) { trace.push_back("focus 1"); });
    MainThreadExecutor::ExecuteOnApplicationFocus([](bool) { throw std::runtime_error("focus"); });
    MainThreadExecutor::ExecuteOnEachApplicationFocus(
        [this](bool) { trace.push_back("each focus"); });
    runtime().SetFocus(false);
    // The trace still holds the three entries of the last pass, so only its end is compared.
    EXPECT_EQ(std::vector<std::string>(trace.end() - 2, trace.end()),
              (std::vector<std::string>{"focus 1", "each focus"}));
}

TEST_F(MainThreadExecutorTest, EmptyActionsAreRefusedExceptForThePhysicsStep) {
    const std::vector<std::pair<const char*, std::function<void()>>> refusing = {
        {"frame", [] { MainThreadExecutor::ExecuteInUpdate(nullptr); }},
        {"late", [] { MainThreadExecutor::ExecuteInLatePass(nullptr); }},
        {"focus", [] { MainThreadExecutor::ExecuteOnApplicationFocus(nullptr); }},
        {"each focus", [] { MainThreadExecutor::ExecuteOnEachApplicationFocus(nullptr); }},
    };
    for (const auto& [name, call] : refusing) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const ArgumentNullException& error) {
            EXPECT_EQ(error.ParamName(), "action");
        }
    }
    EXPECT_NO_THROW(MainThreadExecutor::ExecuteInPhysicsStep(nullptr));
    runtime().SetFocus(false);
    // Three frames of 1/60 s reach the physics step, so the empty action is also met when its
    // queue is drained.
    EXPECT_NO_THROW(Step(3));
}

TEST_F(MainThreadExecutorTest, FocusActionsRunOneShotFirstThenEveryTimeOnes) {
    std::vector<std::string> calls;
    auto record = [&calls](std::string name) {
        return [&calls, name](bool focused) { calls.push_back(name + (focused ? " in" : " out")); };
    };
    MainThreadExecutor::ExecuteOnEachApplicationFocus(record("each"));
    MainThreadExecutor::ExecuteOnApplicationFocus(record("once A"));
    MainThreadExecutor::ExecuteOnApplicationFocus([&calls, record](bool focused) {
        calls.push_back(std::string("once B") + (focused ? " in" : " out"));
        // A one-shot action queued during the focus pass waits for the next change.
        MainThreadExecutor::ExecuteOnApplicationFocus(record("requeued"));
    });
    Step();
    // Handlers run inside SetFocus, so the result is checked without another Step. The Step before
    // it left them alone, or calls would hold extra entries.
    runtime().SetFocus(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"once A out", "once B out", "each out"}));
    calls.clear();
    runtime().SetFocus(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"requeued in", "each in"}));
    calls.clear();
    runtime().SetFocus(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"each out"}));
}

TEST_F(MainThreadExecutorTest, ADisabledExecutorIsReplacedAndTheQueuedWorkCarriesOver) {
    MainThreadExecutor::ExecuteInUpdate(Mark("before"));
    MainThreadExecutor* first = MainThreadExecutor::instance();
    ASSERT_NE(first, nullptr);
    first->SetEnabled(false);
    EXPECT_EQ(MainThreadExecutor::instance(), nullptr);
    // Frame 1 passes with no enabled executor, so the action stays in the queue.
    Step();
    EXPECT_TRUE(trace.empty());

    MainThreadExecutor::ExecuteInUpdate(Mark("after"));
    MainThreadExecutor* second = MainThreadExecutor::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->gameObject()->name(), "MainThreadExecuter");
    EXPECT_EQ(CountExecutorObjects(), 2);
    Step();
    // Both run in frame 2 in the order they were queued, though a different executor was
    // registered at each call.
    EXPECT_EQ(trace, (std::vector<std::string>{"before@2", "after@2"}));
}

TEST_F(MainThreadExecutorTest, OnlyAnExecutorMadeForASequenceIsHidden) {
    auto sequence = Vorlin::Services::DevTools::Sequence::Create();
    sequence->AddAction([] {});
    sequence->Run();
    ASSERT_NE(MainThreadExecutor::instance(), nullptr);
    EXPECT_TRUE(MainThreadExecutor::instance()->hidden());

    // The executor made for the sequence is hidden and would still be registered, so it must be
    // forgotten before a plain action can create one.
    MainThreadExecutor::Reset();
    MainThreadExecutor::ExecuteInUpdate([] {});
    ASSERT_NE(MainThreadExecutor::instance(), nullptr);
    EXPECT_FALSE(MainThreadExecutor::instance()->hidden());
}

TEST_F(MainThreadExecutorTest, AHandPlacedExecutorMakesTheStandardOneAndDrainsTheSameQueues) {
    auto* placed = Engine::GameObject::Create("placed")->AddComponent<MainThreadExecutor>();
    MainThreadExecutor* registered = MainThreadExecutor::instance();
    ASSERT_NE(registered, nullptr);
    EXPECT_NE(registered, placed);
    EXPECT_EQ(registered->gameObject()->name(), "MainThreadExecuter");
    EXPECT_EQ(CountExecutorObjects(), 1);

    // Whichever drains first takes the batch: each action runs once.
    MainThreadExecutor::ExecuteInUpdate(Mark("once"));
    // Leaves the placed executor as the only enabled one, so it has to drain the shared queue.
    registered->SetEnabled(false);
    Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"once@1"}));
}

Engine::Routine Record(std::vector<std::string>& trace) {
    trace.push_back("started@" + std::to_string(Engine::Time::frameCount()));
    co_await Engine::NextFrame{};
    trace.push_back("resumed@" + std::to_string(Engine::Time::frameCount()));
}

TEST_F(MainThreadExecutorTest, RoutinesStartInTheNextFramePassOnTheExecutor) {
    Step();
    // Calling Record only creates the routine. Its body starts in the next frame pass, here frame
    // 2, and goes on one frame later.
    MainThreadExecutor::ExecuteRoutine(Record(trace));
    EXPECT_TRUE(trace.empty());
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"started@2", "resumed@3"}));
}

TEST_F(MainThreadExecutorTest, WithoutARuntimeActionsWaitAndRoutinesAreDropped) {
    StopRuntime();
    MainThreadExecutor::ExecuteInUpdate(Mark("waited"));
    MainThreadExecutor::ExecuteRoutine(Record(trace));
    EXPECT_EQ(MainThreadExecutor::instance(), nullptr);

    StartRuntime();
    MainThreadExecutor::ExecuteInUpdate(Mark("new"));
    Step(3);
    // The older action keeps its place in front, and the dropped routine leaves no "started"
    // entry.
    EXPECT_EQ(trace, (std::vector<std::string>{"waited@1", "new@1"}));
}

// Producers on other threads queue into every pass while the main thread runs frames and
// changes focus; each action runs once, on the main thread, in its producer's order.
TEST_F(MainThreadExecutorTest, ManyThreadsQueueWhileTheMainThreadRunsFrames) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 2000;
    const std::thread::id mainThread = std::this_thread::get_id();
    MainThreadExecutor::ExecuteInUpdate([] {});  // the executor exists before any thread uses it
    Step();

    // One record per producer, written by the queued actions and not by the producer itself. As
    // those actions run on the main thread, the vectors need no lock.
    struct Seen {
        std::vector<int> frame, late, physics;
        int focus = 0;
        int offMainThread = 0;
    };
    Seen seen[kProducers];
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([p, &seen, &finished, mainThread] {
            Seen& mine = seen[p];
            auto check = [&mine, mainThread] {
                mine.offMainThread += std::this_thread::get_id() == mainThread ? 0 : 1;
            };
            for (int i = 0; i < kPerProducer; ++i) {
                // Refers to the element of seen, which lives in the test body, so the action may
                // still run after its producer has ended. The index is copied because i moves on.
                MainThreadExecutor::ExecuteInUpdate([&mine, i, check] {
                    check();
                    mine.frame.push_back(i);
                });
                MainThreadExecutor::ExecuteInLatePass([&mine, i, check] {
                    check();
                    mine.late.push_back(i);
                });
                MainThreadExecutor::ExecuteInPhysicsStep([&mine, i, check] {
                    check();
                    mine.physics.push_back(i);
                });
                // True for i = 0, 500, 1000 and 1500, so four focus actions per producer.
                if (i % 500 == 0) {
                    MainThreadExecutor::ExecuteOnApplicationFocus([&mine, check](bool) {
                        check();
                        ++mine.focus;
                    });
                }
            }
            finished.fetch_add(1);
        });
    }
    bool focused = true;
    while (finished.load() < kProducers) {
        Step();
        // Focus actions run on a change, so the value has to flip each time round.
        focused = !focused;
        runtime().SetFocus(focused);
    }
    // After the joins nothing more is queued, so the frames and the focus change below drain what
    // is left.
    for (auto& producer : producers) {
        producer.join();
    }
    Step(3);
    runtime().SetFocus(!focused);

    // Holds 0 to 1999. Equality with it shows in one check that no action was lost, repeated or
    // run out of order.
    std::vector<int> expected(kPerProducer);
    for (int i = 0; i < kPerProducer; ++i) {
        expected[static_cast<std::size_t>(i)] = i;
    }
    for (int p = 0; p < kProducers; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(seen[p].frame, expected);
        EXPECT_EQ(seen[p].late, expected);
        EXPECT_EQ(seen[p].physics, expected);
        EXPECT_EQ(seen[p].focus, kPerProducer / 500);
        EXPECT_EQ(seen[p].offMainThread, 0);
    }
}

}  // namespace
