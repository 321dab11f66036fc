/*
 * Checks the event dispatcher, which sends a value by event name to the listeners registered under
 * it and converts it to the type each one takes. Listen returns an id, Unlisten removes by name
 * and id, and Trigger calls the listeners before it returns. A listener also hangs on a reference
 * object; once that is disposed, the next trigger drops the listener uncalled. The listener table,
 * the id counter and the console lines are shared static state, so tests that repeat a scenario
 * reset them first.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "platform/console/ConsoleLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "sdk/toolkit/Events/EventDispatcher.h"
#include "sdk/toolkit/Services/ServiceState.h"
#include "sdk/toolkit/ShellLog.h"

namespace EventFixtures {
// Has no conversion to or from a number, which makes it the odd type in the conversion tests. A
// weight of 0 is what a listener gets when a null is delivered. The namespace has a name because
// it appears in the expected error text.
struct Parcel {
    int weight = 0;
    friend bool operator==(const Parcel&, const Parcel&) = default;
};
}  // namespace EventFixtures

namespace {

using EventFixtures::Parcel;
using Vorlin::Tools::ComponentListenerRef;
using Vorlin::Tools::EventDispatcher;
using Vorlin::Tools::EventValue;
using Vorlin::Tools::ListenerRef;

class EventDispatcherTest : public TestHarness::SdkTest {
  protected:
    // What one listener of type T receives for the value (nothing when it is not called).
    template <class T>
    std::optional<T> Deliver(const EventValue& value) {
        // Stays empty when the listener is skipped, so comparing the result with a plain value
        // also proves that the listener was called.
        std::optional<T> received;
        // Each call uses a new name: deliver1, deliver2 and so on. The listener stays registered
        // and holds a reference to a local variable, so triggering the same name again would write
        // to a variable that is gone.
        const std::string name = "deliver" + std::to_string(++deliveries_);
        (void)EventDispatcher::Listen<T>(ref_, name, [&received](T v) { received = std::move(v); });
        EventDispatcher::Trigger(name, value);
        return received;
    }
    // Counts the lines written when a trigger finds no listeners, recognised by a fixed part of
    // their text.
    [[nodiscard]] static std::size_t SadLines() {
        std::size_t count = 0;
        for (const auto& line : Platform::ConsoleLogger::RecentLines()) {
            count += line.message.find(" is very sad") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The owner shared by the listeners of a test. Disposing it silences them all at once.
    std::shared_ptr<ListenerRef> ref_ = std::make_shared<ListenerRef>();

  private:
    int deliveries_ = 0;
};

TEST_F(EventDispatcherTest, HandlerIdsCountFromOneAcrossNames) {
    auto ignore = [](int) {};
    // One counter serves all names: b gets 2 and the next listener on a gets 3. Removing id 1 does
    // not free it, so the following one gets 4.
    EXPECT_EQ(EventDispatcher::Listen<int>(ref_, "a", ignore), 1);
    EXPECT_EQ(EventDispatcher::Listen<int>(ref_, "b", ignore), 2);
    EXPECT_EQ(EventDispatcher::Listen<int>(ref_, "a", ignore), 3);
    EXPECT_EQ(EventDispatcher::Unlisten("a", 1), 1);
    EXPECT_EQ(EventDispatcher::Listen<int>(ref_, "a", ignore), 4) << "ids are never reused";
}

TEST_F(EventDispatcherTest, ValuesReachEachListenerAsItsOwnType) {
    struct IntCase {
        const char* label;
        EventValue value;
        int expected;
    };
    // Null and a record that has no numeric form both give 0 without an error, unlike text that is
    // not a number, which fails in the next test. Halves go to the even neighbour: 6.5 gives 6 and
    // 7.5 gives 8.
    const std::vector<IntCase> ints = {
        {"same type", 5, 5},
        {"text", "7", 7},
        {"text with blanks and sign", " +12 ", 12},
        {"null", nullptr, 0},
        {"neither number nor convertible", Parcel{3}, 0},
        {"half rounds to even", 6.5, 6},
        {"double", 7.5, 8},
        {"flag", true, 1},
        {"wider integer", std::int64_t{42}, 42},
    };
    for (const auto& c : ints) {
        EXPECT_EQ(Deliver<int>(c.value), c.expected) << c.label;
    }
    EXPECT_EQ(Deliver<std::string>(5), "5");
    EXPECT_EQ(Deliver<std::string>(true), "True");
    EXPECT_EQ(Deliver<std::string>(nullptr), "");
    // Case and surrounding blanks do not matter when text is read as a flag.
    EXPECT_EQ(Deliver<bool>(" TRUE"), true);
    EXPECT_EQ(Deliver<bool>(0), false);
    EXPECT_EQ(Deliver<double>("2.5"), 2.5);
    EXPECT_EQ(Deliver<Parcel>(Parcel{4}), Parcel{4});
    EXPECT_EQ(Deliver<Parcel>(nullptr), Parcel{});
    // A record is not turned into a pointer to itself. The listener is still called, with null.
    EXPECT_EQ(Deliver<Parcel*>(Parcel{4}), nullptr);
}

TEST_F(EventDispatcherTest, AFailedConversionSkipsOnlyThatListener) {
    struct Failure {
        const char* label;
        EventValue value;
        bool toRecord;  // the failing listeners take a Parcel rather than an int
        const char* message;
    };
    // Text has to be a whole number, so "1.5" fails although the double 6.5 is rounded. The
    // shifted value is 1099511627776, beyond a 32-bit int.
    const std::vector<Failure> failures = {
        {"not a number", "abc", false, "Cannot convert \"abc\" to int: not a whole number"},
        {"a fraction as text", "1.5", false, "Cannot convert \"1.5\" to int: not a whole number"},
        {"too large", std::int64_t{1} << 40, false, "to int: out of range"},
        {"too many digits", "99999999999999999999999", false, "to int: out of range"},
        {"no conversion to a record", 5, true, "Cannot convert 5 to EventFixtures.Parcel"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.label);
        // Drops the listeners of the previous round, which refer to its vanished call list, and
        // starts the ids at 1 again, as the messages below expect.
        Vorlin::Tools::ResetServiceState();
        Platform::ConsoleLogger::Reset();
        std::vector<std::string> calls;
        const auto listenFailing = [&] {
            if (c.toRecord) {
                (void)EventDispatcher::Listen<Parcel>(ref_, "e",
                                                      [&](Parcel) { calls.push_back("failing"); });
            } else {
                (void)EventDispatcher::Listen<int>(ref_, "e",
                                                   [&](int) { calls.push_back("failing"); });
            }
        };
        // The working listener sits between two failing ones, ids 1, 2 and 3, so a failure must
        // neither end the delivery nor hide the next failure.
        listenFailing();
        (void)EventDispatcher::Listen<EventValue>(
            ref_, "e", [&](const EventValue&) { calls.push_back("any"); });
        listenFailing();
        EXPECT_NO_THROW(EventDispatcher::Trigger("e", c.value));
        EXPECT_EQ(calls, (std::vector<std::string>{"any"}));
        const auto lines = Platform::ConsoleLogger::RecentLines();
        // One error line for each failing listener. The check stops the test here because the
        // lines are indexed below.
        ASSERT_EQ(lines.size(), 2u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].type, Engine::LogType::Error);
            EXPECT_NE(lines[i].message.find(c.message), std::string::npos) << lines[i].message;
        }
        EXPECT_NE(lines[0].message.find("Event e skipped listener 1: "), std::string::npos);
        EXPECT_NE(lines[1].message.find("Event e skipped listener 3: "), std::string::npos);
    }
}

TEST_F(EventDispatcherTest, FilterDecidesWhichValuesGetThrough) {
    std::vector<int> received;
    (void)EventDispatcher::Listen<int>(
        ref_, "n", [&](int v) { received.push_back(v); }, [](const int& v) { return v % 2 == 0; });
    // The filter sees the converted int and lets even numbers pass, so 3 and 5 never reach the
    // listener.
    for (int value : {3, 4, 5, 6}) {
        EventDispatcher::Trigger("n", value);
    }
    EXPECT_EQ(received, (std::vector<int>{4, 6}));
}

TEST_F(EventDispatcherTest, DisposedListenersAreDroppedAtTheNextTrigger) {
    auto gone = std::make_shared<ListenerRef>();
    int goneCalls = 0;
    int liveCalls = 0;
    const int goneId = EventDispatcher::Listen<int>(gone, "e", [&](int) { ++goneCalls; });
    (void)EventDispatcher::Listen<int>(ref_, "e", [&](int) { ++liveCalls; });
    // Disposing only marks the reference. The listener remains in the list, which is why it can
    // still be removed by id.
    gone->Dispose();
    EXPECT_EQ(EventDispatcher::Unlisten("e", goneId), 1) << "still there until a trigger";

    // Listening with a disposed reference is accepted and gives an id, but the next trigger
    // removes the entry without calling it.
    const int againId = EventDispatcher::Listen<int>(gone, "e", [&](int) { ++goneCalls; });
    EventDispatcher::Trigger("e", 1);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(liveCalls, 1);
    // The result is -2 and not -1 because the live listener still keeps the name.
    EXPECT_EQ(EventDispatcher::Unlisten("e", againId), -2);

    // A list emptied by dropping keeps its name: no "no body to listen" line.
    Vorlin::Tools::ShellLog::consoleTagEnablerObject().EnableTag(Vorlin::Tools::LogSource::Shell,
                                                                 true);
    // The first trigger empties the list and the second finds it empty. The log tag is on by now,
    // so a line would show if one were written.
    ref_->Dispose();
    EventDispatcher::Trigger("e", 2);
    EventDispatcher::Trigger("e", 3);
    EXPECT_EQ(liveCalls, 1);
    EXPECT_EQ(SadLines(), 0u);
}

TEST_F(EventDispatcherTest, UnlistenResultsAndTheNoBodyLine) {
    const int id = EventDispatcher::Listen<int>(ref_, "e", [](int) {});
    // A result of -1 means the name is unknown, -2 that the name exists without that id, and 1
    // that the listener was removed.
    EXPECT_EQ(EventDispatcher::Unlisten("nothing", id), -1);
    EXPECT_EQ(EventDispatcher::Unlisten("e", id + 1), -2);
    EXPECT_EQ(EventDispatcher::Unlisten("e", id), 1);
    EXPECT_EQ(EventDispatcher::Unlisten("e", id), -1) << "the last handler took the name along";

    EventDispatcher::Trigger("e", 1);
    EXPECT_EQ(SadLines(), 0u) << "plain Shell lines are off by default";
    Vorlin::Tools::ShellLog::consoleTagEnablerObject().EnableTag(Vorlin::Tools::LogSource::Shell,
                                                                 true);
    EventDispatcher::Trigger("e", 1);
    // Only one line is expected after two triggers: the first came before the tag was turned on
    // and left nothing behind.
    const auto lines = Platform::ConsoleLogger::RecentLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, Engine::LogType::Log);
    EXPECT_EQ(lines[0].tag, "shell");
    EXPECT_EQ(lines[0].message,
              "Event e triggered but there is no body to listen... \ne is very sad");
}

TEST_F(EventDispatcherTest, ChangesDuringDeliverySkipNobody) {
    std::vector<std::string> calls;
    int first = 0;
    int third = 0;
    bool added = false;
    // The ids are captured by reference, because a listener's own id is known only after Listen
    // returns.
    first = EventDispatcher::Listen<int>(ref_, "e", [&](int) {
        calls.push_back("1");
        EXPECT_EQ(EventDispatcher::Unlisten("e", first), 1);  // itself
    });
    (void)EventDispatcher::Listen<int>(ref_, "e", [&](int) {
        calls.push_back("2");
        (void)EventDispatcher::Unlisten("e", third);  // one further on
    });
    third = EventDispatcher::Listen<int>(ref_, "e", [&](int) { calls.push_back("3"); });
    (void)EventDispatcher::Listen<int>(ref_, "e", [&](int) {
        calls.push_back("4");
        // Without this flag another listener would be added at every trigger, and the second list
        // of calls would grow.
        if (!added) {
            added = true;
            (void)EventDispatcher::Listen<int>(ref_, "e", [&](int) { calls.push_back("5"); });
        }
    });

    EventDispatcher::Trigger("e", 0);
    // Listener 1 leaves and 2 still gets its turn. Listener 3 is removed before it is reached, and
    // 5, added during delivery, is called in the same trigger.
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "4", "5"}));
    calls.clear();
    EventDispatcher::Trigger("e", 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"2", "4", "5"}));
    // Other listeners keep the name alive, so the id is what is missing.
    EXPECT_EQ(EventDispatcher::Unlisten("e", first), -2);
}

TEST_F(EventDispatcherTest, TheOnlyHandlerRemovingItselfTakesTheNameAlong) {
    int id = 0;
    int calls = 0;
    // Removal comes before the inner trigger. That trigger finds nobody, so the calls stop at one;
    // with the listener still in place it would call itself without end.
    id = EventDispatcher::Listen<int>(ref_, "once", [&](int) {
        ++calls;
        (void)EventDispatcher::Unlisten("once", id);
        EventDispatcher::Trigger("once", 1);  // the same name again, from inside
    });
    EventDispatcher::Trigger("once", 1);
    EXPECT_EQ(calls, 1);
    // The name went with its last listener, hence -1.
    EXPECT_EQ(EventDispatcher::Unlisten("once", id), -1);
}

TEST_F(EventDispatcherTest, EachListenerGetsItsOwnCopyOfValuesButSharesObjects) {
    std::vector<std::vector<int>> lists;
    for (int i = 0; i < 2; ++i) {
        (void)EventDispatcher::Listen<std::vector<int>>(ref_, "list", [&](std::vector<int> v) {
            v.push_back(9);  // changes this listener's copy only
            lists.push_back(v);
        });
    }
    EventDispatcher::Trigger("list", std::vector<int>{1, 2});
    // Had the listeners shared one vector, the second would have received the first one's 9 as
    // well.
    EXPECT_EQ(lists, (std::vector<std::vector<int>>{{1, 2, 9}, {1, 2, 9}}));

    const auto shared = std::make_shared<Parcel>(Parcel{1});
    std::vector<Parcel*> seen;
    for (int i = 0; i < 2; ++i) {
        (void)EventDispatcher::Listen<std::shared_ptr<Parcel>>(
            ref_, "shared", [&](std::shared_ptr<Parcel> p) { seen.push_back(p.get()); });
    }
    EventDispatcher::Trigger("shared", shared);
    // Copying a shared pointer copies only the pointer, so both listeners see the same Parcel.
    EXPECT_EQ(seen, (std::vector<Parcel*>{shared.get(), shared.get()}));
}

TEST_F(EventDispatcherTest, ComponentReferenceIsDisposedWithItsObject) {
    auto* object = Engine::GameObject::Create("view");
    auto* component = object->AddComponent<ComponentListenerRef>();
    int disposals = 0;
    int calls = 0;
    // Counts how often the component reports its disposal, which should be once, when its object
    // is destroyed.
    component->OnDisposeMethod = [&] { ++disposals; };
    (void)EventDispatcher::Listen<int>(component, "e", [&](int) { ++calls; });
    EventDispatcher::Trigger("e", 1);
    EXPECT_EQ(calls, 1);

    component->Dispose(false);  // already live: nothing happens
    EXPECT_EQ(disposals, 0);
    // Destruction is completed in the next frame, so the step has to come before the count is
    // checked.
    Engine::Destroy(object);
    Step();  // the component's memory is gone now
    EXPECT_EQ(disposals, 1);
    // The component no longer exists, so the dispatcher must know of the disposal without reading
    // it. The listener is dropped and not called.
    EventDispatcher::Trigger("e", 2);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventDispatcherTest, ListenerReferencesDisposeOnceAndCanComeBack) {
    // Counts through a pointer, so the test can read the number of hook calls from its own
    // variable.
    struct Counting : ListenerRef {
        int* hooks;
        explicit Counting(int* counter) : hooks(counter) {}
        void OnDispose() override { ++*hooks; }
    };
    int hooks = 0;
    Counting ref(&hooks);
    EXPECT_FALSE(ref.IsDisposed());
    // Dispose without an argument means the same as true. Disposing a second time runs no hook.
    ref.Dispose(true);
    ref.Dispose();
    EXPECT_TRUE(ref.IsDisposed());
    EXPECT_EQ(hooks, 1);
    // Passing false makes the reference live again without running the hook, and the next disposal
    // then counts as a new one: 2.
    ref.Dispose(false);
    EXPECT_FALSE(ref.IsDisposed());
    ref.Dispose();
    EXPECT_EQ(hooks, 2);

    // A listener with no reference could never be dropped by disposal, so an empty pointer is
    // refused at once.
    EXPECT_THROW(
        (void)EventDispatcher::Listen<int>(std::shared_ptr<ListenerRef>(), "e", [](int) {}),
        std::invalid_argument);
}

}  // namespace
