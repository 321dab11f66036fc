/*
 * Drives a StateManager through its stack of states and its shared data. Three traced states are
 * registered under the keys A, B and C, and each writes its Initialize and OnDraw calls into one
 * trace, so a test can compare both the stack and the exact order of calls. States must be
 * registered before they are set or asked about, as an unknown key throws.
 */
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "sdk/toolkit/ShellLog.h"
#include "sdk/toolkit/StateMachine/StateManager.h"

namespace {

using Vorlin::Services::DevTools::StateMachine::State;
using Vorlin::Services::DevTools::StateMachine::StateManager;

// Writes what happens to it into a shared trace.
class TracedState final : public State {
  public:
    // Keeps a reference to the trace, not a copy, so the vector must outlive the state.
    TracedState(std::string name, std::vector<std::string>& trace)
        : name_(std::move(name)), trace_(trace) {}
    void OnDraw() override { trace_.push_back("draw " + name_); }
    void Initialize() override { trace_.push_back("init " + name_); }

  private:
    std::string name_;
    std::vector<std::string>& trace_;
};

class StateManagerTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        for (const char* name : {"A", "B", "C"}) {
            auto state = std::make_shared<TracedState>(name, trace);
            // The fixture keeps its own pointer beside the manager's, at index 0 for A, 1 for B
            // and 2 for C.
            states.push_back(state);
            manager.RegisterState(name, state);
        }
    }
    // Builds the expected stack from those indices, oldest state first and the active one last.
    // Comparing it with the manager's stack compares pointers, so the very same state objects must
    // be there.
    [[nodiscard]] std::vector<std::shared_ptr<State>> Stack(std::initializer_list<int> indices) {
        std::vector<std::shared_ptr<State>> stack;
        for (const int i : indices) {
            stack.push_back(states[static_cast<std::size_t>(i)]);
        }
        return stack;
    }

    // Declared before the states and the manager so that it is destroyed after them, since the
    // states refer to it.
    std::vector<std::string> trace;
    std::vector<std::shared_ptr<State>> states;
    StateManager manager;
};

TEST_F(StateManagerTest, ForwardAndBackAlongTheStack) {
    EXPECT_FALSE(manager.IsInitialized());
    manager.OnDraw();  // nothing active, nothing drawn
    EXPECT_TRUE(trace.empty());

    EXPECT_TRUE(manager.SetState("A", false));
    EXPECT_TRUE(manager.SetState("B", false));
    EXPECT_TRUE(manager.SetState("A", false));
    EXPECT_EQ(manager.StatesStack(), Stack({0, 1, 0}));  // a state may stand twice
    EXPECT_TRUE(manager.CanGoBack());

    EXPECT_TRUE(manager.SetToPreviousState());
    EXPECT_EQ(manager.StatesStack(), Stack({0, 1}));
    EXPECT_TRUE(manager.IsState("B"));
    EXPECT_TRUE(manager.SetToPreviousState());
    EXPECT_EQ(manager.StatesStack(), Stack({0}));
    EXPECT_TRUE(manager.IsState("A"));
    EXPECT_FALSE(manager.CanGoBack());
    // The last state is never popped: going back is refused and A stays active.
    EXPECT_FALSE(manager.SetToPreviousState());
    EXPECT_EQ(manager.StatesStack(), Stack({0}));

    manager.OnDraw();
    // Three forward steps give init A, B, A; the two steps back initialise B and then A again. The
    // refused third step adds nothing, and only the active state is drawn.
    EXPECT_EQ(trace, (std::vector<std::string>{"init A", "init B", "init A", "init B", "init A",
                                               "draw A"}));
}

TEST_F(StateManagerTest, TheActiveStateIsNotEnteredAgainAndClearingEmptiesTheStack) {
    manager.SetState("A", false);
    manager.SetState("B", false);
    trace.clear();
    EXPECT_FALSE(manager.SetState("B", false));
    // Asking to clear the stack makes no difference when the state is already active: the call is
    // refused and A stays beneath B.
    EXPECT_FALSE(manager.SetState("B", true));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(manager.StatesStack(), Stack({0, 1}));

    EXPECT_TRUE(manager.SetState("C", true));
    EXPECT_EQ(manager.StatesStack(), Stack({2}));
    EXPECT_FALSE(manager.CanGoBack());
    EXPECT_EQ(trace, (std::vector<std::string>{"init C"}));
}

TEST_F(StateManagerTest, UnknownAndDuplicateKeysAreErrors) {
    // Caught by hand rather than with EXPECT_THROW because the message is checked as well.
    try {
        manager.SetState("D", false);
        FAIL() << "an unknown state was activated";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "State D not found");
    }
    EXPECT_THROW((void)manager.IsState("D"), std::out_of_range);
    EXPECT_THROW(manager.RegisterState("A", std::make_shared<TracedState>("A2", trace)),
                 std::invalid_argument);
    EXPECT_THROW(manager.RegisterState("E", nullptr), std::invalid_argument);
    // None of the failed calls above made a state active.
    EXPECT_FALSE(manager.IsInitialized());
}

TEST_F(StateManagerTest, SharedDataKeepsTheOrderOfFirstStoringAndLogsItsKeys) {
    // The key list is logged as a plain shell line, which is dropped unless that source is on.
    Vorlin::Tools::ShellLog::consoleTagEnablerObject().EnableTag(Vorlin::Tools::LogSource::Shell,
                                                                 true);
    manager.StoreData("x", 1);
    // Stored as a std::string on purpose: any_cast needs the exact type, and a bare literal could
    // be held as a const char pointer.
    manager.StoreData("y", std::string("why"));
    manager.StoreData("x", 2);  // replaced in place
    EXPECT_EQ(manager.GetDataKeys(), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "DataKeys :  x y"));
    EXPECT_EQ(std::any_cast<int>(manager.GetData("x")), 2);

    manager.RemoveData("x");
    // Removing an absent key does nothing, and reading a missing one gives an empty any instead of
    // throwing.
    manager.RemoveData("absent");
    EXPECT_FALSE(manager.GetData("x").has_value());
    EXPECT_EQ(std::any_cast<std::string>(manager.GetData("y")), "why");
    EXPECT_EQ(manager.GetDataKeys(), (std::vector<std::string>{"y"}));
}

}  // namespace
