#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Runtime.h"
#include "platform/engine/animation/Animator.h"
#include "sdk/toolkit/Extensions/AnimatorControllerExtensions.h"
#include "sdk/toolkit/Extensions/AnimatorUtils.h"
#include "sdk/toolkit/Runtime/ExecutorTest.h"

namespace {

namespace AnimatorUtils = Vorlin::Tools::Extensions::AnimatorUtils;
using Engine::AnimationClip;

class Host final : public Engine::Behaviour {};

// Quarter-second frames; Idle loops over 0.5 s, Dig lasts 1 s and then goes back to Idle.
class AnimatorExtensionsTest : public ToolkitTests::ExecutorTest {
  protected:
    void SetUp() override {
        ExecutorTest::SetUp();
        UseFrameStep(0.25);
        auto* object = Engine::GameObject::Create("Digger");
        host = object->AddComponent<Host>();
        animator = object->AddComponent<Engine::Animator>();
        controller = std::make_shared<Engine::AnimatorController>();
        controller->AddLayer({"Base", {{"Idle", idle, 1.0f}, {"Dig", dig, 1.0f, "Idle"}}, ""});
        animator->SetRuntimeAnimatorController(controller);
    }
    [[nodiscard]] double Now() const { return Engine::Time::timeAsDouble(); }

    std::shared_ptr<AnimationClip> idle = std::make_shared<AnimationClip>("idle", 0.5f, true);
    std::shared_ptr<AnimationClip> dig = std::make_shared<AnimationClip>("dig", 1.0f);
    std::shared_ptr<Engine::AnimatorController> controller;
    Host* host = nullptr;
    Engine::Animator* animator = nullptr;
};

// Starts the wait from its Update, inside a frame, as game code does: the animators then run
// after the routine's first step.
class WaitStarter final : public Engine::Behaviour {
  public:
    Engine::Animator* animator = nullptr;
    std::string state;
    Engine::Coroutine wait;
    void Update() override {
        if (!state.empty()) {
            wait = StartCoroutine(AnimatorUtils::PlayAndWaitAnimationEnd(animator, state));
            state.clear();
        }
    }
};

TEST_F(AnimatorExtensionsTest, PlayAndWaitEndsWhenTheStateHasPlayedThrough) {
    auto* starter = host->gameObject()->AddComponent<WaitStarter>();
    starter->animator = animator;
    starter->state = "Dig";
    int digFrames = 0;
    Step();
    while (starter->wait.IsRunning() && digFrames < 20) {
        digFrames += animator->GetCurrentAnimatorStateInfo(0).IsName("Dig") ? 1 : 0;
        Step();
    }
    // Dig is current after the first three quarter-second passes and gives way to Idle in the
    // fourth, when its 1 s has played; the wait ends when the routine sees that, a frame later.
    EXPECT_EQ(digFrames, 3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // A looping state ends the wait once its normalised time reaches 1.
    starter->state = "Idle";
    Step(2);  // the half-second loop plays through
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_TRUE(starter->wait.IsRunning());
    Step();
    EXPECT_FALSE(starter->wait.IsRunning());

    EXPECT_FALSE(
        host->StartCoroutine(AnimatorUtils::PlayAndWaitAnimationEnd(nullptr, "Dig")).IsRunning());
}

TEST_F(AnimatorExtensionsTest, OnClipFinishedWaitsTheClipLengthFromTheCall) {
    std::vector<double> calls;
    AnimatorControllerExtensions::OnClipFinished(animator, [&] { calls.push_back(Now()); });
    Step(4);
    EXPECT_EQ(calls, (std::vector<double>{0.5}));  // Idle's length

    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<Engine::Animator>();
    AnimatorControllerExtensions::OnClipFinished(bare, [&] { calls.push_back(Now()); });
    AnimatorControllerExtensions::OnClipFinished(animator, 3, [&] { calls.push_back(Now()); });
    Step(8);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(AnimatorControllerExtensions::GetCurrentClipInfo(nullptr, 0).has_value());
}

TEST_F(AnimatorExtensionsTest, OnNextClipFinishedWaitsForTheNextClipToEnd) {
    std::vector<double> calls;
    animator->Play("Dig", 0, 0.0f);
    Step();  // Dig from 0.25 s
    AnimatorControllerExtensions::OnNextClipFinished(animator, [&] { calls.push_back(Now()); });
    Step(8);
    // Dig plays from 0 to 1 s of game time and gives way to Idle; the routine sees Idle in the
    // 1.25 s frame, and Idle's 0.5 s are counted from there.
    EXPECT_EQ(calls, (std::vector<double>{1.75}));

    // Destroyed before the clip changes: nothing.
    animator->Play("Dig", 0, 0.0f);
    Step();
    AnimatorControllerExtensions::OnNextClipFinished(animator, [&] { calls.push_back(Now()); });
    Step();
    Engine::Destroy(animator);
    Step(8);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AnimatorExtensionsTest, OverridesAreReplacedByNameOrAllAtOnce) {
    auto golden = std::make_shared<AnimationClip>("golden", 2.0f);
    auto calm = std::make_shared<AnimationClip>("calm", 1.0f, true);
    auto skin = AnimatorControllerExtensions::GetOverrideController(controller);
    ASSERT_EQ(skin->runtimeAnimatorController(), controller);

    AnimatorControllerExtensions::ReplaceAnimationBy(skin.get(), "dig", golden);
    AnimatorControllerExtensions::ReplaceAnimationBy(skin.get(), "missing", calm);
    EXPECT_EQ(skin->Resolve(dig), golden);
    EXPECT_EQ(skin->Resolve(idle), idle);

    AnimatorControllerExtensions::ReplaceAllAnimationsBy(skin.get(), calm);
    EXPECT_EQ(skin->Resolve(dig), calm);
    EXPECT_EQ(skin->Resolve(idle), calm);

    AnimatorControllerExtensions::ReplaceAllAnimationsBy(
        skin.get(), {{"idle", golden}, {"nothing", idle}, {"dig", nullptr}});
    EXPECT_EQ(skin->Resolve(idle), golden);
    EXPECT_EQ(skin->Resolve(dig), dig);  // null restores the base clip

    AnimatorControllerExtensions::AnimationClipOverrides overrides(skin->overridesCount());
    skin->GetOverrides(overrides.items());
    EXPECT_EQ(overrides.Get("idle"), golden);
    EXPECT_EQ(overrides.Get("other"), nullptr);
    overrides.Set("other", calm);  // no such pair: nothing
    EXPECT_EQ(overrides.items().size(), 2u);

    animator->SetRuntimeAnimatorController(skin);
    EXPECT_EQ(AnimatorControllerExtensions::GetCurrentClipInfo(animator, 0)->clip, golden);
    AnimatorControllerExtensions::ReplaceAnimationBy(nullptr, "dig", golden);
}

}  // namespace
