/*
 * Runs the helpers for components, scene objects, pointer hits and screen visibility inside a
 * started engine runtime. The fixture makes one host object to carry routines; tests then change
 * time, conditions, positions or the life of an object, advance frames with Step, and look at what
 * changed. Callbacks report through counters captured by reference. Frames have a fixed length of
 * 0.25 seconds, so the number of steps in a test stands for a definite time.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/UI.h"
#include "sdk/toolkit/Extensions/ComponentExtensions.h"
#include "sdk/toolkit/Extensions/EventSystemExtensions.h"
#include "sdk/toolkit/Extensions/SceneObjectExtensions.h"
#include "sdk/toolkit/Extensions/ShellRectTrasformExtensions.h"

namespace {

namespace ComponentExtensions = Shell::Tools::Extensions::ComponentExtensions;
namespace SceneObjectExtensions = Vorlin::Tools::Extensions::SceneObjectExtensions;
namespace SceneObjectUtils = Vorlin::Tools::Extensions::SceneObjectUtils;
namespace EventSystemExtensions = Vorlin::Tools::Extensions::EventSystemExtensions;

// Adds nothing to Behaviour: the delay and wait helpers need some component to run on, and the
// HasComponent checks need a type to look for.
class Host final : public Engine::Behaviour {};

class SceneObjectHelpersTest : public TestHarness::EngineTest {
  protected:
    // The runtime has to be started before the host is created, and its options must be filled in
    // before StartRuntime takes them.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Input::ResetState();
        TestHarness::EngineOptions options;
        // Four steps make one second, and 0.25 is exact in binary, so the added frame times do not
        // drift around a delay's end.
        options.frameStep = 0.25;
        StartRuntime(options);
        host = Engine::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        Engine::Input::ResetState();
        EngineTest::TearDown();
    }
    // A UI object with a rectangle centred at (x, y).
    static Engine::GameObject* Widget(const char* name, float x, float y, glm::vec2 size) {
        auto* object = Engine::GameObject::Create(name);
        // Set before the RectTransform is added; the pointer tests rely on the object still being
        // at this place afterwards.
        object->transform()->SetPosition({x, y, 0.0f});
        object->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
        return object;
    }
    Host* host = nullptr;
};

TEST_F(SceneObjectHelpersTest, ExecuteWithDelayWaitsGameOrRealTime) {
    int calls = 0;
    // A delay of zero or less runs the action inside the call itself, so a caller must be ready
    // for it to happen before the next statement.
    ComponentExtensions::ExecuteWithDelay(host, 0.0f, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);  // before the call returned
    ComponentExtensions::ExecuteWithDelay(host, -1.0f, [&calls] { ++calls; });
    EXPECT_EQ(calls, 2);

    ComponentExtensions::ExecuteWithDelay(host, 1.0f, [&calls] { ++calls; });
    // The last argument selects real time. This action adds 10 and the game-time one adds 1, so
    // the sum tells which of them ran.
    ComponentExtensions::ExecuteWithDelay(
        host, 1.0f, [&calls] { calls += 10; }, true);
    Engine::Time::SetTimeScale(0.0f);  // game time stands still, real time goes on
    Step(4);
    // After one real second at time scale 0 only the real-time action has run: 2 + 10 = 12. The
    // game-time one still has its full second to wait and brings the count to 13 after the scale
    // returns to 1.
    EXPECT_EQ(calls, 12);
    Engine::Time::SetTimeScale(1.0f);
    Step(4);
    EXPECT_EQ(calls, 13);

    // The routine ends with its object.
    ComponentExtensions::ExecuteWithDelay(host, 0.5f, [&calls] { ++calls; });
    // Four steps would be enough for the half-second delay, so an unchanged count shows that the
    // routine was dropped and not merely late.
    Engine::Destroy(host->gameObject());
    Step(4);
    EXPECT_EQ(calls, 13);
    // Without a host there is nothing to run on, and the returned handle reports that it is not
    // running.
    EXPECT_FALSE(ComponentExtensions::ExecuteWithDelay(nullptr, 0.0f, [] {}).IsRunning());
}

TEST_F(SceneObjectHelpersTest, WaitCallsOnceTheConditionHoldsUnlessTheObjectWentFirst) {
    int calls = 0;
    // A condition that already holds triggers the action within the call, without waiting for a
    // frame.
    ComponentExtensions::Wait(
        host, [] { return true; }, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);

    bool ready = false;
    ComponentExtensions::Wait(
        host, [&ready] { return ready; }, [&calls] { ++calls; });
    Step(3);
    EXPECT_EQ(calls, 1);
    ready = true;
    // One frame is enough once the flag is set, so the condition is checked again as frames pass.
    Step();
    EXPECT_EQ(calls, 2);

    // The condition holds only after the object is gone: no call.
    auto* other = Engine::GameObject::Create("Other")->AddComponent<Host>();
    bool late = false;
    ComponentExtensions::Wait(
        other, [&late] { return late; }, [&calls] { ++calls; });
    // The destruction is requested through host, a different object from the one that goes away;
    // the step after it lets the removal happen before the condition turns true.
    ComponentExtensions::ForceDestroy(host, other->gameObject());
    Step();
    late = true;
    Step(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(SceneObjectHelpersTest, SceneObjectQueries) {
    auto* parent = host->gameObject();
    for (const char* name : {"a", "b", "c"}) {
        Engine::GameObject::Create(name)->transform()->SetParent(parent->transform());
    }
    std::vector<std::string> names;
    for (auto* child : SceneObjectExtensions::GetChildren(parent)) {
        names.push_back(child->name());
    }
    // Children come back in the order in which they were attached, and the lookup of element 0
    // below depends on that.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(SceneObjectExtensions::GetChildren(nullptr).empty());

    auto* child = SceneObjectExtensions::GetChildren(parent)[0];
    SceneObjectExtensions::SetActiveIfNeeded(child, false);
    EXPECT_FALSE(child->activeSelf());
    SceneObjectExtensions::SetActiveIfNeeded(nullptr, true);

    EXPECT_TRUE(SceneObjectUtils::HasComponent<Host>(parent));
    // Accepts a component as well as a game object; given a component, it looks on the object that
    // owns it.
    EXPECT_TRUE(SceneObjectUtils::HasComponent<Engine::Transform>(host));
    EXPECT_FALSE(SceneObjectUtils::HasComponent<Host>(child));
    // A plain Transform does not count, so the answer is null until a RectTransform has been
    // added.
    EXPECT_EQ(SceneObjectExtensions::GetRectTransform(parent), nullptr);
    auto* area = child->AddComponent<Engine::RectTransform>();
    EXPECT_EQ(SceneObjectExtensions::GetRectTransform(child), area);
    EXPECT_EQ(ComponentExtensions::GetRectTransform(area), area);

    // Refs are taken while the objects are alive, because after destruction the raw pointers can
    // no longer be asked anything.
    const Engine::Ref<Engine::GameObject> ref(child);
    const Engine::Ref<Host> component(host);
    EXPECT_FALSE(SceneObjectExtensions::IsDestroyed(ref));
    EXPECT_TRUE(SceneObjectExtensions::isSceneObject(ref));
    EXPECT_FALSE(ComponentExtensions::IsDestroyed(component));
    // Only the parent is destroyed, yet the refs to its child and to the component on it must both
    // report the loss.
    Engine::Destroy(parent);
    Step();
    EXPECT_TRUE(SceneObjectExtensions::IsDestroyed(ref));
    EXPECT_FALSE(SceneObjectExtensions::isSceneObject(ref));
    EXPECT_TRUE(ComponentExtensions::IsDestroyed(component));
}

TEST_F(SceneObjectHelpersTest, CornersCountInsideTheScreen) {
    // The screen is 1080 x 1920 pixels.
    struct Case {
        float x;
        float y;
        int corners;
    };
    auto* area = Widget("Panel", 0, 0, {100, 100})->GetComponent<Engine::RectTransform>();
    for (const Case& c : std::vector<Case>{{540, 960, 4},
                                           {0, 960, 2},
                                           {0, 0, 1},
                                           {-100, 960, 0},
                                           {1030, 960, 2},  // right edge at 1080 is outside
                                           {1029, 960, 4}}) {
        area->transform()->SetPosition({c.x, c.y, 0.0f});
        // Each corner lies 50 pixels from the centre. At (0, 960) the left pair is at x = -50,
        // leaving two; at (0, 0) only the upper right corner remains. With the centre at 1029 the
        // right edge is at 1079, the last column that counts. The null second argument means that
        // positions are taken directly as pixels.
        EXPECT_EQ(ShellRectTrasformExtensions::CountCornersVisibleFrom(area, nullptr), c.corners)
            << c.x << ", " << c.y;
        EXPECT_EQ(ShellRectTrasformExtensions::IsFullyVisible(area), c.corners == 4);
        EXPECT_EQ(ShellRectTrasformExtensions::IsVisible(area), c.corners > 0);
    }
    EXPECT_EQ(ShellRectTrasformExtensions::CountCornersVisibleFrom(nullptr, nullptr), 0);
    EXPECT_FALSE(ShellRectTrasformExtensions::IsVisible(nullptr));
}

TEST_F(SceneObjectHelpersTest, TouchOverUIObjectNeedsAButtonOrImageUnderThePointer) {
    // Must come before the event system is created below. With none present the answer is true,
    // the opposite of what an empty spot gives later.
    EXPECT_TRUE(EventSystemExtensions::IsTouchOverUIObject(nullptr));  // no event system

    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto* label = Widget("Label", 100, 100, {100, 100});
    label->AddComponent<Engine::UI::Text>();
    auto* icon = Widget("Icon", 500, 500, {100, 100});
    icon->AddComponent<Engine::UI::Image>();
    auto* hidden = Widget("Hidden", 800, 800, {100, 100});
    hidden->AddComponent<Engine::UI::Image>();
    // An inactive image must not count, even though it has the right component and lies under the
    // pointer.
    hidden->SetActive(false);
    Step();

    struct Case {
        glm::vec2 pointer;
        bool over;
    };
    for (const Case& c : std::vector<Case>{
             {{500, 500}, true}, {{100, 100}, false}, {{800, 800}, false}, {{5, 5}, false}}) {
        Engine::Input::SetMousePosition(c.pointer);
        EXPECT_EQ(EventSystemExtensions::IsTouchOverUIObject(nullptr), c.over)
            << c.pointer.x << ", " << c.pointer.y;
        // At a point of its own (a second finger), wherever the pointer is.
        Engine::Input::SetMousePosition({500, 500});
        // The pointer now rests on the icon, so a false result for the label's point can only come
        // from using the point passed in.
        EXPECT_EQ(EventSystemExtensions::IsTouchOverUIObject(nullptr, c.pointer), c.over)
            << c.pointer.x << ", " << c.pointer.y;
    }

    // A layer that lets the pointer through is not over the interface: the tap reaches the map.
    auto* overlay = Widget("Overlay", 500, 500, {100, 100});
    overlay->AddComponent<Engine::UI::Image>();
    overlay->AddComponent<Engine::UI::CanvasGroup>()->SetBlocksRaycasts(false);
    // The icon underneath must let the pointer through too, otherwise it would answer true by
    // itself and hide what the overlay does.
    icon->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
    Engine::Input::SetMousePosition({500, 500});
    EXPECT_FALSE(EventSystemExtensions::IsTouchOverUIObject(nullptr));
    icon->GetComponent<Engine::UI::Image>()->SetRaycastTarget(true);
    // Removed, with a step to carry it out, so that it does not appear among the hits counted
    // below.
    Engine::Destroy(overlay);
    Step();

    // The topmost graphic comes first: a later sibling is drawn over an earlier one.
    auto* cover = Widget("Cover", 500, 500, {50, 50});
    cover->AddComponent<Engine::UI::Text>();
    std::vector<Engine::RaycastResult> hits;
    Engine::EventSystem::current()->RaycastAll({{500, 500}}, hits);
    // RaycastAll lists the text as well, while IsTouchOverUIObject passes over text and looks for
    // a button or image.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), cover);
    EXPECT_EQ(hits[1].gameObject.get(), icon);
}

}  // namespace
