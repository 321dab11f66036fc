/*
 * Checks the promise type: settling once, running continuations, chaining, gathering with All,
 * reporting rejections nobody handled, and use from several threads. Watch is the usual probe: it
 * ends a chain with handlers that write the outcome into a shared string, which the test reads
 * after settling. The fixture swaps in an unhandled-rejection handler that collects messages, so a
 * test can show that a rejection was reported or that none leaked. Most checks need no waiting,
 * because continuations run inside the call that settles the promise.
 */
#include "platform/promise/Promise.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace {

using Platform::All;
using Platform::Promise;
using Platform::PromiseStateError;

std::string Message(const std::exception_ptr& error) {
    return Engine::ExceptionMessage(error);
}

std::string Show(int value) {
    return std::to_string(value);
}
std::string Show(const std::string& value) {
    return value;
}
// The values 1, 2 and 3 give "[1,2,3]", and an empty vector gives "[]".
std::string Show(const std::vector<int>& values) {
    std::string text;
    for (const int value : values) {
        text += (text.empty() ? "" : ",") + std::to_string(value);
    }
    return "[" + text + "]";
}

// The outcome of a promise as text, kept up to date once it settles: "pending",
// "resolved <value>" or "rejected <message>".
template <typename T>
std::shared_ptr<std::string> Watch(const Promise<T>& promise) {
    // The string is shared by the handlers and the caller, so it stays valid whichever of them
    // goes first. Passing onRejected also counts as handling the error, so a watched rejection
    // does not reach the unhandled-rejection handler.
    auto seen = std::make_shared<std::string>("pending");
    auto onRejected = [seen](const std::exception_ptr& error) {
        *seen = "rejected " + Message(error);
    };
    // A void promise hands its continuation no argument. The choice must be made at compile time,
    // since a parameter of type const void& would not compile.
    if constexpr (std::is_void_v<T>) {
        promise.Done([seen] { *seen = "resolved"; }, onRejected);
    } else {
        promise.Done([seen](const T& value) { *seen = "resolved " + Show(value); }, onRejected);
    }
    return seen;
}

// Every test starts with a recording unhandled-rejection handler and leaves the default behind.
class PromiseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The handler can be called from whichever thread settles or drops a promise, hence the
        // lock around the list.
        Platform::SetUnhandledRejectionHandler([this](const std::exception_ptr& error) {
            std::lock_guard lock(mutex_);
            unhandled_.push_back(Message(error));
        });
    }
    // The installed handler captures the fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { Platform::ResetUnhandledRejectionHandler(); }

    std::vector<std::string> Unhandled() {
        std::lock_guard lock(mutex_);
        return unhandled_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> unhandled_;
};

// --- settling ---------------------------------------------------------------------------------

TEST_F(PromiseTest, SettlesOnceAndKeepsTheFirstOutcome) {
    const std::function<void(const Promise<int>&)> resolve = [](const auto& p) { p.Resolve(1); };
    const std::function<void(const Promise<int>&)> reject = [](const auto& p) {
        p.Reject(std::runtime_error("first"));
    };
    const std::function<void(const Promise<int>&)> rejectAgain = [](const auto& p) {
        p.Reject(std::runtime_error("second"));
    };
    const std::function<void(const Promise<int>&)> resolveAgain = [](const auto& p) {
        p.Resolve(2);
    };
    struct Case {
        const char* name;
        std::function<void(const Promise<int>&)> first;
        std::function<void(const Promise<int>&)> second;
        const char* outcome;
        const char* error;
    };
    const Case cases[] = {
        {"resolve twice", resolve, resolveAgain, "resolved 1",
         "Cannot resolve a promise that is already resolved"},
        {"reject after resolve", resolve, rejectAgain, "resolved 1",
         "Cannot reject a promise that is already resolved"},
        {"resolve after reject", reject, resolveAgain, "rejected first",
         "Cannot resolve a promise that is already rejected"},
        {"reject twice", reject, rejectAgain, "rejected first",
         "Cannot reject a promise that is already rejected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Promise<int> promise;
        // This watcher is attached before the first settle and the one at the end of the loop
        // after both, so the first outcome must show through waiting and late continuations alike.
        const auto seen = Watch(promise);
        c.first(promise);
        try {
            c.second(promise);
            ADD_FAILURE() << "second settle did not throw";
        } catch (const PromiseStateError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        EXPECT_EQ(*seen, c.outcome);
        EXPECT_EQ(*Watch(promise), c.outcome);
    }

    Promise<void> done = Promise<void>::Resolved();
    EXPECT_THROW(done.Resolve(), PromiseStateError);
    EXPECT_THROW(done.Reject(std::runtime_error("late")), PromiseStateError);
    EXPECT_TRUE(done.IsResolved());
    // The refused "late" error never became an outcome, so it is not reported as an unhandled
    // rejection either.
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(PromiseTest, FactoriesAndQueries) {
    const Promise<int> pending;
    EXPECT_TRUE(pending.IsPending());
    EXPECT_FALSE(pending.IsResolved() || pending.IsRejected());

    const auto resolved = Promise<int>::Resolved(7);
    EXPECT_TRUE(resolved.IsResolved());
    EXPECT_EQ(*Watch(resolved), "resolved 7");

    const auto rejected = Promise<int>::Rejected(std::out_of_range("range"));
    EXPECT_TRUE(rejected.IsRejected());
    EXPECT_EQ(*Watch(rejected), "rejected range");

    const auto error = std::make_exception_ptr(std::runtime_error("ptr"));
    EXPECT_EQ(*Watch(Promise<void>::Rejected(error)), "rejected ptr");

    // A copy is the same promise.
    const Promise<int> copy = pending;
    // Resolve can be called on a const promise: const protects the handle, not the state its
    // copies share.
    copy.Resolve(3);
    EXPECT_EQ(*Watch(pending), "resolved 3");

    // Rejecting without an exception is refused and leaves the promise pending.
    const Promise<int> target;
    EXPECT_THROW(target.Reject(std::exception_ptr()), std::invalid_argument);
    EXPECT_TRUE(target.IsPending());
}

// --- running continuations ----------------------------------------------------------------------

TEST_F(PromiseTest, ContinuationsRunAtSettleInRegistrationOrderAndAtOnceWhenSettled) {
    for (const bool resolve : {true, false}) {
        SCOPED_TRACE(resolve ? "resolve" : "reject");
        std::vector<std::string> order;
        Promise<int> promise;
        // Both handlers write the same word, so the expected lists of the two passes differ just
        // by "catch", which a resolved promise skips.
        promise.Then([&](int) { order.push_back("then"); }, [&](auto) { order.push_back("then"); })
            .Done();
        promise.Catch([&](auto) { order.push_back("catch"); }).Done();
        // Finally passes the rejection on to its own result, so that result needs a Catch. Without
        // it the rejecting pass would leave an unhandled rejection and fail the last check of the
        // test.
        promise.Finally([&] { order.push_back("finally"); }).Catch([](auto) {}).Done();
        promise.Done([&](int) { order.push_back("done"); }, [&](auto) { order.push_back("done"); });
        EXPECT_TRUE(order.empty());

        if (resolve) {
            promise.Resolve(1);
            EXPECT_EQ(order, (std::vector<std::string>{"then", "finally", "done"}));
        } else {
            promise.Reject(std::runtime_error("no"));
            EXPECT_EQ(order, (std::vector<std::string>{"then", "catch", "finally", "done"}));
        }

        order.clear();
        promise.Finally([&] { order.push_back("late"); }).Catch([](auto) {}).Done();
        // The promise is already settled, so the continuation has run by the time the call that
        // attached it returns.
        EXPECT_EQ(order, std::vector<std::string>{"late"});
    }
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(PromiseTest, AThrowingContinuationRejectsItsOwnPromiseOnly) {
    using Chain = std::function<Promise<int>(const Promise<int>&)>;
    const auto boom = [] { return std::runtime_error("boom"); };
    struct Case {
        const char* name;
        bool resolveSource;
        // Builds the promise under test from the source. The flag above settles the source in the
        // way that makes the throwing handler run.
        Chain chain;
    };
    const Case cases[] = {
        {"Then", true, [&](const auto& p) { return p.Then([&](int) -> int { throw boom(); }); }},
        {"Then onRejected", false,
         [&](const auto& p) {
             return p.Then([](int v) { return v; }, [&](auto) -> int { throw boom(); });
         }},
        {"Then returning a promise", true,
         [&](const auto& p) { return p.Then([&](int) -> Promise<int> { throw boom(); }); }},
        {"Catch", false,
         [&](const auto& p) { return p.Catch([&](auto) -> int { throw boom(); }); }},
        {"Finally after resolve", true,
         [&](const auto& p) { return p.Finally([&] { throw boom(); }); }},
        {"Finally after reject", false,
         [&](const auto& p) { return p.Finally([&] { throw boom(); }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Promise<int> source;
        const auto result = Watch(c.chain(source));
        // The exception must end up in the derived promise and not escape from the call that
        // settles the source. After a rejected source, "boom" replaces the original "source"
        // error.
        if (c.resolveSource) {
            EXPECT_NO_THROW(source.Resolve(1));
        } else {
            EXPECT_NO_THROW(source.Reject(std::runtime_error("source")));
        }
        EXPECT_EQ(*result, "rejected boom");
    }
    EXPECT_TRUE(Unhandled().empty());
}

// --- chaining
// --------------------------------------------------------------------------------------

TEST_F(PromiseTest, ThenMapsValuesAndFlattensPromises) {
    Promise<int> source;
    const auto text = Watch(source.Then([](int v) { return "#" + std::to_string(v); }));
    bool sawVoid = false;
    // A continuation that returns nothing gives a Promise<void>, which can itself be chained to
    // one with a value, as fromVoid shows.
    const Promise<void> unit = source.Then([&](int) { sawVoid = true; });

    Promise<int> inner;
    // The inner promise is not wrapped but followed: with 2 from the source and 40 from the inner
    // one, the result is 42, and it stays pending until both have settled.
    const auto flattened =
        Watch(source.Then([&](int v) { return inner.Then([v](int w) { return v + w; }); }));
    const auto fromVoid = Watch(unit.Then([] { return Promise<int>::Resolved(9); }));

    source.Resolve(2);
    EXPECT_EQ(*text, "resolved #2");
    EXPECT_TRUE(sawVoid && unit.IsResolved());
    EXPECT_EQ(*fromVoid, "resolved 9");
    EXPECT_EQ(*flattened, "pending");  // waits for the inner promise
    inner.Resolve(40);
    EXPECT_EQ(*flattened, "resolved 42");

    // A rejected inner promise rejects the flattened one.
    const auto failed = Watch(Promise<int>::Resolved(1).Then(
        [](int) { return Promise<std::string>::Rejected(std::runtime_error("inner")); }));
    EXPECT_EQ(*failed, "rejected inner");
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(PromiseTest, RejectionsPassThroughThenAndReachOnRejected) {
    // One exception pointer is kept for the whole test, because comparing such pointers tells
    // whether they refer to the same exception object, not whether the messages match.
    const auto error = std::make_exception_ptr(std::runtime_error("lost"));
    Promise<int> source;
    bool called = false;
    std::exception_ptr passed;
    const auto through = source.Then([&](int v) {
        called = true;
        return v;
    });
    through.Catch([&](const std::exception_ptr& e) { passed = e; }).Done();
    // A rejection handler that returns a value turns the error into a success, so this branch
    // resolves with -1 while its sibling above passes the same error on.
    const auto recovered = Watch(source.Then([](int v) { return v; },
                                             [&](const std::exception_ptr& e) {
                                                 EXPECT_EQ(e, error);
                                                 return -1;
                                             }));
    source.Reject(error);
    EXPECT_FALSE(called);
    EXPECT_EQ(passed, error);  // the same exception, not a copy
    EXPECT_EQ(*recovered, "resolved -1");
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(PromiseTest, CatchRecoversOrPassesTheValueThrough) {
    int handled = 0;
    const auto recover = [&](const std::exception_ptr&) {
        ++handled;
        return 5;
    };
    EXPECT_EQ(*Watch(Promise<int>::Rejected(std::runtime_error("x")).Catch(recover)), "resolved 5");
    EXPECT_EQ(*Watch(Promise<int>::Resolved(8).Catch(recover)), "resolved 8");
    // The second Catch had a resolved source, so its handler was skipped and 8 went through; the
    // count comes from the first one alone.
    EXPECT_EQ(handled, 1);

    // A void handler ends the error: the result resolves after it, or when the source resolves.
    const Promise<void> afterError =
        Promise<int>::Rejected(std::runtime_error("x")).Catch([&](auto) { ++handled; });
    EXPECT_TRUE(afterError.IsResolved());
    // Here the source resolved, so the count stays at 2, yet the result still resolves, without
    // the value.
    EXPECT_TRUE(Promise<int>::Resolved(1).Catch([&](auto) { ++handled; }).IsResolved());
    EXPECT_EQ(handled, 2);

    // A handler may answer with a promise.
    EXPECT_EQ(*Watch(Promise<int>::Rejected(std::runtime_error("x")).Catch([](auto) {
        return Promise<int>::Resolved(6);
    })),
              "resolved 6");
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(PromiseTest, FinallyRunsEitherWayAndKeepsTheOutcome) {
    int runs = 0;
    // The callback gets no argument and cannot tell how the promise ended; the value or the error
    // goes past it to the result.
    EXPECT_EQ(*Watch(Promise<int>::Resolved(3).Finally([&] { ++runs; })), "resolved 3");
    EXPECT_EQ(*Watch(Promise<int>::Rejected(std::runtime_error("kept")).Finally([&] { ++runs; })),
              "rejected kept");
    EXPECT_EQ(*Watch(Promise<void>::Resolved().Finally([&] { ++runs; })), "resolved");
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(PromiseTest, ContinuationsMayUseTheirOwnPromise) {
    Promise<int> promise;
    std::vector<std::string> order;
    const auto reentry = Watch(promise.Then([&](int v) {
        EXPECT_TRUE(promise.IsResolved());
        // The promise is settled by now, so this continuation runs at once, before "first" is
        // written and ahead of the "second" one that is still waiting. The state must therefore be
        // set before continuations run, and they must not run under a lock that these calls would
        // need again.
        promise.Then([&](int) { order.push_back("added inside"); }).Done();
        order.push_back("first");
        // The exception leaves this continuation and rejects the promise that reentry watches. The
        // return below is not reached, while the outer Resolve goes on to the "second"
        // continuation.
        promise.Resolve(v + 1);  // throws: settled already
        return v;
    }));
    promise.Then([&](int) { order.push_back("second"); }).Done();
    promise.Resolve(1);
    EXPECT_EQ(order, (std::vector<std::string>{"added inside", "first", "second"}));
    EXPECT_EQ(*reentry, "rejected Cannot resolve a promise that is already resolved");
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(PromiseTest, AChainedPromiseSettledByHandIsReportedNotThrown) {
    Promise<int> source;
    const auto chained = source.Then([](int v) { return v; });
    // This settles the result before its source has. When the source resolves, the attempt to
    // settle the result again fails, and that error goes to the unhandled-rejection handler since
    // the caller of source.Resolve has no part in it.
    chained.Resolve(10);
    EXPECT_NO_THROW(source.Resolve(1));
    EXPECT_EQ(*Watch(chained), "resolved 10");
    EXPECT_EQ(Unhandled(),
              std::vector<std::string>{"Cannot resolve a promise that is already resolved"});

    // A continuation answering with its own result promise would wait forever.
    Promise<int> loop;
    Promise<int> self;
    // The lambda captures self by reference, so when it runs it reads the promise assigned here,
    // its own result, and not the pending one that self held before.
    self = loop.Then([&](int) { return self; });
    const auto seen = Watch(self);
    loop.Resolve(1);
    EXPECT_EQ(*seen, "rejected A promise cannot be settled with itself");
}

TEST_F(PromiseTest, DeepChainsSettleAndDropWithoutExhaustingTheStack) {
    // Deep enough that one nested call per link, in settling or in destruction, could exhaust the
    // stack.
    constexpr int depth = 20000;
    Promise<int> root;
    Promise<int> tail = root;
    for (int i = 0; i < depth; ++i) {
        // Each link adds one, so a root value of 0 arrives at the end as 20000.
        tail = tail.Then([](int v) { return v + 1; });
    }
    const auto seen = Watch(tail);
    root.Resolve(0);
    EXPECT_EQ(*seen, "resolved " + std::to_string(depth));

    // A loop written as a continuation that returns the next round's promise.
    std::vector<Promise<void>> steps(depth);
    std::function<Promise<int>(int)> round = [&](int i) -> Promise<int> {
        if (i == depth) {
            return Promise<int>::Resolved(i);
        }
        // Resolving steps[0] runs round(1), which returns a promise waiting for steps[1], and so
        // on, until the last step runs round(20000) and gets a resolved promise. The outer result
        // has to follow that whole nest of promises. The reference to round is good because the
        // function object outlives the loop below.
        return steps[i].Then([&round, i] { return round(i + 1); });
    };
    const auto looped = Watch(round(0));
    for (auto& step : steps) {
        step.Resolve();
    }
    EXPECT_EQ(*looped, "resolved " + std::to_string(depth));

    // A long pending chain dropped unsettled.
    {
        Promise<int> pending;
        Promise<int> link = pending;
        // The test holds just the two ends, so the end of the block releases the whole chain.
        // Nothing may be reported for it, as a pending promise carries no error.
        for (int i = 0; i < depth; ++i) {
            link = link.Then([](int v) { return v; });
        }
    }
    EXPECT_TRUE(Unhandled().empty());
}

// --- all-of
// ----------------------------------------------------------------------------------------

TEST_F(PromiseTest, AllGathersValuesInInputOrder) {
    Promise<int> a;
    Promise<int> b;
    const auto both = Watch(All({a, b, Promise<int>::Resolved(3)}));
    // The second input settles first, yet its value takes the second place: the order comes from
    // the inputs, not from the time of settling.
    b.Resolve(2);
    EXPECT_EQ(*both, "pending");
    a.Resolve(1);
    EXPECT_EQ(*both, "resolved [1,2,3]");

    EXPECT_EQ(*Watch(All(std::vector<Promise<int>>{})), "resolved []");
    // With no inputs there is nothing to wait for, so the result is resolved from the start.
    EXPECT_TRUE(All(std::vector<Promise<void>>{}).IsResolved());

    Promise<void> first;
    const auto units = All({first, Promise<void>::Resolved()});
    EXPECT_TRUE(units.IsPending());
    first.Resolve();
    EXPECT_TRUE(units.IsResolved());
    EXPECT_TRUE(Unhandled().empty());
}

TEST_F(PromiseTest, AllRejectsWithTheFirstRejectionAndIgnoresTheRest) {
    Promise<int> a;
    Promise<int> b;
    Promise<int> c;
    const auto values = Watch(All({a, b, c}));
    Promise<void> d;
    Promise<void> e;
    const auto units = Watch(All({d, e}));

    b.Reject(std::runtime_error("first"));
    e.Reject(std::runtime_error("first"));
    EXPECT_EQ(*values, "rejected first");
    EXPECT_EQ(*units, "rejected first");
    // The results are already rejected, so these later settles must neither change them nor raise
    // an error for settling twice.
    a.Reject(std::runtime_error("second"));
    c.Resolve(3);
    d.Reject(std::runtime_error("second"));
    EXPECT_EQ(*values, "rejected first");
    EXPECT_EQ(*units, "rejected first");
    EXPECT_TRUE(Unhandled().empty());  // the later rejections went to All
}

// --- unhandled rejections -----------------------------------------------------------------------

TEST_F(PromiseTest, UnhandledRejectionsAreReportedOnceByWhoeverEndsTheChain) {
    const auto reject = [] { return Promise<int>::Rejected(std::runtime_error("lost")); };
    struct Case {
        const char* name;
        // A scenario drops its promises before it returns, so a report made on destruction is in
        // the list by then.
        std::function<void()> scenario;
        std::size_t reports;
    };
    // The duty to report moves along the chain: a rejection handed to a child is reported for the
    // child and not again for its parent, so a dropped child gives one report, not two. All takes
    // over both of its inputs and passes on a single rejection, which is why dropping it gives one
    // report as well.
    const Case cases[] = {
        {"dropped rejected promise", [&] { (void)reject(); }, 1},
        {"dropped pending promise", [] { (void)Promise<int>(); }, 0},
        {"caught", [&] { reject().Catch([](auto) {}).Done(); }, 0},
        {"forwarded to a dropped child", [&] { (void)reject().Then([](int v) { return v; }); }, 1},
        {"forwarded then caught", [&] { reject().Then([](int) {}).Catch([](auto) {}).Done(); }, 0},
        {"finally, dropped", [&] { (void)reject().Finally([] {}); }, 1},
        {"bare Done", [&] { reject().Done(); }, 1},
        {"Done without onRejected", [&] { reject().Done([](int) {}); }, 1},
        {"Done with onRejected", [&] { reject().Done([](int) {}, [](auto) {}); }, 0},
        {"Done handler throws",
         [] { Promise<int>::Resolved(1).Done([](int) { throw std::runtime_error("lost"); }); }, 1},
        {"All, caught",
         [&] {
             All({reject(), reject()}).Catch([](auto) {}).Done();
         },
         0},
        {"All, dropped",
         [&] {
             (void)All({reject(), reject()});
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list keeps growing from case to case, so each case is judged by what it added.
        const auto before = Unhandled().size();
        c.scenario();
        const auto reports = Unhandled();
        ASSERT_EQ(reports.size() - before, c.reports);
        // Starts at the first report of this case; had the ASSERT above not stopped on a wrong
        // count, the range could cover other reports.
        for (auto i = before; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i], "lost");
        }
    }
}

TEST_F(PromiseTest, BareDoneReportsAtOnce) {
    Promise<int> promise;
    // Done without handlers ends the chain: no one can take the error later, so it is reported
    // when the promise is rejected and not when it is destroyed.
    promise.Done();
    promise.Reject(std::runtime_error("now"));
    EXPECT_EQ(Unhandled(), std::vector<std::string>{"now"});
    // Still held: it is not reported again on destruction.
}

// A plain test without the fixture, because the fixture would put its recording handler in place
// of the default one that is checked here.
TEST(PromiseDefaultHandler, LogsAnEngineError) {
    Platform::ResetUnhandledRejectionHandler();
    Engine::Debug::SetStandardErrorEnabled(false);
    std::vector<std::string> lines;
    {
        // The sink writes into a local vector, so its handle is kept in an inner block that ends
        // before that vector goes away.
        const auto sink = Engine::Debug::AddSink([&](Engine::LogType type, std::string_view text) {
            lines.push_back(std::string(Engine::LogTypeName(type)) + ": " + std::string(text));
        });
        Promise<void>::Rejected(std::runtime_error("disk full")).Done();
    }
    Engine::Debug::Reset();
    EXPECT_EQ(lines, std::vector<std::string>{"Error: Unhandled promise rejection: disk full"});
}

// --- threads
// ---------------------------------------------------------------------------------------

TEST_F(PromiseTest, SettlingOnAnotherThreadRunsContinuationsThere) {
    Promise<int> source;
    std::thread::id ranOn;
    const auto seen = Watch(source.Then([&](int v) {
        ranOn = std::this_thread::get_id();
        return v * 2;
    }));
    std::thread worker([source] { source.Resolve(21); });
    // The id must be read before join, after which the thread object no longer stands for a
    // thread.
    const auto workerId = worker.get_id();
    worker.join();
    // Reading ranOn without a lock is fine here, since join makes the worker's writes visible to
    // this thread.
    EXPECT_EQ(ranOn, workerId);
    EXPECT_EQ(*seen, "resolved 42");
}

TEST_F(PromiseTest, RacingSettlesAndAttachesRunEveryContinuationOnce) {
    // Thread timing differs from round to round, so many rounds give the settles and attaches a
    // chance to overlap in different ways.
    constexpr int rounds = 200;
    constexpr int attachers = 4;
    for (int round = 0; round < rounds; ++round) {
        Promise<int> promise;
        std::atomic<int> runs = 0;
        std::atomic<int> wins = 0;
        std::atomic<int> refusals = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 2; ++i) {
            threads.emplace_back([&, i] {
                // The refusal must be caught inside the thread: an exception that leaves a
                // thread's function ends the program.
                try {
                    promise.Resolve(i);
                    ++wins;
                } catch (const PromiseStateError&) {
                    ++refusals;
                }
            });
        }
        for (int i = 0; i < attachers; ++i) {
            // An attach that comes before the settle has its handler run on the winning resolver's
            // thread, one that comes after runs it on its own thread. In both cases it must run
            // exactly once, so four attachers give four runs.
            threads.emplace_back([&] { promise.Done([&](int) { ++runs; }); });
        }
        // The counters are final only after all threads have joined, because the handlers run on
        // them.
        for (auto& thread : threads) {
            thread.join();
        }
        ASSERT_EQ(wins, 1);
        ASSERT_EQ(refusals, 1);
        ASSERT_EQ(runs, attachers);
    }
}

}  // namespace
