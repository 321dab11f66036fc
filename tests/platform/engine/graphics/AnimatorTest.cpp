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

}  // namespace
