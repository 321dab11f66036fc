#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/animation/Animator.h"

namespace {

using Engine::AnimationClip;
using Engine::Animator;
using Engine::AnimatorController;

// Records the clip events it receives, with the frame they arrive in.
class ClipEventProbe final : public Engine::Behaviour {
  public:
    std::vector<std::string> received;
    std::function<void()> onHit;
    void Hit(int value) {
        received.push_back("Hit " + std::to_string(value) + " @" +
                           std::to_string(Engine::Time::frameCount()));
        if (onHit) {
            onHit();
        }
    }
};

class AnimatorTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::TypeRegistry::Global()
            .Add<ClipEventProbe, Engine::Behaviour>("ClipEventProbe")
            .Method("Hit", &ClipEventProbe::Hit);
        // Quarter-second frames keep the clock exact.
        TestHarness::EngineOptions options;
        options.frameStep = 0.25;
        StartRuntime(options);
        object = Engine::GameObject::Create("Digger");
        probe = object->AddComponent<ClipEventProbe>();
        animator = object->AddComponent<Animator>();

        idle = std::make_shared<AnimationClip>("idle", 0.5f, true);
        dig = std::make_shared<AnimationClip>("dig", 1.0f);
        controller = std::make_shared<AnimatorController>("Digger");
        controller->AddLayer({"Base", {{"Idle", idle}, {"Dig", dig, 1.0f, "Idle"}}, ""});
        animator->SetRuntimeAnimatorController(controller);
    }

    [[nodiscard]] std::string State() const {
        return animator->GetCurrentAnimatorStateInfo(0).name;
    }

    Engine::GameObject* object = nullptr;
    ClipEventProbe* probe = nullptr;
    Animator* animator = nullptr;
    std::shared_ptr<AnimationClip> idle;
    std::shared_ptr<AnimationClip> dig;
    std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorTest, PlayTakesEffectInTheAnimationPassAfterTheRoutines) {
    EXPECT_EQ(State(), "Idle");
    animator->Play("Dig", 0, 0.0f);
    EXPECT_EQ(State(), "Idle");  // not before the next pass

    Step();
    const auto state = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("Dig"));
    EXPECT_TRUE(state.IsName("Base.Dig"));
    EXPECT_FALSE(state.IsName("Base.Idle"));
    EXPECT_FLOAT_EQ(state.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(state.length, 1.0f);
    ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 1u);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip, dig);

    // Played through, it moves on to its next state, carrying the time beyond its end.
    animator->Play("Dig", 0, 0.5f);
    Step(3);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, SpeedAndTimeScaleGovernPlayback) {
    animator->Play("Dig", 0, 0.0f);
    Step();
    animator->SetSpeed(2.0f);
    Step();
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    Engine::Time::SetTimeScale(0.0f);
    Step(4);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    Engine::Time::SetTimeScale(1.0f);
    animator->SetSpeed(-3.0f);  // counts as stopped
    Step();
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    // A disabled animator stands still too.
    animator->SetSpeed(1.0f);
    animator->SetEnabled(false);
    Step();
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, ClipEventsFireOnceWhenPlaybackPassesThem) {
    dig->AddEvent({1.0f, "Hit", 3});
    dig->AddEvent({0.0f, "Hit", 1});
    dig->AddEvent({0.5f, "Hit", 2});
    animator->Play("Dig", 0, 0.0f);
    Step(5);  // 1.25 s: through the clip and into Idle
    EXPECT_EQ(probe->received, (std::vector<std::string>{"Hit 1 @1", "Hit 2 @2", "Hit 3 @4"}));
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsEveryLoopAlsoInOneLongStep) {
    idle->AddEvent({0.25f, "Hit", 7});
    Step(4);  // 1 s of a 0.5 s loop
    EXPECT_EQ(probe->received.size(), 2u);
    probe->received.clear();
    animator->Advance(2.0f);  // four loops at once
    EXPECT_EQ(probe->received.size(), 4u);
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 6.0f);
}

TEST_F(AnimatorTest, AHandlerThatReplacesTheControllerEndsThePass) {
    dig->AddEvent({0.0f, "Hit", 1});
    dig->AddEvent({0.1f, "Hit", 2});
    probe->onHit = [this] {
        auto other = std::make_shared<AnimatorController>();
        other->AddLayer({"Other", {{"Rest", std::make_shared<AnimationClip>("rest", 1.0f)}}, ""});
        animator->SetRuntimeAnimatorController(other);
        probe->onHit = nullptr;
    };
    animator->Play("Dig", 0, 0.0f);
    controller.reset();  // the animator holds the only reference to the old controller
    dig.reset();
    Step();
    EXPECT_EQ(probe->received.size(), 1u);
    EXPECT_EQ(State(), "Rest");
    Step();
    EXPECT_EQ(State(), "Rest");
}

TEST_F(AnimatorTest, AHandlerThatAddsALayerEndsThePassAndTheNextOneRestarts) {
    dig->AddEvent({0.0f, "Hit", 1});
    probe->onHit = [this, added = false]() mutable {
        if (!added) {
            added = true;  // the controller's layers move in memory
            controller->AddLayer({"Extra", {{"Rest", idle}}, ""});
        }
    };
    animator->Play("Dig", 0, 0.0f);
    Step();
    EXPECT_EQ(probe->received.size(), 1u);
    EXPECT_EQ(State(), "Dig");
    Step();
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Rest");
}

TEST_F(AnimatorTest, AnimatorsEnabledOrDisabledByAHandlerWaitOrStandStillInThatPass) {
    auto walk = std::make_shared<AnimatorController>("Walker");
    walk->AddLayer({"Base", {{"Walk", std::make_shared<AnimationClip>("walk", 1.0f, true)}}, ""});
    auto* later = Engine::GameObject::Create("Later")->AddComponent<Animator>();
    later->SetRuntimeAnimatorController(walk);
    Animator* added = nullptr;
    idle->AddEvent({0.25f, "Hit", 1});
    probe->onHit = [&] {
        if (added != nullptr) {
            return;
        }
        later->SetEnabled(false);  // after this one in the pass: it does not advance
        added = Engine::GameObject::Create("Added")->AddComponent<Animator>();
        added->SetRuntimeAnimatorController(walk);  // joins: waits for the next pass
    };
    Step();
    ASSERT_EQ(probe->received.size(), 1u);
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(later->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(added->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(added->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(later->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, BadLayersAndStatesAreLoggedAndChangeNothing) {
    animator->Play("Sleep", 0, 0.0f);
    animator->Play("Dig", 4, 0.0f);
    animator->Play("Sleep");
    Step();
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(log().Count(Engine::LogType::Warning), 3u);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(-1).name, "");
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(9).empty());
    EXPECT_FALSE(animator->HasState(3, "Dig"));

    // Play by name finds the layer; with the default time a current state is not restarted.
    animator->Play("Dig");
    Step(2);
    animator->Play("Dig");
    Step();
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);

    animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(animator->layerCount(), 0);
    Step();
    animator->Play("Dig", 0, 0.0f);
}

TEST_F(AnimatorTest, OverrideControllersPlayTheirReplacementClips) {
    auto goldenDig = std::make_shared<AnimationClip>("golden dig", 2.0f);
    auto skin = std::make_shared<Engine::AnimatorOverrideController>(controller);
    std::vector<Engine::ClipOverride> overrides;
    skin->GetOverrides(overrides);
    ASSERT_EQ(overrides.size(), 2u);
    EXPECT_EQ(overrides[0].first, idle);
    EXPECT_EQ(overrides[1].second, nullptr);

    auto stranger = std::make_shared<AnimationClip>("dig");  // same name, another clip
    skin->ApplyOverrides({{stranger, idle}, {dig, goldenDig}});
    EXPECT_EQ(skin->Get("dig"), goldenDig);
    EXPECT_EQ(skin->Get("idle"), nullptr);
    EXPECT_EQ(skin->Get("missing"), nullptr);

    animator->SetRuntimeAnimatorController(skin);
    animator->Play("Dig", 0, 0.0f);
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip, goldenDig);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    EXPECT_EQ(skin->animationClips(),
              (std::vector<std::shared_ptr<AnimationClip>>{idle, goldenDig}));
}

TEST_F(AnimatorTest, ABaseWithFewerStatesSwappedUnderAPlayingOverrideRestartsTheLayer) {
    auto skin = std::make_shared<Engine::AnimatorOverrideController>(controller);
    animator->SetRuntimeAnimatorController(skin);
    animator->Play("Dig", 0, 0.0f);  // the second state
    Step();
    ASSERT_EQ(State(), "Dig");
    auto single = std::make_shared<AnimatorController>("Single");
    single->AddLayer({"Base", {{"Rest", std::make_shared<AnimationClip>("rest", 1.0f)}}, ""});
    skin->SetRuntimeAnimatorController(single);
    Step();
    EXPECT_EQ(State(), "Rest");
}

TEST_F(AnimatorTest, ClipsReplacedWhilePlayingTakeEffectAtOnce) {
    // The animator looks its controller's states up once; every later change of the clips played
    // (an override set, removed, or another controller under the override) must show.
    auto skin = std::make_shared<Engine::AnimatorOverrideController>(controller);
    animator->SetRuntimeAnimatorController(skin);
    animator->Play("Dig", 0, 0.0f);
    Step();
    const auto clipNow = [this] { return animator->GetCurrentAnimatorClipInfo(0)[0].clip; };
    EXPECT_EQ(clipNow(), dig);

    auto goldenDig = std::make_shared<AnimationClip>("golden dig", 2.0f);
    goldenDig->AddEvent({0.75f, "Hit", 7});
    skin->Set("dig", goldenDig);
    EXPECT_EQ(clipNow(), goldenDig);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.125f);
    Step(2);  // 0.75 s into the state: the replacement's event, and no end of the 1 s clip
    EXPECT_EQ(probe->received, (std::vector<std::string>{"Hit 7 @3"}));
    EXPECT_EQ(State(), "Dig");

    skin->ApplyOverrides({{dig, nullptr}});
    EXPECT_EQ(clipNow(), dig);
    Step();  // 1 s: the original clip has played through
    EXPECT_EQ(State(), "Idle");

    auto quick = std::make_shared<AnimationClip>("quick", 0.25f);
    auto other = std::make_shared<AnimatorController>("Other");
    other->AddLayer({"Base", {{"Idle", idle}, {"Dig", quick, 1.0f, "Idle"}}, ""});
    skin->SetRuntimeAnimatorController(other);
    animator->Play("Dig", 0, 0.0f);
    Step();
    EXPECT_EQ(State(), "Idle") << "the other controller's quarter-second clip has played through";
}

// An animator that found no transition to take checks again only once something its conditions
// read has changed: each of these changes, made after the animator has stood in its state for a
// while, must still be seen at the next pass.
TEST_F(AnimatorTest, TransitionsThatHeldNotAreCheckedAgainWhenTheirInputsChange) {
    using Engine::AnimatorCondition;
    using Engine::AnimatorConditionMode;
    using Engine::AnimatorControllerParameter;
    using Type = Engine::AnimatorControllerParameterType;
    using Mode = AnimatorConditionMode;
    const auto stateWith = [this](std::string name, AnimatorCondition condition) {
        Engine::AnimatorState state(std::move(name), idle);
        state.transitions.push_back({"Dig", {std::move(condition)}});
        return state;
    };
    struct Case {
        std::string what;
        AnimatorControllerParameter parameter;
        AnimatorCondition condition;
        std::function<void(Animator&)> change;
    };
    const int id = Animator::StringToHash("P");
    const std::vector<Case> cases = {
        {"a trigger set",
         {"P", Type::Trigger},
         {Mode::If, "P"},
         [](Animator& a) { a.SetTrigger("P"); }},
        {"a trigger set by id",
         {"P", Type::Trigger},
         {Mode::If, "P"},
         [id](Animator& a) { a.SetTrigger(id); }},
        {"a trigger reset",
         {"P", Type::Trigger},
         {Mode::IfNot, "P"},
         [](Animator& a) { a.ResetTrigger("P"); }},
        {"a bool set",
         {"P", Type::Bool},
         {Mode::If, "P"},
         [](Animator& a) { a.SetBool("P", true); }},
        {"a bool set by id",
         {"P", Type::Bool},
         {Mode::IfNot, "P"},
         [id](Animator& a) { a.SetBool(id, false); }},
        {"an integer set",
         {"P", Type::Int},
         {Mode::Equals, "P", 3.0f},
         [](Animator& a) { a.SetInteger("P", 3); }},
        {"an integer set by id",
         {"P", Type::Int},
         {Mode::Greater, "P", 2.0f},
         [id](Animator& a) { a.SetInteger(id, 3); }},
        {"a float set",
         {"P", Type::Float},
         {Mode::Less, "P", -1.0f},
         [](Animator& a) { a.SetFloat("P", -2.0f); }},
        {"a float set by id",
         {"P", Type::Float},
         {Mode::NotEqual, "P", 0.0f},
         [id](Animator& a) { a.SetFloat(id, 0.5f); }},
        {"a parameter the controller gains",
         {"Q", Type::Bool},
         {Mode::If, "P"},
         [this](Animator&) {
             controller->AddParameter({"P", Type::Bool, 0.0f, 0, true});
         }},
    };
    for (const auto& c : cases) {
        controller = std::make_shared<AnimatorController>("Waiter");
        controller->AddParameter(c.parameter);
        // "Rest" leaves for "Wait" at once: the parameter's start value keeps "Wait"'s way out
        // shut (the reset trigger and the false bool start set).
        Engine::AnimatorState rest("Rest", idle);
        rest.transitions.push_back({"Wait", {}});
        controller->AddLayer({"Base", {rest, stateWith("Wait", c.condition), {"Dig", dig}}, ""});
        animator->SetRuntimeAnimatorController(controller);
        if (c.condition.mode == Mode::IfNot) {
            if (c.parameter.type == Type::Trigger) {
                animator->SetTrigger("P");
            } else {
                animator->SetBool("P", true);
            }
        }
        Step(6);
        ASSERT_EQ(State(), "Wait") << c.what;
        c.change(*animator);
        Step();
        EXPECT_EQ(State(), "Dig") << c.what;
    }
}

TEST_F(AnimatorTest, StatesEnteredAndTriggersUsedUpReopenTheirLayersChecks) {
    using Mode = Engine::AnimatorConditionMode;
    using Type = Engine::AnimatorControllerParameterType;
    controller = std::make_shared<AnimatorController>("Two layers");
    controller->AddParameter({"Go", Type::Trigger});
    // The first layer leaves "Walk" once it has played through and Go is set; the second leaves
    // "Held" as soon as Go is not set. Go is set first: the second layer waits, with nothing
    // changed by a call, until the first layer's transition uses Go up.
    Engine::AnimatorState walk("Walk", idle);
    walk.transitions.push_back({"Dig", {{Mode::If, "Go"}}, true, 3.0f});
    Engine::AnimatorState held("Held", idle);
    held.transitions.push_back({"Free", {{Mode::IfNot, "Go"}}});
    // A state entered by Play is checked at the next pass, though no parameter changed.
    Engine::AnimatorState other("Other", idle);
    other.transitions.push_back({"Free", {{Mode::If, "Go"}}});
    controller->AddLayer({"Base", {walk, {"Dig", dig}}, ""});
    controller->AddLayer({"Second", {held, {"Free", idle}, other}, ""});
    animator->SetRuntimeAnimatorController(controller);
    animator->SetTrigger("Go");
    Step(6);  // checked at 1.25 s of a 0.5 s loop at the latest: short of the exit time
    EXPECT_EQ(State(), "Walk");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Held");
    Step();  // checked at 1.5 s
    EXPECT_EQ(State(), "Dig");
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Free");

    animator->SetTrigger("Go");
    animator->Play("Held", 1, 0.0f);
    Step(4);  // Go set: "Held" stays
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Held");
    animator->Play("Other", 1, 0.0f);
    Step(2);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "Free");
}

}  // namespace
