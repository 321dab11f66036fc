/*
 * Tests process-wide values that are made on first use, shared by their callers and put back to a
 * fresh state by ResetServiceState. Reset functions note themselves in a journal, which lets the
 * tests check that they run once and in stage order. The last test makes several threads compete
 * for the first use.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/Services/ServiceState.h"

namespace {

using Vorlin::Tools::ProcessState;
using Vorlin::Tools::ResetServiceState;
using Vorlin::Tools::ResetStage;

// Which of this test's resets ran, in order.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

struct Counters {
    int value = 0;
    std::vector<int> seen;
};

struct Tables {
    int entries = 0;
};
// Declared ahead because its address is a template argument of TablesState, while its body needs
// TablesState in turn.
void ForgetTables();
using TablesState = ProcessState<Tables, &ForgetTables>;
void ForgetTables() {
    Journal().push_back("tables");
    TablesState::Get().entries = 0;
}

template <int N>
struct Staged {};
template <int N>
void Note() {
    Journal().push_back("staged " + std::to_string(N));
}

TEST(ProcessStateTest, OneValueMadeOnFirstUseAndFreshAfterTheProcessReset) {
    using State = ProcessState<Counters>;
    State::Get().value = 5;
    State::Get().seen.push_back(1);
    EXPECT_EQ(&State::Get(), &State::Get());

    TablesState::Get().entries = 3;
    // Registering the module's reset a second time adds nothing.
    Vorlin::Tools::RegisterServiceReset(&ForgetTables);
    Journal().clear();
    ResetServiceState();

    EXPECT_EQ(State::Get().value, 0);
    EXPECT_TRUE(State::Get().seen.empty());
    EXPECT_EQ(TablesState::Get().entries, 0);
    EXPECT_EQ(Journal(), std::vector<std::string>{"tables"}) << "the named reset, once";
}

TEST(ProcessStateTest, ResetsRunStageByStageWhateverTheOrderOfFirstUse) {
    // First used the wrong way round: the log's state, then two tables, then an instance.
    (void)ProcessState<Staged<3>, &Note<3>, ResetStage::Log>::Get();
    (void)ProcessState<Staged<1>, &Note<1>, ResetStage::State>::Get();
    (void)ProcessState<Staged<2>, &Note<2>, ResetStage::State>::Get();
    (void)ProcessState<Staged<0>, &Note<0>, ResetStage::Instances>::Get();
    Journal().clear();
    ResetServiceState();
    // The tables reset stays registered for the rest of the process, so its entry appears if the
    // earlier test ran; dropping it keeps this test independent of that.
    std::erase(Journal(), "tables");
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"staged 0", "staged 1", "staged 2", "staged 3"}));
}

struct Made {
    // Atomic because constructors could run on several threads if first use were not guarded.
    static inline std::atomic<int> made{0};
    Made() { ++made; }
};

TEST(ProcessStateTest, FirstUseFromManyThreadsMakesOneValue) {
    std::vector<std::thread> threads;
    // Sized before the threads start; each one writes its own element, so no lock is needed.
    std::vector<Made*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &ProcessState<Made>::Get(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Made::made.load(), 1);
    for (Made* made : seen) {
        EXPECT_EQ(made, seen.front());
    }
}

}  // namespace
