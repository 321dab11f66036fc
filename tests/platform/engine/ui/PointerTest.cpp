/*
 * Sends pointer presses, releases and cancels at canvases of buttons and checks which button
 * clicks, which looks pressed and which graphic a raycast finds. Most tests hand a pointer state
 * straight to the UI pass through Frame, while the last one goes through the input queue and
 * Step(). Clicks are recorded by name in a shared list, which tests clear before a new round. A
 * click needs the current event system to have seen both the press and the release.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/UI.h"

namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::UI::Canvas;
using Engine::UI::CanvasGroup;
using Engine::UI::Image;
using Names = std::vector<std::string>;

// The screen equals the reference resolution that MakeCanvas sets, so the scale is 1 and a panel's
// centre in units is also the pixel to tap.
constexpr glm::vec2 kScreen{1080.0f, 1920.0f};
constexpr glm::vec2 kNowhere{1000.0f, 100.0f};

// A screen with canvases of buttons and panels, tapped through the UI pass as the window would.
class PointerTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartRuntime();
        // The first event system becomes the current one and receives the pointer; a test that
        // adds another relies on this.
        events = GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }

    static Canvas* MakeCanvas(const char* name, int sortingOrder) {
        auto* object = GameObject::Create(name);
        object->AddComponent<RectTransform>();
        auto* canvas = object->AddComponent<Canvas>();
        canvas->SetReferenceResolution(kScreen);
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }
    // A 200 x 100 image centred at a point of its parent, measured from the parent's bottom-left.
    static GameObject* Panel(const char* name, const Component& parent, glm::vec2 centre) {
        auto* object = GameObject::Create(name);
        object->transform()->SetParent(parent.transform(), false);
        auto* area = object->AddComponent<RectTransform>();
        // Both anchors sit on the parent's bottom-left corner and the pivot stays centred, so the
        // anchored position is the centre itself. With (300, 500) the panel covers x 200 to 400
        // and y 450 to 550.
        area->SetAnchorMin({0.0f, 0.0f});
        area->SetAnchorMax({0.0f, 0.0f});
        area->SetSizeDelta({200.0f, 100.0f});
        area->SetAnchoredPosition(centre);
        object->AddComponent<Image>();
        return object;
    }
    // A panel with a button that records its clicks by name.
    GameObject* MakeButton(const char* name, const Component& parent, glm::vec2 centre) {
        // The listener keeps the name as a bare pointer, so the name must outlive the button; the
        // tests pass string literals.
        auto* object = Panel(name, parent, centre);
        object->AddComponent<Engine::UI::Button>()->onClick.AddListener(
            [this, name] { clicks.emplace_back(name); });
        return object;
    }

    // Runs one UI pass without the input queue or Step(), so a test decides exactly what the
    // pointer does in this frame.
    static void Frame(glm::vec2 at, bool press, bool release, bool cancel = false) {
        Engine::UI::ProcessFrame(kScreen, {at, press, release, cancel});
    }
    // The press and the release go into two separate passes, as a real tap would.
    static void Tap(glm::vec2 at) {
        Frame(at, true, false);
        Frame(at, false, true);
    }
    static GameObject* TopmostAt(glm::vec2 at) {
        std::vector<Engine::RaycastResult> hits;
        // Hits come back topmost first, so the front one is what a tap would reach; null means
        // that nothing was hit.
        Engine::EventSystem::current()->RaycastAll({at}, hits);
        return hits.empty() ? nullptr : hits.front().gameObject.get();
    }

    Engine::EventSystem* events = nullptr;
    Names clicks;
};

TEST_F(PointerTest, AClickIsAPressAndAReleaseOnTheSameButtonItsGroupsLetThrough) {
    constexpr glm::vec2 kOk{300.0f, 500.0f};
    constexpr glm::vec2 kCancel{700.0f, 500.0f};
    const Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* dialog = GameObject::Create("Dialog");
    dialog->transform()->SetParent(canvas->transform(), false);
    auto* dialogArea = dialog->AddComponent<RectTransform>();
    // The dialog fills the canvas, so points measured from its corner are screen points too. It
    // has no image, so it can't catch the pointer itself.
    dialogArea->SetAnchorMin({0.0f, 0.0f});
    dialogArea->SetAnchorMax({1.0f, 1.0f});
    dialogArea->SetSizeDelta({0.0f, 0.0f});
    auto* dialogGroup = dialog->AddComponent<CanvasGroup>();
    MakeButton("OK", *dialogArea, kOk);
    // Its own group stands apart from the dialog's.
    MakeButton("Cancel", *dialogArea, kCancel)
        ->AddComponent<CanvasGroup>()
        ->SetIgnoreParentGroups(true);

    struct Case {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        bool dialogInteractable;
        bool oneFrame;
        Names clicked;
    };
    const std::vector<Case> cases = {
        {"tap", kOk, kOk, true, false, {"OK"}},
        {"press and release in one frame", kOk, kOk, true, true, {"OK"}},
        {"released on another button", kOk, kCancel, true, false, {}},
        {"pressed beside the button", kNowhere, kOk, true, false, {}},
        {"under a group that is not interactable", kOk, kOk, false, false, {}},
        {"its own group ignores the dialog's", kCancel, kCancel, false, false, {"Cancel"}},
    };
    for (const Case& c : cases) {
        clicks.clear();
        dialogGroup->SetInteractable(c.dialogInteractable);
        if (c.oneFrame) {
            // With both flags set, the press must be handled before the release, or the click
            // would be lost.
            Frame(c.press, true, true);
        } else {
            Frame(c.press, true, false);
            Frame(c.release, false, true);
        }
        EXPECT_EQ(clicks, c.clicked) << c.name;
    }
    // A release with no press before it, or after the touch was canceled, clicks nothing.
    clicks.clear();
    // The dialog is made interactable again, so that the missing clicks below can't be explained
    // by a blocked group.
    dialogGroup->SetInteractable(true);
    // The first release has no press before it. Then a press is canceled, and the last release
    // must find that press forgotten.
    Frame(kOk, false, true);
    Frame(kOk, true, false);
    Frame(kOk, false, true, true);
    Frame(kOk, false, true);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerTest, OnlyTheCurrentEventSystemClicks) {
    constexpr glm::vec2 kAt{540.0f, 960.0f};
    MakeButton("Play", *MakeCanvas("Canvas", 0), kAt);
    auto* second = GameObject::Create("Second")->AddComponent<Engine::EventSystem>();
    ASSERT_EQ(Engine::EventSystem::current(), events);

    // A full click is handed directly to the second system, past the UI pass, so the system itself
    // has to refuse it.
    second->Process({kAt, true, true});
    EXPECT_TRUE(clicks.empty()) << "not the current one";

    // The press went to the first; the second, current by the release, never saw it.
    Frame(kAt, true, false);
    // Disabling the first system makes the second one current between the press and the release.
    events->SetEnabled(false);
    ASSERT_EQ(Engine::EventSystem::current(), second);
    Frame(kAt, false, true);
    EXPECT_TRUE(clicks.empty());

    // A complete tap now clicks, which shows that the second system works and that the earlier
    // silence came from the split press.
    Tap(kAt);
    EXPECT_EQ(clicks, Names{"Play"});
}

TEST_F(PointerTest, AButtonIsPressedWhileHeldWithThePointerOverIt) {
    constexpr glm::vec2 kAt{540.0f, 960.0f};
    auto* button =
        MakeButton("Dig", *MakeCanvas("Canvas", 0), kAt)->GetComponent<Engine::UI::Button>();
    Frame(kAt, true, false);
    EXPECT_TRUE(button->IsPressed()) << "held down on it";
    Frame(kNowhere, false, false);
    EXPECT_FALSE(button->IsPressed()) << "dragged off it";
    // Ten pixels to the right is still well inside the 100 on either side of the centre. The press
    // is remembered while the pointer is away, so coming back shows the button pressed again.
    Frame(kAt + glm::vec2(10.0f, 0.0f), false, false);
    EXPECT_TRUE(button->IsPressed()) << "back over it";
    Frame(kAt, false, true);
    EXPECT_FALSE(button->IsPressed()) << "released";
    // The detour did not spoil the click: the press and the release were both on the button.
    EXPECT_EQ(clicks, Names{"Dig"});

    // A press beside it, or canceled, or the system disabled, leaves it unpressed.
    Frame(kNowhere, true, false);
    Frame(kAt, false, false);
    EXPECT_FALSE(button->IsPressed()) << "the press began elsewhere";
    // This release ends the press that began elsewhere, so the next press starts fresh.
    Frame(kAt, false, true);
    Frame(kAt, true, false);
    Frame(kAt, false, false, true);
    EXPECT_FALSE(button->IsPressed()) << "canceled";
    Frame(kAt, true, false);
    events->SetEnabled(false);
    // No pass runs after the system is disabled, so IsPressed must notice the change by itself.
    EXPECT_FALSE(button->IsPressed()) << "no event system";
}

TEST_F(PointerTest, TheTopmostGraphicTakesTheTap) {
    constexpr glm::vec2 kAt{540.0f, 960.0f};
    // The canvas made first sorts above the later one.
    Canvas* back = MakeCanvas("Back", 1);
    Canvas* front = MakeCanvas("Front", 0);
    GameObject* low = MakeButton("Low", *back, kAt);
    MakeButton("High", *front, kAt);
    // Sorting order 1 beats 0, although the other canvas was created later.
    EXPECT_EQ(TopmostAt(kAt), low);
    Tap(kAt);
    // Raising the front canvas above 1 reverses the order, so the same tap now lands on the other
    // button.
    front->SetSortingOrder(2);
    Tap(kAt);
    EXPECT_EQ(clicks, (Names{"Low", "High"}));

    // Within a canvas, a later sibling covers the button and takes the press, unless the pointer
    // goes through it.
    clicks.clear();
    // The cover has an image but no button: it takes the press and nothing clicks, and the button
    // beneath does not get it.
    GameObject* cover = Panel("Cover", *front, kAt);
    Tap(kAt);
    EXPECT_TRUE(clicks.empty()) << "covered";
    cover->GetComponent<Image>()->SetRaycastTarget(false);
    Tap(kAt);
    // The image is a raycast target again, so the second click below must come from the group's
    // setting alone.
    cover->GetComponent<Image>()->SetRaycastTarget(true);
    cover->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Tap(kAt);
    EXPECT_EQ(clicks, (Names{"High", "High"}));
}

TEST_F(PointerTest, RaycastsHitOnlyGraphicsThatBlockThePointer) {
    constexpr glm::vec2 kAt{540.0f, 960.0f};
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* layer = GameObject::Create("Layer");
    layer->transform()->SetParent(canvas->transform(), false);
    auto* layerArea = layer->AddComponent<RectTransform>();
    layerArea->SetAnchorMin({0.0f, 0.0f});
    layerArea->SetAnchorMax({1.0f, 1.0f});
    layerArea->SetSizeDelta({0.0f, 0.0f});
    auto* outer = layer->AddComponent<CanvasGroup>();
    GameObject* panel = Panel("Panel", *layerArea, kAt);
    auto* image = panel->GetComponent<Image>();
    // This group sits on the panel itself, below the layer's group, so it can cut the panel off
    // from the setting above.
    auto* inner = panel->AddComponent<CanvasGroup>();

    struct Case {
        const char* name;
        bool raycastTarget;
        bool outerBlocks;
        bool outerEnabled;
        bool innerIgnoresParents;
        bool canvasEnabled;
        bool hit;
    };
    // The rows set all five switches, so nothing carries over from one to the next. A group that
    // lets raycasts through counts while it is enabled and no group nearer to the panel ignores
    // its parents.
    const std::vector<Case> cases = {
        {"plain", true, true, true, false, true, true},
        {"not a raycast target", false, true, true, false, true, false},
        {"a group above lets raycasts through", true, false, true, false, true, false},
        {"that group is disabled", true, false, false, false, true, true},
        {"the inner group ignores it", true, false, true, true, true, true},
        {"the canvas is disabled", true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        image->SetRaycastTarget(c.raycastTarget);
        outer->SetBlocksRaycasts(c.outerBlocks);
        outer->SetEnabled(c.outerEnabled);
        inner->SetIgnoreParentGroups(c.innerIgnoresParents);
        canvas->SetEnabled(c.canvasEnabled);
        // No frame runs between setting the switches and asking, so the raycast must read their
        // current values.
        EXPECT_EQ(TopmostAt(kAt), c.hit ? panel : nullptr) << c.name;
    }
}

}  // namespace

// The frame loop feeds the UI pass from the input queue: a mouse click and a finger's tap click,
// a finger the system cancels does not.
TEST_F(PointerTest, QueuedPointerEventsClickThroughTheFrameLoop) {
    constexpr glm::vec2 kAt{300.0f, 500.0f};
    auto* canvas = MakeCanvas("Canvas", 0);
    MakeButton("Ok", *canvas, kAt);
    struct Case {
        const char* name;
        // Plain function pointers are enough, because these lambdas capture nothing.
        void (*press)(glm::vec2);
        void (*release)(glm::vec2);
        std::size_t clicks;
    };
    const Case cases[] = {
        {"mouse",
         [](glm::vec2 at) {
             // A mouse button event has no position of its own, so the move has to be queued along
             // with it; the touch events carry theirs.
             Engine::Input::QueueMouseMove(at);
             Engine::Input::QueueMouseButton(0, true);
         },
         [](glm::vec2) { Engine::Input::QueueMouseButton(0, false); }, 1},
        {"finger", [](glm::vec2 at) { Engine::Input::QueueTouchDown(3, at); },
         [](glm::vec2 at) { Engine::Input::QueueTouchUp(3, at); }, 1},
        {"canceled finger", [](glm::vec2 at) { Engine::Input::QueueTouchDown(4, at); },
         [](glm::vec2) { Engine::Input::QueueTouchCancel(4); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        c.press(kAt);
        // The press gets a frame of its own before the release is queued.
        Step();
        c.release(kAt);
        // The first step handles the release or cancel; the second lets the finished touch leave
        // the list, so the next case starts with no finger down.
        Step(2);
        EXPECT_EQ(clicks.size(), c.clicks);
    }
}
