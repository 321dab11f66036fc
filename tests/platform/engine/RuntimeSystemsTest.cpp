#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/ComponentSystem.h"
#include "platform/engine/MemberList.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"

namespace {

std::vector<std::string> trace;

// --- the context ---

// Counts its instances and says which runtime made it.
struct Service {
    explicit Service(Engine::Runtime& made) : runtime(&made) { ++alive; }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    ~Service() {
        --alive;
        trace.push_back("~Service");
    }
    Engine::Runtime* runtime;
    static inline int alive = 0;
};

// Uses Service while it is made, so it is made after it and goes before it.
struct Dependent {
    explicit Dependent(Engine::Runtime& runtime) : service(runtime.Context<Service>()) {}
    ~Dependent() { trace.push_back("~Dependent"); }
    Service& service;
};

struct Plain {
    int value = 7;
    ~Plain() { trace.push_back("~Plain"); }
};

struct SelfMaking {
    explicit SelfMaking(Engine::Runtime& runtime) { (void)runtime.Context<SelfMaking>(); }
};

class Ending final : public Engine::Behaviour {
  public:
    void OnDestroy() override { trace.push_back("OnDestroy"); }
};

class RuntimeSystemsTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
    }
};

TEST_F(RuntimeSystemsTest, TheContextHoldsOneOfEachServicePerRuntime) {
    EXPECT_EQ(runtime().FindContext<Service>(), nullptr);
    Service& first = runtime().Context<Service>();
    EXPECT_EQ(&runtime().Context<Service>(), &first);
    EXPECT_EQ(runtime().FindContext<Service>(), &first);
    EXPECT_EQ(first.runtime, &runtime());
    EXPECT_EQ(runtime().Context<Plain>().value, 7);  // made by default without a runtime
    EXPECT_EQ(Service::alive, 1);

    // A new runtime starts without the old one's services; they went with it.
    StartRuntime();
    EXPECT_EQ(Service::alive, 0);
    EXPECT_EQ(runtime().FindContext<Service>(), nullptr);
    EXPECT_EQ(runtime().Context<Service>().runtime, &runtime());
    EXPECT_EQ(Service::alive, 1);
    StopRuntime();
    EXPECT_EQ(Service::alive, 0);
}

TEST_F(RuntimeSystemsTest, ServicesGoAfterTheObjectsTheLastMadeFirst) {
    (void)runtime().Context<Plain>();
    (void)runtime().Context<Dependent>();  // makes Service first
    Engine::GameObject::Create("ending")->AddComponent<Ending>();
    trace.clear();
    StopRuntime();
    EXPECT_EQ(trace, (std::vector<std::string>{"OnDestroy", "~Dependent", "~Service", "~Plain"}));
}

TEST_F(RuntimeSystemsTest, AServiceThatNeedsItselfToBeMadeIsRefused) {
    EXPECT_THROW((void)runtime().Context<SelfMaking>(), std::logic_error);
    EXPECT_EQ(runtime().FindContext<SelfMaking>(), nullptr);
}

// --- phases and systems ---

// A member of the probe system: records its visits and runs a scripted action on them.
class Member final : public Engine::Behaviour {
  public:
    std::string label;
    std::function<void()> onVisit;
    void Visit() {
        trace.push_back(label);
        if (onVisit) {
            std::exchange(onVisit, {})();
        }
    }
    void OnEnable() override;
    void OnDisable() override { place_.Leave(); }

  private:
    Engine::Membership place_;
};

class ProbeSystem final : public Engine::ComponentSystem<Member> {
  public:
    explicit ProbeSystem(Engine::Runtime& runtime)
        : ComponentSystem(runtime, Engine::FramePhase::Navigation) {}

  private:
    void Run() override {
        ForEachMember([](Member& member) { member.Visit(); });
    }
};

void Member::OnEnable() {
    place_ = Engine::Runtime::Require().Context<ProbeSystem>().Join(*this);
}

Member* MakeMember(const std::string& label) {
    auto* member = Engine::GameObject::Create(label)->AddComponent<Member>();
    member->label = label;
    return member;
}

TEST_F(RuntimeSystemsTest, MembersChangedDuringAPassAreSkippedOrWaitForTheNextOne) {
    Member* a = MakeMember("a");
    Member* b = MakeMember("b");
    Member* c = MakeMember("c");
    Member* d = MakeMember("d");
    Member* e = MakeMember("e");
    a->onVisit = [&] {
        b->SetEnabled(false);                            // later in the list: not visited
        Engine::Runtime::Require().DestroyImmediate(c);  // destroyed: not visited
        MakeMember("added");                             // joins: waits for the next pass
        a->SetEnabled(false);                            // itself: the pass goes on
    };
    d->onVisit = [&] { d->gameObject()->SetActive(false); };
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "d", "e"}));
    EXPECT_EQ(runtime().Context<ProbeSystem>().memberCount(), 2u);

    trace.clear();
    b->SetEnabled(true);  // rejoins at the end
    Engine::Destroy(e);   // deferred: still visited in this frame
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"e", "added", "b"}));
    trace.clear();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"added", "b"}));
}

// Records the order of one frame's work.
class FrameRecorder final : public Engine::Behaviour {
  public:
    void Start() override { trace.push_back("Start"); }
    void FixedUpdate() override { trace.push_back("FixedUpdate"); }
    void Update() override { trace.push_back("Update"); }
    void LateUpdate() override { trace.push_back("LateUpdate"); }
    void OnDestroy() override { trace.push_back("OnDestroy"); }
};

TEST_F(RuntimeSystemsTest, PhasesRunInFrameOrderWithTheirHooksAfterTheEnginesWork) {
    clock().SetFrameStep(0.04);  // two fixed steps a frame
    const std::pair<Engine::FramePhase, const char*> phases[] = {
        {Engine::FramePhase::Draw, "draw"},
        {Engine::FramePhase::Input, "input"},
        {Engine::FramePhase::FixedUpdate, "fixed"},
        {Engine::FramePhase::Start, "start"},
        {Engine::FramePhase::Update, "update"},
        {Engine::FramePhase::Routines, "routines"},
        {Engine::FramePhase::Animation, "animation"},
        {Engine::FramePhase::Navigation, "navigation"},
        {Engine::FramePhase::LateUpdate, "late"},
        {Engine::FramePhase::Destroys, "destroys"},
        {Engine::FramePhase::SceneLoads, "loads"},
        {Engine::FramePhase::SettingsCommit, "commit"},
    };
    std::vector<Engine::Connection> hooks;
    for (const auto& [phase, name] : phases) {
        hooks.push_back(
            runtime().AddPhaseHook(phase, [name = std::string(name)] { trace.push_back(name); }));
    }
    auto* recorder = Engine::GameObject::Create("recorder")->AddComponent<FrameRecorder>();
    recorder->StartCoroutine([]() -> Engine::Routine {
        for (;;) {
            co_await Engine::NextFrame{};
            trace.push_back("routine");
        }
    }());
    Engine::Destroy(recorder->gameObject());
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "input", "fixed", "fixed", "Start", "start", "Update", "update", "routine",
                         "routines", "animation", "navigation", "LateUpdate", "late", "OnDestroy",
                         "destroys", "loads", "commit", "draw"}));
}

TEST_F(RuntimeSystemsTest, HooksAddedOrRemovedDuringAPhaseApplyAtOnceOrNextFrame) {
    Engine::Connection second;
    Engine::Connection third;
    Engine::Connection late;
    auto first = runtime().AddPhaseHook(Engine::FramePhase::Update, [&] {
        trace.push_back("first");
        second.Disconnect();  // later in the list: skipped now
        if (!late.Connected()) {
            late =
                runtime().AddPhaseHook(Engine::FramePhase::Update, [] { trace.push_back("late"); });
        }
    });
    second = runtime().AddPhaseHook(Engine::FramePhase::Update, [] { trace.push_back("second"); });
    third = runtime().AddPhaseHook(Engine::FramePhase::Update, [&] {
        trace.push_back("third");
        third.Disconnect();  // itself, while it runs
    });
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "third"}));
    trace.clear();
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "late"}));
    // A connection may outlive its runtime.
    StopRuntime();
    first.Disconnect();
    late.Disconnect();
}

// --- the list itself ---

TEST(MemberListTest, MembershipsFollowTheirMovesAndOutliveTheirList) {
    int one = 1;
    int two = 2;
    int three = 3;
    Engine::Membership kept;
    {
        Engine::MemberList<int> list;
        std::vector<Engine::Membership> places;
        places.push_back(list.Join(one));
        places.push_back(list.Join(two));
        places.push_back(list.Join(three));  // the vector moves the memberships as it grows
        places[0].Leave();
        kept = std::move(places[2]);
        places.clear();  // two leaves with its membership
        std::vector<int> seen;
        list.ForEach([&seen](int& value) { seen.push_back(value); });
        EXPECT_EQ(seen, (std::vector<int>{3}));
        EXPECT_EQ(list.size(), 1u);
        EXPECT_TRUE(kept.joined());
    }
    EXPECT_FALSE(kept.joined());
    kept.Leave();  // the list is gone: nothing to do
}

TEST(MemberListTest, MembersLeavingAndJoiningAroundItsGapsKeepTheirPlaces) {
    // A few gaps stay between passes, more are closed: either way each membership removes its own
    // member, and passes visit the rest in the order they joined.
    std::vector<int> values(12);
    Engine::MemberList<int> list;
    std::vector<Engine::Membership> places(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<int>(i);
        places[i] = list.Join(values[i]);
    }
    const auto visit = [&list] {
        std::vector<int> seen;
        list.ForEach([&seen](int& value) { seen.push_back(value); });
        return seen;
    };
    places[2].Leave();
    EXPECT_EQ(visit(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    places[5].Leave();
    places[9].Leave();  // three gaps of twelve: closed after the pass
    EXPECT_EQ(visit(), (std::vector<int>{0, 1, 3, 4, 6, 7, 8, 10, 11}));
    places[10].Leave();
    places[2] = list.Join(values[2]);
    EXPECT_EQ(visit(), (std::vector<int>{0, 1, 3, 4, 6, 7, 8, 11, 2}));
    // Leaving in the middle of a pass.
    std::vector<int> seen;
    list.ForEach([&](int& value) {
        seen.push_back(value);
        if (value == 3) {
            places[7].Leave();
            places[0].Leave();
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3, 4, 6, 8, 11, 2}));
    EXPECT_EQ(visit(), (std::vector<int>{1, 3, 4, 6, 8, 11, 2}));
    for (const int i : {11, 1, 2, 6, 3, 8, 4}) {
        places[static_cast<std::size_t>(i)].Leave();
    }
    EXPECT_TRUE(visit().empty());
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
