// Frame cost per behaviour: 10,000 behaviours with an empty Update, stepped on a manual clock.
// The peer is a plain loop of virtual calls over the same objects, the floor any engine pays.
//
// Frame cost of 500 animated objects, each with an animator playing a looping clip, advanced by
// the runtime's animation system. Its peers drive the same 500 animators with one phase hook
// each: through today's hook lists, and through hook lists copied in each hooked phase, the way
// every per-component hook was once run.
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/PlatformTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"

namespace {

class Empty : public Engine::Behaviour {
  public:
    void Update() override {}
};

constexpr int kBehaviours = 10000;

std::filesystem::path BenchDataFolder() {
    return std::filesystem::temp_directory_path() / ("dunmere-bench-" + std::to_string(getpid()));
}

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    Engine::RegisterEngineTypes();
    Engine::Debug::SetStandardErrorEnabled(false);
    {
        Engine::RuntimeOptions options;
        options.dataFolder = BenchDataFolder();
        options.clock = std::make_unique<Engine::ManualClock>(1.0 / 60.0);
        Engine::Runtime runtime(std::move(options));
        for (int i = 0; i < kBehaviours; ++i) {
            Engine::GameObject::Create("b")->AddComponent<Empty>();
        }
        runtime.Step();  // Start them all
        for (auto _ : state) {
            runtime.Step();
        }
        // Seconds per behaviour per frame (shown with an SI prefix: "n" is nanoseconds).
        state.counters["per_behaviour"] =
            benchmark::Counter(kBehaviours, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(BenchDataFolder());
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Unit(benchmark::kMicrosecond);

void BM_PeerVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Engine::Behaviour>> owned;
    std::vector<Engine::Behaviour*> list;
    for (int i = 0; i < kBehaviours; ++i) {
        owned.push_back(std::make_unique<Empty>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (auto* behaviour : list) {
            behaviour->Update();
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_behaviour"] = benchmark::Counter(
        kBehaviours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeerVirtualCalls)->Unit(benchmark::kMicrosecond);

constexpr int kAnimated = 500;

// How the 500 animators advance.
enum class Drive { System, OneHookEach, OneHookEachCopied };

void RunAnimated(benchmark::State& state, Drive drive) {
    Engine::Debug::SetStandardErrorEnabled(false);
    {
        Engine::RuntimeOptions options;
        options.dataFolder = BenchDataFolder();
        options.clock = std::make_unique<Engine::ManualClock>(1.0 / 60.0);
        Engine::Runtime runtime(std::move(options));
        auto clip = std::make_shared<Engine::AnimationClip>("walk", 1.0f, true);
        auto controller = std::make_shared<Engine::AnimatorController>("Worker");
        controller->AddLayer({"Base", {{"Walk", clip}}, ""});
        std::vector<Engine::Animator*> animators;
        for (int i = 0; i < kAnimated; ++i) {
            auto* animator = Engine::GameObject::Create("worker")->AddComponent<Engine::Animator>();
            animator->SetRuntimeAnimatorController(controller);
            animators.push_back(animator);
        }
        std::vector<Engine::Connection> hooks;
        // The hook list as it was: every hook of every phase, copied whenever a phase ran.
        using OldHooks =
            std::vector<std::pair<Engine::FramePhase, std::shared_ptr<std::function<void()>>>>;
        OldHooks oldHooks;
        if (drive != Drive::System) {
            for (auto* animator : animators) {
                animator->SetEnabled(false);  // out of the system; the hook drives it
                auto advance = [animator] {
                    animator->Advance(static_cast<float>(Engine::Time::deltaTime()));
                };
                if (drive == Drive::OneHookEach) {
                    hooks.push_back(runtime.AddPhaseHook(Engine::FramePhase::Animation, advance));
                } else {
                    oldHooks.emplace_back(Engine::FramePhase::Animation,
                                          std::make_shared<std::function<void()>>(advance));
                }
            }
        }
        if (drive == Drive::OneHookEachCopied) {
            for (auto phase : {Engine::FramePhase::Input, Engine::FramePhase::Animation,
                               Engine::FramePhase::Draw}) {
                hooks.push_back(runtime.AddPhaseHook(phase, [&oldHooks, phase] {
                    const auto snapshot = oldHooks;
                    for (const auto& [hookPhase, hook] : snapshot) {
                        if (hookPhase == phase) {
                            (*hook)();
                        }
                    }
                }));
            }
        }
        runtime.Step();
        for (auto _ : state) {
            runtime.Step();
        }
        if (animators.front()->GetCurrentAnimatorStateInfo(0).normalizedTime <= 0.0f) {
            state.SkipWithError("the animators did not advance");
        }
        hooks.clear();
    }
    std::filesystem::remove_all(BenchDataFolder());
}

void BM_FrameWith500Animators(benchmark::State& state) {
    RunAnimated(state, Drive::System);
}
BENCHMARK(BM_FrameWith500Animators)->Unit(benchmark::kMicrosecond);

void BM_PeerOneHookPerAnimator(benchmark::State& state) {
    RunAnimated(state, Drive::OneHookEach);
}
BENCHMARK(BM_PeerOneHookPerAnimator)->Unit(benchmark::kMicrosecond);

void BM_PeerOneHookPerAnimatorCopiedEachPhase(benchmark::State& state) {
    RunAnimated(state, Drive::OneHookEachCopied);
}
BENCHMARK(BM_PeerOneHookPerAnimatorCopiedEachPhase)->Unit(benchmark::kMicrosecond);

}  // namespace
