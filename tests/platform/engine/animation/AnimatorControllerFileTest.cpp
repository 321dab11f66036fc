/*
 * Reads animator controllers from JSON and runs them frame by frame, checking states, triggers,
 * clip events and error reports. The fixture writes a gate controller and a template that uses it,
 * places a copy in the world and hands its animator to a probe that notes each clip event. Frames
 * last 0.125 s, so tests reach a moment in a clip by counting steps: two make 0.25 s, eight make
 * one second. Malformed documents are given straight to the reader, and one is also loaded through
 * an animator, to show both ways an error comes out.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "harness/Harness.h"
#include "platform/engine/AssetError.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorControllerFile.h"

namespace {

using Engine::Animator;

// A gate that closes on the trigger "Close": its closing clip calls OnClosed half-way, then it
// rests in "Closed". "Alarm" (a bool) sends it from any state to "Alarm"; "Level" (an int)
// above 2 opens it again once "Closed" has played for a while.
constexpr const char* kGate = R"({
  "parameters": [{"name": "Close", "type": "Trigger"}, {"name": "Alarm", "type": "Bool"},
                 {"name": "Level", "type": "Int", "default": 1},
                 {"name": "Wind", "type": "Float", "default": 0.5}],
  "clips": [{"name": "open", "length": 1.0, "loop": true},
            {"name": "closing", "length": 0.5,
             "events": [{"time": 0.25, "function": "OnClosed", "parameter": 7}]},
            {"name": "closed", "length": 1.0, "loop": true,
             "events": [{"time": 0.5, "function": "Creak"}]},
            {"name": "alarm", "length": 1.0, "loop": true}],
  "layers": [{"name": "Base", "defaultState": "Open",
              "anyStateTransitions": [{"to": "Alarm",
                                       "conditions": [{"mode": "If", "parameter": "Alarm"}]}],
              "states": [
                {"name": "Open", "clip": "open",
                 "transitions": [{"to": "Closing",
                                  "conditions": [{"mode": "If", "parameter": "Close"}]}]},
                {"name": "Closing", "clip": "closing", "next": "Closed"},
                {"name": "Closed", "clip": "closed",
                 "transitions": [{"to": "Open", "exitTime": 2.0,
                                  "conditions": [{"mode": "Greater", "parameter": "Level",
                                                  "threshold": 2}]}]},
                {"name": "Alarm", "clip": "alarm",
                 "transitions": [{"to": "Open",
                                  "conditions": [{"mode": "IfNot", "parameter": "Alarm"}]}]}]}]
})";

// Receives the clip event of the gate. It has no method called "Creak", which leaves that event of
// the "closed" clip without a receiver.
class GateProbe final : public Engine::Behaviour {
  public:
    std::vector<std::string> calls;
    // Not a registered field: the fixture fills it in after the copy is made. It must be set
    // before the event can fire, since OnClosed uses it without a check.
    Engine::Ref<Animator> animator;
    // Asks for the state during the call, so the note shows that the event came while "Closing"
    // was still current. With the clip's parameter 7 it reads "OnClosed 7 in Closing".
    void OnClosed(int value) {
        calls.push_back("OnClosed " + std::to_string(value) + " in " +
                        animator->GetCurrentAnimatorStateInfo(0).name);
    }
    void Awake() override { awakeX = transform()->position().x; }
    // Starts at 0, unlike the 4 at which the fixture places the object, so an Awake that ran
    // before the placement would show.
    float awakeX = 0.0f;
};

class AnimatorControllerFileTest : public TestHarness::EngineTest {
  protected:
    // The probe's type is registered before the template that names it is loaded, and both files
    // are written before the runtime starts.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::TypeRegistry::Global()
            .Add<GateProbe, Engine::Behaviour>("GateProbe")
            .Method("OnClosed", &GateProbe::OnClosed);
        assets.Write("Resources/Animators/Gate.json", kGate);
        // The controller is named relative to Resources and without its extension:
        // "Animators/Gate" is the file written just above.
        assets.Write("templates/Gate.json", R"({"objects": [{"name": "Gate",
            "components": [{"type": "GateProbe"},
                           {"type": "Animator", "fields": {"controller": "Animators/Gate"}}]}]})");
        TestHarness::EngineOptions options;
        options.assetsFolder = assets.path();
        // Being one eighth, it adds up without rounding, so two steps land exactly on the event at
        // 0.25 s.
        options.frameStep = 0.125;  // exact in binary
        StartRuntime(options);
        auto* gate = Engine::Resources::LoadTemplate("Gate");
        // A fatal failure during SetUp makes GoogleTest skip the test body, so the tests can use
        // the pointers below unchecked.
        ASSERT_NE(gate, nullptr);
        object = Engine::Instantiate(*gate, glm::vec3(4, 0, 2), glm::quat(1, 0, 0, 0));
        ASSERT_NE(object, nullptr);
        probe = object->GetComponent<GateProbe>();
        animator = object->GetComponent<Animator>();
        probe->animator = animator;
    }

    // Layer 0 is the one layer the gate has.
    [[nodiscard]] std::string State() const {
        return animator->GetCurrentAnimatorStateInfo(0).name;
    }

    TestHarness::TempFolder assets;
    // These three point into the placed copy, which the scene keeps; the fixture does not delete
    // them.
    Engine::GameObject* object = nullptr;
    GateProbe* probe = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorControllerFileTest, PlacedCopyLoadsItsControllerAndCloseEndsInTheClipEvent) {
    EXPECT_FLOAT_EQ(probe->awakeX, 4.0f) << "placed before its behaviours awake";
    EXPECT_EQ(object->transform()->position(), glm::vec3(4, 0, 2));
    ASSERT_NE(animator->controller(), nullptr);
    EXPECT_EQ(animator->GetInteger("Level"), 1) << "the file's default";
    // A parameter can be reached by the hash of its name as well as by the name itself.
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("Wind")), 0.5f);
    // With no trigger set, 0.375 s of playing leaves the gate in its default state.
    Step(3);
    EXPECT_EQ(State(), "Open");

    animator->SetTrigger("Close");
    Step();  // Closing, 0.125 s in
    EXPECT_EQ(State(), "Closing");
    EXPECT_FALSE(animator->IsTriggerSet("Close")) << "the transition used the trigger up";
    EXPECT_TRUE(probe->calls.empty());
    Step();  // 0.25 s: the event fires
    EXPECT_EQ(probe->calls, std::vector<std::string>{"OnClosed 7 in Closing"});
    // Brings the clip to 0.5 s, its full length, and "next" leads on to "Closed" without any
    // condition.
    Step(2);
    EXPECT_EQ(State(), "Closed");
    // The event was passed once, and playing the clip to its end does not call it again.
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(AnimatorControllerFileTest, WhatAnAnimatorIsToldBeforeItWasEverEnabledIsKept) {
    // Switches off the fixture's own gate, leaving the parked one as the gate that runs.
    object->SetActive(false);
    assets.Write("templates/ParkedGate.json", R"({"objects": [{"name": "Gate", "active": false,
        "components": [{"type": "Animator", "fields": {"controller": "Animators/Gate"}}]}]})");
    auto* gate = Engine::Resources::LoadTemplate("ParkedGate");
    ASSERT_NE(gate, nullptr);
    // Placed inactive: its animator has never been enabled when it is told to close.
    Engine::GameObject* parked = Engine::Instantiate(*gate, glm::vec3(0), glm::quat(1, 0, 0, 0));
    auto* parkedAnimator = parked->GetComponent<Animator>();
    parkedAnimator->SetTrigger("Close");
    parkedAnimator->SetInteger("Level", 3);
    // The parameters are already known although the animator was never enabled; unknown names
    // would have been logged as warnings.
    EXPECT_EQ(log().Count(Engine::LogType::Warning), 0u);
    // Enabling must not start the controller over with fresh parameters: the waiting trigger takes
    // the gate to "Closing" in the first step, and Level stays 3 instead of going back to 1.
    parked->SetActive(true);
    Step();
    EXPECT_EQ(parkedAnimator->GetCurrentAnimatorStateInfo(0).name, "Closing");
    EXPECT_EQ(parkedAnimator->GetInteger("Level"), 3);
}

TEST_F(AnimatorControllerFileTest, ATriggerWaitsUntilATransitionUsesIt) {
    animator->SetBool("Alarm", true);
    Step();
    ASSERT_EQ(State(), "Alarm");
    animator->SetTrigger("Close");  // "Alarm" has no transition on it
    // Ten frames do not wear the trigger out: it has no lifetime of its own.
    Step(10);
    EXPECT_EQ(State(), "Alarm");
    EXPECT_TRUE(animator->IsTriggerSet("Close"));

    animator->SetBool("Alarm", false);
    // A step takes one transition here. Leaving "Alarm" uses up this one, so the trigger opens the
    // way to "Closing" in the next.
    Step();  // back to Open; the trigger is still waiting
    EXPECT_EQ(State(), "Open");
    EXPECT_TRUE(animator->IsTriggerSet("Close"));
    Step();
    EXPECT_EQ(State(), "Closing");
    EXPECT_FALSE(animator->IsTriggerSet("Close"));

    // Set and withdrawn with no step in between, so no transition had a chance to use it. Play
    // then goes back to "Open", where a trigger still set would lead to "Closing" at once.
    animator->SetTrigger("Close");
    animator->ResetTrigger("Close");
    animator->Play("Open", 0, 0.0f);
    Step(3);
    EXPECT_EQ(State(), "Open") << "a reset trigger is gone";
}

TEST_F(AnimatorControllerFileTest, AnyStateConditionsAndExitTime) {
    // From any state: Open and Closing both leave for Alarm, and it is not re-entered each pass.
    for (const char* from : {"Open", "Closing"}) {
        // Alarm is still true from the previous round; left so, the any-state transition would
        // take the gate away before the starting state could be checked.
        animator->SetBool("Alarm", false);
        animator->Play(from, 0, 0.0f);
        Step();
        EXPECT_EQ(State(), from);
        animator->SetBool(Animator::StringToHash("Alarm"), true);
        Step();
        EXPECT_EQ(State(), "Alarm") << "from " << from;
        Step(3);
        // The entering step and three more make 0.5 of the one-second clip. A state entered anew
        // in every step would never get beyond 0.125.
        EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f)
            << "the current state is not entered again";
    }
    animator->SetBool("Alarm", false);
    Step();
    EXPECT_EQ(State(), "Open");

    // Closed -> Open needs Level > 2 and two loops of its clip.
    animator->Play("Closed", 0, 0.0f);
    // The condition holds from the beginning, so only the exit time keeps the gate in "Closed".
    animator->SetInteger("Level", 3);
    // Eight steps are one loop, short of the two that the exit time asks for.
    Step(8);  // 1 s
    EXPECT_EQ(State(), "Closed");
    // Makes 17 steps or 2.125 s in all, so the check does not hang on what happens at exactly 2 s.
    Step(9);  // past 2 s
    EXPECT_EQ(State(), "Open");

    // Wrong names and kinds are logged and change nothing.
    animator->SetInteger("Alarm", 4);
    animator->SetTrigger("Missing");
    // The 4 was not turned into true: a setter of the wrong kind leaves the parameter alone.
    EXPECT_FALSE(animator->GetBool("Alarm"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "'Alarm' of animator"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "'Missing' does not exist"));
}

TEST_F(AnimatorControllerFileTest, ScaledOrUnscaledTime) {
    Engine::Time::SetTimeScale(0.0f);
    animator->SetTrigger("Close");
    // Half a second of frames would be enough to pass the event at 0.25 s, but with time standing
    // still the clip stays at its start.
    Step(4);
    EXPECT_EQ(State(), "Closing") << "the transition itself needs no time";
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_TRUE(probe->calls.empty());

    // From now on the animator ignores the time scale, which is still 0. The clip goes on from 0,
    // and two steps bring it to the event.
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    Step(2);
    EXPECT_EQ(probe->calls.size(), 1u);
    // The checks above do not leave the test when they fail, so the normal scale comes back even
    // then.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorControllerFileTest, AnEventWithoutAReceiverIsLoggedOncePerClipAndFunction) {
    // Level keeps its default of 1, so the way out of "Closed" stays shut and the clip can loop
    // undisturbed.
    animator->Play("Closed", 0, 0.0f);
    // The event is passed at 0.5, 1.5, 2.5, 3.5 and 4.5 s, so logging each pass would give five
    // lines.
    Step(8 * 5);  // five loops, each passing "Creak"
    std::size_t reports = 0;
    for (const auto& line : log().lines()) {
        if (line.text.find("'Creak'") != std::string::npos) {
            ++reports;
            // The report must name the clip as well as the function, since the same function may
            // be called from several clips.
            EXPECT_NE(line.text.find("'closed'"), std::string::npos) << line.text;
        }
    }
    EXPECT_EQ(reports, 1u);
}

// A state's clip shows and hides the objects it names below the animated one, as the state is
// entered: at the start in the default state, then on each transition; an object the clip names
// that is not there is logged once and the rest still apply.
TEST_F(AnimatorControllerFileTest, EnteringAStateShowsAndHidesTheObjectsItsClipNames) {
    // Each value of Level picks one state from anywhere: -1 All, 0 First, 1 Second. In "second"
    // the path that does not exist stands between the two that do, so hiding C shows that the list
    // is not given up at the missing one.
    assets.Write("Resources/Animators/Cover.json", R"({
      "parameters": [{"name": "Level", "type": "Int", "default": -1}],
      "clips": [{"name": "all", "objects": [{"path": "A", "active": true},
                                            {"path": "B/C", "active": true}]},
                {"name": "first", "objects": [{"path": "A", "active": false},
                                              {"path": "B/C", "active": true}]},
                {"name": "second", "objects": [{"path": "A", "active": false},
                                               {"path": "Gone", "active": false},
                                               {"path": "B/C", "active": false}]}],
      "layers": [{"name": "Base", "defaultState": "All",
                  "anyStateTransitions": [
                    {"to": "All", "conditions": [{"mode": "Equals", "parameter": "Level", "threshold": -1}]},
                    {"to": "First", "conditions": [{"mode": "Equals", "parameter": "Level", "threshold": 0}]},
                    {"to": "Second", "conditions": [{"mode": "Equals", "parameter": "Level", "threshold": 1}]}],
                  "states": [{"name": "All", "clip": "all"}, {"name": "First", "clip": "first"},
                             {"name": "Second", "clip": "second"}]}]})");
    // A and C start hidden, so seeing both shown is the work of the default state's clip.
    assets.Write("templates/Cover.json", R"({"objects": [{"name": "Cover",
        "components": [{"type": "Animator", "fields": {"controller": "Animators/Cover"}}],
        "children": [{"name": "A", "active": false},
                     {"name": "B", "children": [{"name": "C", "active": false}]}]}]})");
    auto* cover = Engine::Instantiate(*Engine::Resources::LoadTemplate("Cover"));
    ASSERT_NE(cover, nullptr);
    auto* coverAnimator = cover->GetComponent<Animator>();
    // Looked up once and kept, since the pointers stay good while the objects are hidden.
    Engine::GameObject* a = cover->transform()->Find("A")->gameObject();
    Engine::GameObject* c = cover->transform()->Find("B/C")->gameObject();
    // Checked before any step: making the copy already enters the default state.
    EXPECT_TRUE(a->activeSelf() && c->activeSelf()) << "the default state's clip applies at once";
    struct Case {
        int level;
        // Whether A and C are expected to be shown once the step is done.
        bool a, c;
    };
    // Second comes twice with All in between, so its clip is truly entered a second time and meets
    // the missing object again.
    for (const Case& step : {Case{0, false, true}, Case{1, false, false}, Case{-1, true, true},
                             Case{1, false, false}}) {
        SCOPED_TRACE(step.level);
        coverAnimator->SetInteger("Level", step.level);
        Step();
        EXPECT_EQ(a->activeSelf(), step.a);
        EXPECT_EQ(c->activeSelf(), step.c);
    }
    std::size_t reports = 0;
    for (const auto& line : log().lines()) {
        reports += line.text.find("'Gone'") != std::string::npos ? 1 : 0;
    }
    // Two entries met the missing path, yet it is logged once; a line per entry would give 2.
    EXPECT_EQ(reports, 1u) << "entered twice, reported once";
}

// --- bad files ---

struct BadFile {
    // Shown with a failure, to tell which of the cases it belongs to.
    const char* name;
    const char* document;
    // Where the error must point, compared in full: "/clips/0/length" is the length of the first
    // clip.
    const char* path;
    // A part of the message is enough, so the wording around it may change.
    const char* problem;
};

// Needs no runtime and no files: the reader takes a parsed document, and the file name passed with
// it is there to appear in the error.
TEST(AnimatorControllerFile, BadValuesNameTheFileThePathAndTheProblem) {
    // Every document is well-formed JSON, so what fails is its meaning. A syntax error would be
    // thrown by the JSON parser instead, as a type that the catch below does not take. Where a
    // required member is missing, the path stops at the object that lacks it, as in
    // "/clips/0/objects/0".
    const BadFile cases[] = {
        {"missing state",
         R"({"layers": [{"name": "Base", "states": [{"name": "A",
             "transitions": [{"to": "B", "exitTime": 1}]}]}]})",
         "/layers/0/states/0/transitions/0/to", "no state \"B\""},
        {"missing state from any state",
         R"({"layers": [{"name": "Base", "states": [{"name": "A"}],
             "anyStateTransitions": [{"to": "Z", "exitTime": 0}]}]})",
         "/layers/0/anyStateTransitions/0/to", "no state \"Z\""},
        {"unknown parameter",
         R"({"parameters": [{"name": "Go", "type": "Trigger"}],
             "layers": [{"name": "Base", "states": [{"name": "A",
             "transitions": [{"to": "A", "conditions": [{"mode": "If", "parameter": "Stop"}]}]}]}]})",
         "/layers/0/states/0/transitions/0/conditions/0/parameter", "unknown parameter \"Stop\""},
        {"negative length",
         R"({"clips": [{"name": "c", "length": -1}],
             "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c"}]}]})",
         "/clips/0/length", "negative length"},
        {"missing clip",
         R"({"layers": [{"name": "Base", "states": [{"name": "A", "clip": "nope"}]}]})",
         "/layers/0/states/0/clip", "no clip \"nope\""},
        {"mode against type",
         R"({"parameters": [{"name": "Speed", "type": "Float"}],
             "layers": [{"name": "Base", "states": [{"name": "A",
             "transitions": [{"to": "A", "conditions": [{"mode": "If", "parameter": "Speed"}]}]}]}]})",
         "/layers/0/states/0/transitions/0/conditions/0/mode", "does not apply"},
        {"unknown member",
         R"({"layers": [{"name": "Base", "states": [{"name": "A", "loop": true}]}]})",
         "/layers/0/states/0/loop", "unknown member"},
        {"bad next", R"({"layers": [{"name": "Base", "states": [{"name": "A", "next": "Q"}]}]})",
         "/layers/0/states/0/next", "no state \"Q\""},
        {"object without a path",
         R"({"clips": [{"name": "c", "objects": [{"active": false}]}],
             "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c"}]}]})",
         "/clips/0/objects/0", "needs the object's \"path\""},
        {"object shown by a number",
         R"({"clips": [{"name": "c", "objects": [{"path": "P", "active": 1}]}],
             "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c"}]}]})",
         "/clips/0/objects/0/active", "expected a boolean"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        try {
            (void)Engine::ReadAnimatorController(nlohmann::json::parse(bad.document),
                                                 "Resources/Animators/Bad.json");
            // Reached only when nothing was thrown; it records the failure and lets the other
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::AssetError& error) {
            EXPECT_EQ(error.file(), "Resources/Animators/Bad.json");
            EXPECT_EQ(error.path(), bad.path);
            EXPECT_NE(error.problem().find(bad.problem), std::string::npos) << error.what();
        }
    }
}

// The same bad file is loaded in two ways. Asked directly, the store throws; an animator that
// needs the file lets the copy be made anyway and logs the error.
TEST_F(AnimatorControllerFileTest, ABadControllerFileIsReportedWhenTheAnimatorLoadsIt) {
    assets.Write("Resources/Animators/Broken.json",
                 R"({"clips": [{"name": "c", "length": -2}], "layers": []})");
    EXPECT_THROW(
        (void)runtime().Context<Engine::AnimatorControllerStore>().Load("Animators/Broken"),
        Engine::AssetError);
    assets.Write("templates/Broken.json", R"({"objects": [{"name": "Broken",
        "components": [{"type": "Animator", "fields": {"controller": "Animators/Broken"}}]}]})");
    auto* copy = Engine::Instantiate(*Engine::Resources::LoadTemplate("Broken"));
    // Code that uses an animator must therefore expect a null controller when its file could not
    // be read.
    EXPECT_EQ(copy->GetComponent<Animator>()->controller(), nullptr);
    // The log line joins the file, the place in it and the problem, the same three parts the error
    // carries.
    EXPECT_TRUE(
        log().Contains(Engine::LogType::Error,
                       "Resources/Animators/Broken.json: /clips/0/length: negative length"));
}

}  // namespace
