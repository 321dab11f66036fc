/*
 * Tests the helpers that attach callbacks to a promise and run them on the main thread, whichever
 * thread settles the promise. Each test wraps a source promise, watches the returned one, settles
 * the source and then steps a frame. Comparing the state before and after that step separates what
 * passes through at once from what waits for the executor. The watcher also notes the frame and
 * thread of settling, which shows where the result was delivered.
 */
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "platform/promise/Promise.h"
#include "sdk/toolkit/Promise/PromiseExtensions.h"
#include "sdk/toolkit/Runtime/ArgumentNullException.h"
#include "sdk/toolkit/Runtime/ExecutorTest.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

namespace {

using Platform::Promise;
using Vorlin::Tools::Extensions::CatchInMainThread;
using Vorlin::Tools::Extensions::FinallyInMainThread;
using Vorlin::Tools::Extensions::ThenInMainThread;
using Vorlin::Tools::Runtime::MainThreadExecutor;

// Rethrows to get at the message. The pointer must not be null, and an exception not derived from
// std::exception would escape to the caller.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// What a promise settled with, watched from the test.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::string error;
    // Stays -1 until the promise settles.
    int frame = -1;
    bool mainThread = false;
};

// Attaches both handlers and returns a record they share ownership of, so a late settlement still
// has somewhere to write. Must be called on the main thread, because the calling thread's id is
// the one compared against. The record has no lock: a test that settles from another thread has to
// join it before reading.
template <class T>
std::shared_ptr<Outcome<T>> Watch(const Promise<T>& promise) {
    auto outcome = std::make_shared<Outcome<T>>();
    const auto main = std::this_thread::get_id();
    promise.Done(
        [outcome, main](const T& value) {
            outcome->value = value;
            outcome->frame = Engine::Time::frameCount();
            outcome->mainThread = std::this_thread::get_id() == main;
        },
        [outcome, main](const std::exception_ptr& error) {
            outcome->error = MessageOf(error);
            outcome->frame = Engine::Time::frameCount();
            outcome->mainThread = std::this_thread::get_id() == main;
        });
    return outcome;
}

class PromiseExtensionsTest : public ToolkitTests::ExecutorTest {
  protected:
    void SetUp() override {
        ExecutorTest::SetUp();
        MainThreadExecutor::ExecuteInUpdate([] {});  // the executor exists before threads use it
        // Runs the queued empty action and uses up frame 1, so the first Step inside a test is
        // frame 2.
        Step();
    }
    const std::thread::id main = std::this_thread::get_id();
};

TEST_F(PromiseExtensionsTest, AValueFromAnotherThreadReachesTheActionInTheNextFrame) {
    Promise<int> source;
    std::vector<std::string> trace;
    auto result = ThenInMainThread(source, [&](const int& value) {
        trace.push_back("action " + std::to_string(value) + " frame " +
                        std::to_string(Engine::Time::frameCount()) +
                        (std::this_thread::get_id() == main ? " main" : " other"));
    });
    auto outcome = Watch(result);
    // The join makes it certain that the source has resolved before the checks below, so an empty
    // trace means the action is queued and not merely late.
    std::thread([source] { source.Resolve(7); }).join();
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(result.IsPending());

    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"action 7 frame 2 main"}));
    EXPECT_EQ(outcome->value, 7);
    EXPECT_EQ(outcome->frame, 2);
    EXPECT_TRUE(outcome->mainThread);
}

TEST_F(PromiseExtensionsTest, AFunctionsPromiseSettlesTheResult) {
    Promise<int> source;
    Promise<std::string> inner;
    // Copies of a promise share one state, so the copy returned here settles when the test
    // resolves its own inner later.
    auto result = ThenInMainThread(source, [inner](const int&) { return inner; });
    auto outcome = Watch(result);
    source.Resolve(1);
    Step();
    // The function has run by now, but the result follows the promise it returned, which is still
    // open.
    EXPECT_TRUE(result.IsPending());
    inner.Resolve("done");
    EXPECT_EQ(outcome->value, "done");

    Promise<void> empty;
    Promise<int> failing;
    // A void source calls its function without an argument, and the inner promise's rejection
    // reaches the result just as a value would.
    auto fromVoid = ThenInMainThread(empty, [failing] { return failing; });
    auto failed = Watch(fromVoid);
    empty.Resolve();
    Step();
    failing.Reject(std::runtime_error("inner failed"));
    EXPECT_EQ(failed->error, "inner failed");
}

TEST_F(PromiseExtensionsTest, ARejectionPassesAtOnceAndNoCallbackRuns) {
    int called = 0;
    Promise<int> source;
    Promise<void> empty;
    // Covers three forms: an action on a value, a function returning a promise, and such a
    // function on a void source. All three results are Promise<int>, so one list can hold their
    // outcomes.
    std::vector<std::shared_ptr<Outcome<int>>> outcomes = {
        Watch(ThenInMainThread(source, [&called](const int&) { ++called; })),
        Watch(ThenInMainThread(source,
                               [&called](const int&) {
                                   ++called;
                                   return Promise<int>::Resolved(1);
                               })),
        Watch(ThenInMainThread(empty,
                               [&called] {
                                   ++called;
                                   return Promise<int>::Resolved(1);
                               })),
    };
    std::thread([source, empty] {
        source.Reject(std::runtime_error("no"));
        empty.Reject(std::runtime_error("no"));
    }).join();
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome->error, "no");
        EXPECT_FALSE(outcome->mainThread);  // forwarded on the rejecting thread
    }
    // Frames still have to run before the count means anything, since a wrongly queued callback
    // would only be called then.
    Step(2);
    EXPECT_EQ(called, 0);
}

TEST_F(PromiseExtensionsTest, CatchRunsItsHandlerInTheLatePassThenRejects) {
    std::vector<std::string> trace;
    Promise<int> source;
    auto result = CatchInMainThread(source, [&trace](const std::exception_ptr& error) {
        trace.push_back("handler " + MessageOf(error));
    });
    auto outcome = Watch(result);
    source.Reject(std::runtime_error("lost"));
    // Queued after the rejection but traced before the handler, so the order comes from the late
    // pass running after the update pass, not from the order of queueing.
    MainThreadExecutor::ExecuteInUpdate([&trace] { trace.push_back("frame pass"); });
    EXPECT_TRUE(result.IsPending());
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"frame pass", "handler lost"}));
    // The handler does not recover the promise: the result still rejects with the source's error
    // once the handler has run.
    EXPECT_EQ(outcome->error, "lost");

    // A value passes through at once, without the handler.
    Promise<int> fine;
    auto passed = Watch(CatchInMainThread(
        fine, [&trace](const std::exception_ptr&) { trace.push_back("handler called"); }));
    // No frame is stepped before the check below, so the value must have passed through during
    // Resolve itself.
    fine.Resolve(5);
    EXPECT_EQ(passed->value, 5);
    Step();
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(PromiseExtensionsTest, FinallyRunsAfterEitherOutcomeWithoutHoldingTheResult) {
    for (const bool resolve : {true, false}) {
        SCOPED_TRACE(resolve);
        int ran = 0;
        Promise<int> source;
        // The result settles with the source straight away, while the callback waits for the next
        // frame. That is why the outcome is checked before the step and the count on both sides of
        // it.
        auto outcome = Watch(FinallyInMainThread(source, [&ran] { ++ran; }));
        if (resolve) {
            source.Resolve(3);
            EXPECT_EQ(outcome->value, 3);
        } else {
            source.Reject(std::runtime_error("bad"));
            EXPECT_EQ(outcome->error, "bad");
        }
        EXPECT_EQ(ran, 0);
        Step();
        EXPECT_EQ(ran, 1);
    }
}

TEST_F(PromiseExtensionsTest, ACallbackThatThrowsRejectsTheResult) {
    auto boom = [] { return std::runtime_error("callback failed"); };
    Promise<int> value;
    Promise<int> rejected;
    std::vector<std::pair<const char*, std::shared_ptr<Outcome<int>>>> outcomes = {
        {"then action", Watch(ThenInMainThread(value, [boom](const int&) { throw boom(); }))},
        {"then function",
         Watch(ThenInMainThread(value, [boom](const int&) -> Promise<int> { throw boom(); }))},
        {"catch",
         Watch(CatchInMainThread(rejected, [boom](const std::exception_ptr&) { throw boom(); }))},
    };
    value.Resolve(1);
    // The catch handler throws its own error, which must replace this one in the result.
    rejected.Reject(std::runtime_error("original"));
    Step();
    for (const auto& [name, outcome] : outcomes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(outcome->error, "callback failed");
    }
}

TEST_F(PromiseExtensionsTest, EmptyCallbacksAreRefused) {
    Promise<int> source;
    using Vorlin::Tools::Runtime::ArgumentNullException;
    // The std::function is typed so that the call picks the action overload while holding no
    // target. The refusal comes from the call itself, as the source is never settled.
    EXPECT_THROW((void)ThenInMainThread(source, std::function<void(const int&)>()),
                 ArgumentNullException);
    EXPECT_THROW((void)CatchInMainThread(source, std::function<void(std::exception_ptr)>()),
                 ArgumentNullException);
    EXPECT_THROW((void)FinallyInMainThread(source, std::function<void()>()), ArgumentNullException);
}

}  // namespace
