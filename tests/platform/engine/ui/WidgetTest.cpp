/*
 * Drives UI widgets through scene and template data: field values, event calls stored in JSON,
 * listeners added in code, and load errors. A test writes JSON into the fixture's asset folder,
 * loads it, finds components by object name and then clicks them or raises their events. Stored
 * calls name a target by its id in the file, or by asset, and a method by its registered name, so
 * SetUp registers the helper types before it starts the runtime. Results come back through the
 * Receiver's list of calls, widget state, the harness log or a caught exception.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/AssetError.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneSystem.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/UI.h"

namespace {

using Engine::UI::Button;
using Engine::UI::Image;
using Engine::UI::Text;
using Engine::UI::Toggle;

// Records every call it receives, in order.
class Receiver : public Engine::Behaviour {
  public:
    // Tests compare this list as a whole, so a missing, extra or reordered call fails them.
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void Add(int value) { calls.push_back("Add " + std::to_string(value)); }
    // std::to_string prints six decimals, so 0.5 is recorded as "Scale 0.500000".
    void Scale(float value) { calls.push_back("Scale " + std::to_string(value)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    void Flag(bool value) { calls.push_back(value ? "Flag on" : "Flag off"); }
    void Aim(Engine::Object* object) {
        // Null gets its own text, so a call with a null argument differs from a call that never
        // came.
        calls.push_back("Aim " + (object != nullptr ? object->name() : std::string("null")));
    }
    // Throws without recording anything, so its only trace is the exception in the log.
    void Fail() { throw std::runtime_error("receiver failed"); }
};

// Raises one event of each kind that carries a value.
class Emitter : public Engine::Behaviour {
  public:
    // The class does not raise these itself. They are registered as fields so that a scene file
    // can fill in their calls, and the test invokes them.
    Engine::PersistentEvent<int> onCount;
    Engine::PersistentEvent<float> onLevel;
    Engine::PersistentEvent<std::string> onName;
};

// A settings asset that buttons in templates can call.
class Tally : public Engine::ScriptableObject {
  public:
    // Starts at 0 and changes only through Add, so the final value tells how many calls arrived.
    int total = 0;
    void Add(int value) { total += value; }
};

// SetUp calls this, so it runs again for each test. The strings given here are the ones JSON uses
// for "type", "method" and field names; a name that is not registered, such as "Nope" in a test
// below, ends in a "missing method" error.
void RegisterTestTypes() {
    Engine::RegisterEngineTypes();
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<Receiver, Engine::Behaviour>("Receiver")
        .Method("Ping", &Receiver::Ping)
        .Method("Add", &Receiver::Add)
        .Method("Scale", &Receiver::Scale)
        .Method("Say", &Receiver::Say)
        .Method("Flag", &Receiver::Flag)
        .Method("Aim", &Receiver::Aim)
        .Method("Fail", &Receiver::Fail);
    registry.Add<Emitter, Engine::Behaviour>("Emitter")
        .Field("onCount", &Emitter::onCount)
        .Field("onLevel", &Emitter::onLevel)
        .Field("onName", &Emitter::onName);
    registry.Add<Tally, Engine::ScriptableObject>("Tally").Method("Add", &Tally::Add);
}

using Calls = std::vector<std::string>;

class WidgetTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        RegisterTestTypes();
        EngineTest::SetUp();
        // Boot is listed in the build before its scene file exists; Load writes that file later.
        assets.Write("scenes/build.json", R"({"scenes": ["Boot"]})");
        StartRuntime({.assetsFolder = assets.path()});
    }

    // Loads a scene of these objects.
    void Load(const std::string& objects) {
        // The parameter is the inside of a JSON array, so several objects need commas between
        // them, and an empty string makes a scene without objects. Another call overwrites the
        // same Boot.json.
        assets.Write("scenes/Boot.json", R"({"objects": [)" + objects + "]}");
        // The load is finished when this returns, so tests can look up objects on the next line.
        runtime().scenes().LoadNow("Boot", Engine::LoadSceneMode::Single);
    }

    // Throws instead of returning null, so a wrong name or component type ends the test with a
    // message and nothing is dereferenced. The lookup goes through Find, which passes over
    // inactive objects; a disabled component on an active object is still found, as Bar's image
    // shows.
    template <class T>
    static T& On(const char* objectName) {
        auto* object = Engine::GameObject::Find(objectName);
        if (object == nullptr || object->GetComponent<T>() == nullptr) {
            throw std::logic_error(std::string("missing component on ") + objectName);
        }
        return *object->GetComponent<T>();
    }

    TestHarness::TempFolder assets;
};

TEST_F(WidgetTest, SceneFilesSetWidgetState) {
    Load(R"(
      {"name": "Label", "components": [{"type": "Text", "fields": {
        "text": "Hello @%", "color": [1, 0, 0], "fontSize": 32, "alignment": "MiddleCenter"}}]},
      {"name": "Bar", "components": [{"type": "Image", "enabled": false, "fields": {
        "sprite": "ui/bar", "color": [0, 0, 1, 0.5], "fillAmount": 1.5, "type": "Filled",
        "fillMethod": "Vertical", "fillOrigin": 1, "raycastTarget": false}}]},
      {"name": "Screen", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 3, "referenceResolution": [1080, 1920]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false,
          "blocksRaycasts": false, "ignoreParentGroups": true}}]},
      {"name": "Switch", "components": [{"type": "Toggle", "fields": {
        "isOn": false, "interactable": false}}]},
      {"name": "Plain", "components": [{"type": "Text"}, {"type": "Image"}, {"type": "Button"}]})");

    const auto& label = On<Text>("Label");
    EXPECT_EQ(label.text(), "Hello @%");
    // Three numbers are enough for a colour: [1, 0, 0] loads as red, while Bar gives its alpha as
    // a fourth.
    EXPECT_EQ(label.color(), Engine::Color::red());
    EXPECT_EQ(label.fontSize(), 32);
    EXPECT_EQ(label.alignment(), Engine::UI::TextAnchor::MiddleCenter);

    const auto& bar = On<Image>("Bar");
    EXPECT_EQ(bar.sprite(), "ui/bar");
    EXPECT_EQ(bar.color(), Engine::Color(0, 0, 1, 0.5f));
    // The file says 1.5, so the limit also holds for values that come from a scene and not just
    // for the setter.
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f) << "kept within 0..1";
    EXPECT_FALSE(bar.enabled());
    EXPECT_EQ(bar.type(), Engine::UI::ImageType::Filled);
    EXPECT_EQ(bar.fillMethod(), Engine::UI::FillMethod::Vertical);
    EXPECT_EQ(bar.fillOrigin(), 1);
    EXPECT_FALSE(bar.raycastTarget());

    // Canvas and CanvasGroup sit on the same object; the template argument picks which one is
    // read.
    const auto& canvas = On<Engine::UI::Canvas>("Screen");
    EXPECT_EQ(canvas.sortingOrder(), 3);
    EXPECT_EQ(canvas.referenceResolution(), glm::vec2(1080, 1920));
    const auto& group = On<Engine::UI::CanvasGroup>("Screen");
    EXPECT_FLOAT_EQ(group.alpha(), 0.5f);
    EXPECT_FALSE(group.interactable());
    EXPECT_FALSE(group.blocksRaycasts());
    EXPECT_TRUE(group.ignoreParentGroups());

    const auto& toggle = On<Toggle>("Switch");
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(toggle.interactable());

    // Defaults: dark text, a white full image, a usable button with nothing wired.
    EXPECT_EQ(On<Text>("Plain").color(), Engine::Color::black());
    EXPECT_EQ(On<Text>("Plain").fontSize(), 14);
    EXPECT_EQ(On<Image>("Plain").color(), Engine::Color::white());
    EXPECT_FLOAT_EQ(On<Image>("Plain").fillAmount(), 1.0f);
    EXPECT_TRUE(On<Button>("Plain").interactable());
    EXPECT_EQ(On<Button>("Plain").onClick.GetPersistentEventCount(), 0u);

    // The setter limits in the same way at the lower end: -0.25 becomes 0, and 0.25 is kept.
    auto& image = On<Image>("Plain");
    image.SetFillAmount(-0.25f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
    image.SetFillAmount(0.25f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
}

TEST_F(WidgetTest, PersistentClickCallsReachTheirTargetsInOrderWithTheirArguments) {
    // Id 10 is the Receiver itself and id 1 the object that holds it. A call aimed at an object
    // can reach a method of one of its components, so "Add 4" lands on the same Receiver, while
    // SetActive on id 2 acts on the object itself.
    Load(R"(
      {"name": "Panel", "id": 1, "components": [{"type": "Receiver", "id": 10}]},
      {"name": "Popup", "id": 2, "components": [{"type": "Text", "id": 20}]},
      {"name": "Accept", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": {"ref": 10}, "method": "Add", "argument": 3},
        {"target": {"ref": 10}, "method": "Scale", "argument": 0.5},
        {"target": {"ref": 10}, "method": "Say", "argument": "yes"},
        {"target": {"ref": 10}, "method": "Flag", "argument": true},
        {"target": {"ref": 10}, "method": "Aim", "argument": {"ref": 2}},
        {"target": {"ref": 10}, "method": "Aim", "argument": null},
        {"target": {"ref": 10}, "method": "Ping"},
        {"target": {"ref": 1}, "method": "Add", "argument": 4},
        {"target": {"ref": 20}, "method": "SetText", "argument": "shown"},
        {"target": {"ref": 2}, "method": "SetActive", "argument": false}
      ]}}]})");
    auto& receiver = On<Receiver>("Panel");
    auto& button = On<Button>("Accept");
    // Listeners added in code run after the stored calls, so this entry must come last.
    button.onClick.AddListener([&receiver] { receiver.calls.push_back("listener"); });

    EXPECT_TRUE(button.Click());
    // Ten stored calls leave eight entries here, because SetText and SetActive go to the popup;
    // the listener adds the ninth.
    EXPECT_EQ(receiver.calls, (Calls{"Add 3", "Scale 0.500000", "Say yes", "Flag on", "Aim Popup",
                                     "Aim null", "Ping", "Add 4", "listener"}));
    // Find does not return inactive objects, so null means that SetActive received false.
    auto* popup = Engine::GameObject::Find("Popup");
    EXPECT_EQ(popup, nullptr) << "the popup was hidden";
    // The hidden popup can no longer be found by name, so its text is reached through the target
    // of the ninth call, index 8, which is SetText. The cast to a reference throws if that target
    // is not a Text.
    const auto& text = dynamic_cast<Text&>(*button.onClick.persistentCalls()[8].target);
    EXPECT_EQ(text.text(), "shown");
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
}

TEST_F(WidgetTest, OnlyUsableButtonsAndTogglesAnswerATap) {
    Load(R"(
      {"name": "Panel", "components": [{"type": "Receiver", "id": 10}]},
      {"name": "Group", "components": [{"type": "CanvasGroup"}], "children": [
        {"name": "Widgets", "components": [
          {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": 10}, "method": "Ping"}]}},
          {"type": "Toggle", "fields": {"onValueChanged": [
            {"target": {"ref": 10}, "method": "Flag"}]}}]}]})");
    auto& receiver = On<Receiver>("Panel");
    auto& button = On<Button>("Widgets");
    auto& toggle = On<Toggle>("Widgets");
    // Both pointers are taken while everything is still active, since a lookup by name would fail
    // once a case has hidden the objects.
    Engine::GameObject* widgets = button.gameObject();
    Engine::GameObject* group = widgets->transform()->parent()->gameObject();

    struct Case {
        const char* name;
        std::function<void(bool)> block;  // true: blocks the widgets, false: lifts it again
    };
    // Each entry blocks both widgets in one way. The last two act on the parent, so they check
    // that a widget obeys the state above it as well as its own.
    const std::vector<Case> cases = {
        {"not interactable",
         [&](bool on) {
             button.SetInteractable(!on);
             toggle.SetInteractable(!on);
         }},
        {"disabled",
         [&](bool on) {
             button.SetEnabled(!on);
             toggle.SetEnabled(!on);
         }},
        {"object inactive", [&](bool on) { widgets->SetActive(!on); }},
        {"parent inactive", [&](bool on) { group->SetActive(!on); }},
        {"group not interactable",
         [&](bool on) { group->GetComponent<Engine::UI::CanvasGroup>()->SetInteractable(!on); }},
    };
    for (const auto& c : cases) {
        // The widgets carry over from case to case, so the record is emptied here and each block
        // must be lifted completely before the next one starts.
        receiver.calls.clear();
        c.block(true);
        EXPECT_FALSE(button.IsInteractable()) << c.name;
        EXPECT_FALSE(button.Click()) << c.name;
        EXPECT_FALSE(toggle.Click()) << c.name;
        // The scene sets no isOn, and the toggle starts on.
        EXPECT_TRUE(toggle.isOn()) << c.name << ": a blocked tap changes nothing";
        EXPECT_TRUE(receiver.calls.empty()) << c.name;

        c.block(false);
        EXPECT_TRUE(button.Click()) << c.name;
        // Two taps bring the toggle back to on, which the next case relies on. They record "Flag
        // off" and then "Flag on", after the button's "Ping".
        EXPECT_TRUE(toggle.Click()) << c.name;
        EXPECT_TRUE(toggle.Click()) << c.name;
        EXPECT_EQ(receiver.calls, (Calls{"Ping", "Flag off", "Flag on"})) << c.name;
    }
}

TEST_F(WidgetTest, TogglesRaiseTheirNewValueOnEveryChange) {
    Load(R"(
      {"name": "Panel", "components": [{"type": "Receiver", "id": 10}]},
      {"name": "Details", "id": 3, "active": false},
      {"name": "Ads", "components": [{"type": "Toggle", "fields": {"isOn": false,
        "onValueChanged": [
          {"target": {"ref": 10}, "method": "Flag"},
          {"target": {"ref": 10}, "method": "Add", "argument": 7},
          {"target": {"ref": 3}, "method": "SetActive"}]}}]})");
    auto& receiver = On<Receiver>("Panel");
    auto& toggle = On<Toggle>("Ads");
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&heard](bool value) { heard.push_back(value); });
    // Details is inactive from the start, so Find would miss it; the runtime's own list of objects
    // includes it.
    Engine::Ref<Engine::GameObject> details;
    for (const auto& object : runtime().objects()) {
        if (object->name() == "Details") {
            details = object.get();
        }
    }
    ASSERT_TRUE(details);

    // The scene already set the toggle to off, so this assigns the value it has.
    toggle.SetIsOn(false);
    EXPECT_TRUE(receiver.calls.empty()) << "no change, no event";

    EXPECT_TRUE(toggle.Click());
    EXPECT_TRUE(toggle.isOn());
    // Flag has no argument in the file and receives the new value, while Add keeps its fixed 7
    // whatever the toggle says.
    EXPECT_EQ(receiver.calls, (Calls{"Flag on", "Add 7"}));
    EXPECT_TRUE(details->activeSelf()) << "SetActive took the toggle's value";

    // Changes the state silently: the record stays at two entries.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(receiver.calls.size(), 2u);

    // Code sets a toggle that the player cannot use.
    toggle.SetInteractable(false);
    // Raises an event only because the silent call above really left the toggle off; otherwise on
    // to on would be no change. Being unusable stops taps, not calls from code.
    toggle.SetIsOn(true);
    EXPECT_FALSE(toggle.Click());
    toggle.SetIsOn(false);
    // Three announced changes, on by tap, on by code and off by code, give two entries each. The
    // silent change and the refused tap add none.
    EXPECT_EQ(receiver.calls, (Calls{"Flag on", "Add 7", "Flag on", "Add 7", "Flag off", "Add 7"}));
    EXPECT_FALSE(details->activeSelf());
    // The listener hears the same three changes, in the same order.
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
}

TEST_F(WidgetTest, CallsWithoutAnArgumentPassTheEventsValue) {
    // The calls mix matching types, a number that can be converted, fixed arguments that replace
    // the event's value, and a text sent to an int parameter.
    Load(R"(
      {"name": "Panel", "components": [{"type": "Receiver", "id": 10}]},
      {"name": "Source", "components": [{"type": "Emitter", "fields": {
        "onCount": [{"target": {"ref": 10}, "method": "Add"},
                    {"target": {"ref": 10}, "method": "Scale"},
                    {"target": {"ref": 10}, "method": "Add", "argument": 1}],
        "onLevel": [{"target": {"ref": 10}, "method": "Scale"}],
        "onName": [{"target": {"ref": 10}, "method": "Say"},
                   {"target": {"ref": 10}, "method": "Say", "argument": "fixed"},
                   {"target": {"ref": 10}, "method": "Add"}]}}]})");
    auto& receiver = On<Receiver>("Panel");
    auto& emitter = On<Emitter>("Source");

    emitter.onCount.Invoke(5);
    emitter.onLevel.Invoke(0.25f);
    emitter.onName.Invoke("Ada");
    // Seven calls give six entries. The 5 reaches Scale as 5.000000, the fixed 1 and "fixed" win
    // over 5 and "Ada", and the last Add is refused because "Ada" is no int.
    EXPECT_EQ(receiver.calls, (Calls{"Add 5", "Scale 5.000000", "Add 1", "Scale 0.250000",
                                     "Say Ada", "Say fixed"}));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "does not fit 'Add' on 'Panel' (Receiver)"))
        << "a text does not go into an int";
}

TEST_F(WidgetTest, FailingCallsAreLoggedAndTheOthersStillRun) {
    // Five calls go wrong, each in its own way: unknown method, argument of the wrong type,
    // exception, destroyed target, and unknown method on an object instead of a component. The
    // valid call stands last, so it runs only if none of the others stops the event.
    Load(R"(
      {"name": "Panel", "id": 1, "components": [{"type": "Receiver", "id": 10}]},
      {"name": "Gone", "components": [{"type": "Receiver", "id": 11}]},
      {"name": "Accept", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": {"ref": 10}, "method": "Nope"},
        {"target": {"ref": 10}, "method": "Add", "argument": "three"},
        {"target": {"ref": 10}, "method": "Fail"},
        {"target": {"ref": 11}, "method": "Add", "argument": 9},
        {"target": {"ref": 1}, "method": "Missing"},
        {"target": {"ref": 10}, "method": "Add", "argument": 2}
      ]}}]})");
    auto& receiver = On<Receiver>("Panel");
    auto& button = On<Button>("Accept");
    bool heard = false;
    // Shows that listeners still get their turn after stored calls have failed.
    button.onClick.AddListener([&heard] { heard = true; });
    // Gone has to exist while the scene loads, because a reference to an unknown id is a load
    // error. It is destroyed only afterwards, which leaves the fourth call without its target.
    runtime().DestroyImmediate(Engine::GameObject::Find("Gone"));

    // The result says that the button accepted the tap, not that its calls succeeded.
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(receiver.calls, (Calls{"Add 2"}));
    EXPECT_TRUE(heard);
    EXPECT_TRUE(
        log().Contains(Engine::LogType::Error, "missing method 'Nope' on 'Panel' (Receiver)"))
        << "the error names the method and its target";
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "does not fit 'Add' on 'Panel'"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "missing method 'Missing' on 'Panel'"));
    // A thrown exception is logged under its own type, so it does not count among the errors
    // below.
    EXPECT_TRUE(log().Contains(Engine::LogType::Exception, "receiver failed"));
    // The three errors come from "Nope", the text "three" and "Missing".
    EXPECT_EQ(log().Count(Engine::LogType::Error), 3u) << "a call to a destroyed target is skipped";
}

TEST_F(WidgetTest, TemplateBindingsPointAtTheCopy) {
    assets.Write("Resources/Tally.json", R"({"type": "Tally"})");
    // Ids 2 and 11 belong to the template, so each copy needs these references turned to its own
    // Body and Receiver. The asset target is different: it stays the same object for every copy.
    assets.Write("templates/Dialog.json", R"({"objects": [{"name": "Dialog", "components": [
        {"type": "Button", "fields": {"onClick": [
          {"target": {"ref": 11}, "method": "Add", "argument": 1},
          {"target": {"ref": 11}, "method": "Aim", "argument": {"ref": 2}},
          {"target": {"ref": 2}, "method": "SetActive", "argument": false},
          {"target": {"asset": "Tally"}, "method": "Add", "argument": 5}]}}],
      "children": [{"name": "Body", "id": 2, "components": [{"type": "Receiver", "id": 11}]}]}]})");
    Load("");
    auto* original = Engine::Resources::LoadTemplate("Dialog");
    // The message adds the last log line, if there is one, to show why loading failed.
    ASSERT_NE(original, nullptr) << (log().lines().empty() ? "" : log().lines().back().text);
    auto* originalButton = original->GetComponent<Button>();
    // The refused click must not run the stored calls either; otherwise the asset's total would
    // not be 5 at the end.
    EXPECT_FALSE(originalButton->Click()) << "a template is not alive";
    // Would fail the test when the copy is clicked if Instantiate carried listeners over. FAIL
    // returns from the function it is used in, which is allowed here because the lambda returns
    // nothing.
    originalButton->onClick.AddListener([] { FAIL() << "listeners are not copied"; });

    // Two copies are made and only the first is clicked, so a binding that led to the wrong copy
    // or back to the template would show.
    auto* first = Engine::Instantiate(*original);
    auto* second = Engine::Instantiate(*original);
    auto* firstBody = first->transform()->children().at(0)->gameObject();
    auto* secondBody = second->transform()->children().at(0)->gameObject();
    auto* button = first->GetComponent<Button>();
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    // Compares addresses, because the bodies of all copies have the same name.
    EXPECT_EQ(button->onClick.persistentCalls()[0].target.get(),
              firstBody->GetComponent<Receiver>());

    EXPECT_TRUE(button->Click());
    EXPECT_EQ(firstBody->GetComponent<Receiver>()->calls, (Calls{"Add 1", "Aim Body"}));
    // The third call hid the body of the clicked copy; the second copy and the template keep
    // theirs active.
    EXPECT_FALSE(firstBody->activeSelf());
    EXPECT_TRUE(secondBody->activeSelf());
    EXPECT_TRUE(secondBody->GetComponent<Receiver>()->calls.empty());
    EXPECT_TRUE(original->transform()->children().at(0)->gameObject()->activeSelf());
    // Loading by name gives the object that the button called: 0 + 5 from the one accepted click.
    EXPECT_EQ(Engine::Resources::Load<Tally>("Tally")->total, 5) << "the shared asset stays";
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
}

TEST_F(WidgetTest, BadBindingsAndColoursNameTheFileAndThePlace) {
    struct Case {
        const char* component;
        const char* fields;
        const char* path;  // under /objects/1/components/0/fields
        // Only a part of the message; it is searched for, not compared in full.
        const char* problem;
    };
    // The path leads to the exact spot, even for a member that is absent: a call without a method
    // is reported at /onClick/0/method. 4294967296 is 2 to the power of 32, one more than 32 bits
    // can hold, so it is out of range and not cut down to 0.
    const std::vector<Case> cases = {
        {"Button", R"({"onClick": {}})", "/onClick", "expected an array of persistent calls"},
        {"Button", R"({"onClick": [3]})", "/onClick/0", "expected a persistent call"},
        {"Button", R"({"onClick": [{"target": {"ref": 10}}]})", "/onClick/0/method",
         "needs a method name"},
        {"Button", R"({"onClick": [{"method": "Ping"}]})", "/onClick/0/target", "needs a target"},
        {"Button", R"({"onClick": [{"target": {"ref": 10}, "method": ""}]})", "/onClick/0/method",
         "expected a method name"},
        {"Button", R"({"onClick": [{"target": {"ref": 10}, "method": 4}]})", "/onClick/0/method",
         "expected a method name"},
        {"Button", R"({"onClick": [{"target": {"ref": 99}, "method": "Ping"}]})",
         "/onClick/0/target/ref", "no object or component with id 99"},
        {"Button", R"({"onClick": [{"target": 10, "method": "Ping"}]})", "/onClick/0/target",
         "expected null or a reference"},
        {"Button", R"({"onClick": [{"target": {"ref": 10}, "method": "Add", "argument": [1]}]})",
         "/onClick/0/argument", "expected an integer, a number"},
        {"Button",
         R"({"onClick": [{"target": {"ref": 10}, "method": "Add", "argument": 4294967296}]})",
         "/onClick/0/argument", "integer out of range"},
        {"Button",
         R"({"onClick": [{"target": {"ref": 10}, "method": "Aim", "argument": {"ref": 98}}]})",
         "/onClick/0/argument/ref", "no object or component with id 98"},
        {"Button", R"({"onClick": [{"target": {"ref": 10}, "method": "Ping", "args": 1}]})",
         "/onClick/0/args", "unknown member of a persistent call"},
        {"Toggle", R"({"onValueChanged": [{"target": {"ref": 10}}]})", "/onValueChanged/0/method",
         "needs a method name"},
        {"Image", R"({"color": [1, 0]})", "/color", "expected a colour"},
        {"Image", R"({"color": "red"})", "/color", "expected a colour"},
        {"Text", R"({"color": [1, "x", 0]})", "/color/1", "expected a number"},
        {"Text", R"({"alignment": "Middle"})", "/alignment", "unknown enumeration value"},
    };
    for (const auto& c : cases) {
        // Widget is the second object and has a single component, which gives the fixed start
        // /objects/1/components/0 of each path. Panel comes first and is valid, so that references
        // to id 10 can be resolved.
        const std::string text =
            std::string(R"({"objects": [{"name": "Panel", "components": [{"type": "Receiver",)"
                        R"( "id": 10}]}, {"name": "Widget", "components": [{"type": ")") +
            c.component + R"(", "fields": )" + c.fields + "}]}]}";
        assets.Write("scenes/Boot.json", text);
        try {
            runtime().scenes().LoadNow("Boot", Engine::LoadSceneMode::Single);
            // Records a failure without leaving the test, so the remaining cases still run. An
            // exception of another type is not caught here and ends the test.
            ADD_FAILURE() << "no error for " << c.fields;
        } catch (const Engine::AssetError& error) {
            EXPECT_EQ(error.file(), "scenes/Boot.json") << c.fields;
            EXPECT_EQ(error.path(), std::string("/objects/1/components/0/fields") + c.path)
                << c.fields;
            EXPECT_NE(error.problem().find(c.problem), std::string::npos)
                << c.fields << " gave " << error.what();
        }
        // Panel and its Receiver are correct in each case, so finding none means that a failed
        // load also drops the objects that had no error.
        EXPECT_EQ(Engine::FindObjectOfType<Receiver>(true), nullptr) << "nothing left behind";
    }
}

TEST_F(WidgetTest, ListenersMayChangeTheListAndDestroyTheButtonWhileItsEventRuns) {
    Load(R"({"name": "Close", "components": [{"type": "Button"}]})");
    auto& button = On<Button>("Close");
    Calls heard;
    // Declared ahead of the listeners because the first one needs the id of the second, which is
    // known only once that one has been added. The lambda captures the variable by reference and
    // so sees the value assigned later.
    Engine::ListenerId later = 0;
    Engine::ListenerId added = 0;
    button.onClick.AddListener([&] {
        heard.push_back("first");
        // True means that the id was found and removed; the same call after the click returns
        // false.
        EXPECT_TRUE(button.onClick.RemoveListener(later));
        added = button.onClick.AddListener([&] { heard.push_back("added"); });
    });
    later = button.onClick.AddListener([&] { heard.push_back("removed"); });

    EXPECT_TRUE(button.Click());
    // The event honours a removal while it runs but not an addition: "removed" is skipped although
    // it was in the list when the click began, and "added" is not called yet.
    EXPECT_EQ(heard, (Calls{"first"})) << "removed at once; the new one waits for the next click";
    EXPECT_FALSE(button.onClick.RemoveListener(later));

    // Also drops the listener added during the first click, which would otherwise be heard in the
    // second.
    button.onClick.RemoveAllListeners();
    // A Ref turns empty when its object is destroyed, so it can be tested afterwards, which a
    // plain pointer does not allow.
    Engine::Ref<Engine::GameObject> object(button.gameObject());
    button.onClick.AddListener([&] {
        heard.push_back("closing");
        // Destroys the object that owns the running event. The next listener must still be called,
        // so the event cannot depend on the button staying alive until the end.
        runtime().DestroyImmediate(object.get());
    });
    button.onClick.AddListener([&] { heard.push_back("after"); });
    heard.clear();
    // The button reference must not be used after this click, since its object is gone; the last
    // checks need only the local list and the Ref.
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(heard, (Calls{"closing", "after"}));
    EXPECT_FALSE(object);
}

}  // namespace
