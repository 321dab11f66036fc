/*
 * Pins the order and timing of behaviour callbacks, together with the object operations that cause
 * them, such as activation, destruction and parenting. Recorder appends a labelled entry to one
 * shared list in each callback it overrides, and tests compare that list with an expected sequence
 * after stepping frames or changing objects. The fixture sets the frame step and empties the list
 * before a test, and MakeRecorder empties it again after adding its component. Tests with several
 * stages clear the list between them, so that a comparison covers one stage alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"

namespace {

// One list for all recorders, so that entries of different objects stand in the order of the
// calls. It outlives a single test, which is why SetUp clears it.
std::vector<std::string> events;

class Recorder : public Engine::Behaviour {
  public:
    // Awake and OnEnable can run inside AddComponent, before a caller is able to set the label, so
    // their entries then read "r".
    std::string label = "r";
    void Awake() override { events.push_back(label + ".Awake"); }
    void OnEnable() override { events.push_back(label + ".OnEnable"); }
    void Start() override { events.push_back(label + ".Start"); }
    void FixedUpdate() override { events.push_back(label + ".FixedUpdate"); }
    void Update() override { events.push_back(label + ".Update"); }
    void LateUpdate() override { events.push_back(label + ".LateUpdate"); }
    void OnDisable() override { events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { events.push_back(label + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        events.push_back(label + ".Pause" + (paused ? "1" : "0"));
    }
    void OnApplicationFocus(bool focused) override {
        events.push_back(label + ".Focus" + (focused ? "1" : "0"));
    }
    void OnApplicationQuit() override { events.push_back(label + ".Quit"); }
};

// Overrides nothing per frame: must never be put in the frame lists.
class Quiet : public Engine::Behaviour {};

// Leaves Update through an exception, to show that the rest of the frame still runs.
class Thrower : public Engine::Behaviour {
  public:
    void Update() override { throw std::runtime_error("boom in Update"); }
};

// Frames of exactly one fixed step make the order easy to read.
class LifecycleTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock().SetFrameStep(0.02);
        events.clear();
    }
    // Without an object it creates one named after the label, so Find can look it up by that name.
    // As it empties the whole list, make recorders before the stage to be checked, or their
    // creation wipes earlier entries.
    Recorder* MakeRecorder(const std::string& label, Engine::GameObject* object = nullptr) {
        if (object == nullptr) {
            object = Engine::GameObject::Create(label);
        }
        auto* recorder = object->AddComponent<Recorder>();
        events.clear();  // Awake and OnEnable ran inside AddComponent
        recorder->label = label;
        return recorder;
    }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, AddComponentAwakesAndEnablesAtOnce) {
    auto* object = Engine::GameObject::Create("a");
    object->AddComponent<Recorder>();
    EXPECT_EQ(events, (Events{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, FrameOrderWithinAndAcrossFrames) {
    // Fixed steps come before Start, so a new behaviour's first fixed step is in frame 2.
    MakeRecorder("a");
    MakeRecorder("b");
    Step();
    // A stage finishes for both behaviours, in the order they were added, before the next stage
    // begins.
    EXPECT_EQ(events, (Events{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                              "b.LateUpdate"}));
    events.clear();
    Step();
    EXPECT_EQ(events, (Events{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                              "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    MakeRecorder("a");
    // Lets the recorder start first, because a behaviour gets no fixed step before its Start.
    Step();
    events.clear();
    clock().SetFrameStep(0.1);
    Step();  // 0.1 s of game time: five fixed steps
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.FixedUpdate"), 5);
    events.clear();
    // At scale 0 game time stands still, so no fixed step falls due and deltaTime is 0, while
    // unscaledDeltaTime still reports the 0.1 s frame.
    Engine::Time::SetTimeScale(0.0f);
    Step();
    EXPECT_EQ(std::count(events.begin(), events.end(), "a.FixedUpdate"), 0);
    EXPECT_FLOAT_EQ(Engine::Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Engine::Time::unscaledDeltaTime(), 0.1f, 1e-6);
}

TEST_F(LifecycleTest, BehaviourAddedDuringFrameStartsNextFrame) {
    auto* a = MakeRecorder("a");
    Step();
    events.clear();
    MakeRecorder("b", a->gameObject());
    Step();
    // b has no FixedUpdate here: the fixed steps of this frame were over before its Start ran.
    EXPECT_EQ(events, (Events{"a.FixedUpdate", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                              "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationAndDisablingCallBackInOrder) {
    auto* parent = Engine::GameObject::Create("parent");
    auto* child = Engine::GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    MakeRecorder("p", parent);
    auto* c = MakeRecorder("c", child);
    Step();
    events.clear();

    // Only the parent's own flag changes. The child keeps activeSelf but is no longer active in
    // the hierarchy, so its behaviour is disabled too, after the parent's.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(events, (Events{"p.OnDisable", "c.OnDisable"}));
    events.clear();
    Step();
    EXPECT_TRUE(events.empty()) << "inactive behaviours are not called";

    parent->SetActive(true);
    EXPECT_EQ(events, (Events{"p.OnEnable", "c.OnEnable"})) << "Awake runs only once";
    events.clear();

    c->SetEnabled(false);
    // Repeating the current state is no change, so a single OnDisable is expected.
    c->SetEnabled(false);
    EXPECT_EQ(events, (Events{"c.OnDisable"}));
    events.clear();
    Step();
    // c's object is active again, but the behaviour itself is disabled, so p alone is called.
    EXPECT_EQ(events, (Events{"p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenActivated) {
    auto* object = Engine::GameObject::Create("sleeper");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    // Nothing is called while the object is inactive: Awake waits for the activation below, just
    // as OnEnable does.
    EXPECT_TRUE(events.empty());
    object->SetActive(true);
    EXPECT_EQ(events, (Events{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndReferencesReadNull) {
    auto* parent = Engine::GameObject::Create("parent");
    auto* child = Engine::GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    MakeRecorder("p", parent);
    auto* c = MakeRecorder("c", child);
    // One reference watches the destroyed object itself and the other a component on its child, so
    // the test sees the destruction reach down the hierarchy.
    Engine::Ref<Engine::GameObject> parentRef(parent);
    Engine::Ref<Recorder> childRef(c);
    Step();
    events.clear();

    Engine::Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    Step();
    // Both behaviours get a complete last frame. Then OnDisable runs for the whole hierarchy
    // before the first OnDestroy.
    EXPECT_EQ(events,
              (Events{"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate",
                      "c.LateUpdate", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("child"), nullptr);
    events.clear();
    Step();
    EXPECT_TRUE(events.empty());
}

TEST_F(LifecycleTest, DestroyWithDelayUsesGameTime) {
    auto* object = Engine::GameObject::Create("timed");
    Engine::Ref<Engine::GameObject> ref(object);
    Engine::Destroy(object, 0.5f);
    Step(24);  // 0.48 s
    EXPECT_TRUE(ref);
    // Reaches 0.52 s, one frame past the 0.5 s delay, so that rounding in the summed time cannot
    // decide the result.
    Step(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    auto* r = MakeRecorder("a");
    Engine::Ref<Engine::GameObject> object(r->gameObject());
    Engine::Ref<Recorder> ref(r);
    Engine::Destroy(r);
    Step();
    EXPECT_FALSE(ref);
    // Stops the test on failure, since the next line dereferences the reference.
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(events.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersRun) {
    Engine::GameObject::Create("bad")->AddComponent<Thrower>();
    // Added after the thrower, so its Update would be lost if the exception ended the pass over
    // the behaviours.
    MakeRecorder("good");
    Step();
    EXPECT_TRUE(log().Contains(Engine::LogType::Exception, "boom in Update"));
    EXPECT_NE(std::find(events.begin(), events.end(), "good.Update"), events.end());
}

TEST_F(LifecycleTest, ApplicationEventsReachLiveBehaviours) {
    MakeRecorder("a");
    auto* sleeping = MakeRecorder("b");
    sleeping->SetEnabled(false);
    events.clear();
    runtime().SetFocus(false);
    runtime().SetPause(true);
    runtime().SetPause(true);
    runtime().Shutdown();
    // b is disabled and receives nothing, not even Quit. The second SetPause(true) is no change,
    // so there is one Pause1. The list ends with Quit, so Shutdown itself neither disables nor
    // destroys a.
    EXPECT_EQ(events, (Events{"a.Focus0", "a.Pause1", "a.Quit"}));
}

TEST_F(LifecycleTest, OnlyOverriddenCallbacksAreListed) {
    // The mask is worked out from the type, without an instance. A callback added to kAll must be
    // overridden in Recorder as well, or the last comparison fails.
    EXPECT_EQ(Engine::Behaviour::CallbackMaskOf<Quiet>(), 0);
    EXPECT_EQ(Engine::Behaviour::CallbackMaskOf<Thrower>(), Engine::Behaviour::kUpdate);
    EXPECT_EQ(Engine::Behaviour::CallbackMaskOf<Recorder>(), Engine::Behaviour::kAll);
}

TEST_F(LifecycleTest, FindsActiveComponentsAcrossScenes) {
    auto* a = MakeRecorder("a");
    auto* b = MakeRecorder("b");
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Engine::FindObjectOfType<Recorder>(), a);
    // b sits on an inactive object, so it is counted only when true is passed, and Find does not
    // return its object either.
    EXPECT_EQ(Engine::FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(Engine::FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(Engine::GameObject::Find("a"), a->gameObject());
    EXPECT_EQ(Engine::GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, ParentingRefusesCyclesAndKeepsWorldPlacement) {
    auto* a = Engine::GameObject::Create("a");
    auto* b = Engine::GameObject::Create("b");
    a->transform()->SetPosition({1, 2, 3});
    b->transform()->SetPosition({5, 5, 5});
    b->transform()->SetParent(a->transform());
    EXPECT_NEAR(b->transform()->position().x, 5.0f, 1e-5);
    // The parent is at x = 1, so keeping the child's world x of 5 gives a local x of 5 - 1 = 4.
    EXPECT_NEAR(b->transform()->localPosition().x, 4.0f, 1e-5);
    // b is already below a, so this would close a loop. The call logs an error and leaves a
    // without a parent.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "descendant"));
    // The path lookup also shows that b is still a child of a after the refusal.
    EXPECT_EQ(Engine::GameObject::Find("a/b"), b);
}

}  // namespace
