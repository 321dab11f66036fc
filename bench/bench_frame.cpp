// Frame cost per behaviour: 10,000 behaviours with an empty Update, stepped on a manual clock.
// The peer is a plain loop of virtual calls over the same objects, the floor any engine pays.
//
// Frame cost of 500 animated objects, each with an animator playing a looping clip, advanced by
// the runtime's animation system. Its peers drive the same 500 animators with one phase hook
// each: through today's hook lists, and through hook lists copied in each hooked phase, the way
// every per-component hook was once run.
//
// Frame cost of a played map: 100 workers walking between two points, each with a navigation
// agent and an animator (walking, idle at the ends), among 1,000 behaviours in all, one of which
// casts a ray down onto the map's 100 box-collider tiles each frame (a tap). Its peer is a plain
// loop moving the same 100 points the same way. The budget is 46 us a frame (an hour of play
// at 60 frames a second in under 10 s).
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchRuntime.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/navigation/NavigationAgent.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/UI.h"

namespace {

class Empty : public Engine::Behaviour {
  public:
    void Update() override {}
};

constexpr int kBehaviours = 10000;

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    Engine::RegisterEngineTypes();
    Engine::Debug::SetStandardErrorEnabled(false);
    {
        BenchSupport::BenchRuntime bench("frame");
        Engine::Runtime& runtime = bench.runtime();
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
        BenchSupport::BenchRuntime bench("frame");
        Engine::Runtime& runtime = bench.runtime();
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

constexpr int kWalkers = 100;
constexpr int kMapBehaviours = 1000;
constexpr float kLeg = 20.0f;

// Sends its worker to the other end of its lane on arrival, and tells the animator.
class Walker final : public Engine::Behaviour {
  public:
    Engine::NavigationAgent* agent = nullptr;
    Engine::Animator* animator = nullptr;
    float lane = 0.0f;
    bool out = true;
    void Update() override {
        if (agent->hasPath() && agent->remainingDistance() < 2.0f) {
            out = !out;
            agent->SetDestination({out ? kLeg : 0.0f, 0.0f, lane});
            animator->SetTrigger(kTurn);
        }
        animator->SetFloat(kSpeed, glm::length(agent->velocity()));
    }
    static inline const int kTurn = Engine::Animator::StringToHash("Turn");
    static inline const int kSpeed = Engine::Animator::StringToHash("Speed");
};

constexpr int kTilesPerSide = 10;
constexpr float kTile = 10.0f;

// Taps a different tile of the map each frame: one raycast against every tile's collider.
class Tapper final : public Engine::Behaviour {
  public:
    int frame = 0;
    int hits = 0;
    void Update() override {
        const int column = frame % kTilesPerSide;
        const int row = frame / kTilesPerSide % kTilesPerSide;
        ++frame;
        const Engine::Ray ray({(static_cast<float>(column) + 0.5f) * kTile, 50.0f,
                               (static_cast<float>(row) + 0.5f) * kTile},
                              {0.0f, -1.0f, 0.0f});
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(ray, hit, 100.0f)) {
            ++hits;
        }
    }
};

std::shared_ptr<Engine::AnimatorController> WalkerController() {
    auto walk = std::make_shared<Engine::AnimationClip>("walk", 1.0f, true);
    auto idle = std::make_shared<Engine::AnimationClip>("idle", 0.5f, true);
    auto controller = std::make_shared<Engine::AnimatorController>("Walker");
    controller->AddParameter({"Speed", Engine::AnimatorControllerParameterType::Float});
    controller->AddParameter({"Turn", Engine::AnimatorControllerParameterType::Trigger});
    Engine::AnimatorState walking("Walk", walk);
    walking.transitions.push_back(
        {"Idle", {{Engine::AnimatorConditionMode::Less, "Speed", 0.1f}}, false, 1.0f});
    Engine::AnimatorState resting("Idle", idle);
    resting.transitions.push_back(
        {"Walk", {{Engine::AnimatorConditionMode::Greater, "Speed", 0.1f}}, false, 1.0f});
    controller->AddLayer({"Base",
                          {walking, resting},
                          "Walk",
                          {{"Walk", {{Engine::AnimatorConditionMode::If, "Turn", 0.0f}}}}});
    return controller;
}

void BM_FrameWith100WalkingAgents(benchmark::State& state) {
    Engine::Debug::SetStandardErrorEnabled(false);
    {
        BenchSupport::BenchRuntime bench("frame");
        Engine::Runtime& runtime = bench.runtime();
        const auto controller = WalkerController();
        std::vector<Engine::NavigationAgent*> agents;
        for (int i = 0; i < kWalkers; ++i) {
            auto* object = Engine::GameObject::Create("worker");
            auto* walker = object->AddComponent<Walker>();
            walker->lane = static_cast<float>(i);
            walker->agent = object->AddComponent<Engine::NavigationAgent>();
            walker->animator = object->AddComponent<Engine::Animator>();
            walker->animator->SetRuntimeAnimatorController(controller);
            object->transform()->SetPosition({0.0f, 0.0f, walker->lane});
            walker->agent->SetDestination({kLeg, 0.0f, walker->lane});
            agents.push_back(walker->agent);
        }
        for (int i = 0; i < kTilesPerSide * kTilesPerSide; ++i) {
            auto* tile = Engine::GameObject::Create("tile");
            tile->transform()->SetPosition(
                {(static_cast<float>(i % kTilesPerSide) + 0.5f) * kTile, -0.5f,
                 (static_cast<float>(i / kTilesPerSide) + 0.5f) * kTile});
            tile->AddComponent<Engine::BoxCollider>()->size = {kTile, 1.0f, kTile};
        }
        // With an argument, the screens over the map: an event system and a canvas of that many
        // panels, laid out each frame.
        const auto panels = static_cast<int>(state.range(0));
        if (panels > 0) {
            Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        }
        auto* canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        if (panels > 0) {
            canvas->AddComponent<Engine::UI::Canvas>();
        }
        for (int i = 0; i < panels; ++i) {
            auto* panel = Engine::GameObject::Create("panel");
            panel->transform()->SetParent(canvas->transform(), false);
            panel->AddComponent<Engine::RectTransform>()->SetSizeDelta({100.0f, 40.0f});
            panel->AddComponent<Engine::UI::Image>();
        }
        auto* tapper = Engine::GameObject::Create("tapper")->AddComponent<Tapper>();
        for (int i = kWalkers + 1; i < kMapBehaviours; ++i) {
            Engine::GameObject::Create("b")->AddComponent<Empty>();
        }
        runtime.Step();
        for (auto _ : state) {
            runtime.Step();
        }
        if (agents.front()->transform()->position().x <= 0.0f) {
            state.SkipWithError("the agents did not walk");
        }
        if (tapper->hits != tapper->frame) {
            state.SkipWithError("a tap missed the map");
        }
    }
}
BENCHMARK(BM_FrameWith100WalkingAgents)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

// The same 100 points moving at the same speed along the same lanes, with nothing else.
void BM_PeerPlainLoopMovingPoints(benchmark::State& state) {
    struct Point {
        glm::vec3 position;
        glm::vec3 target;
        float speed = 0.0f;
    };
    std::vector<Point> points;
    for (int i = 0; i < kWalkers; ++i) {
        const auto lane = static_cast<float>(i);
        points.push_back({{0.0f, 0.0f, lane}, {kLeg, 0.0f, lane}, 0.0f});
    }
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (auto& point : points) {
            const glm::vec3 offset = point.target - point.position;
            const float distance = glm::length(offset);
            if (distance < 2.0f) {
                point.target.x = point.target.x > 0.0f ? 0.0f : kLeg;
                continue;
            }
            point.speed = std::min(3.5f, point.speed + 8.0f * dt);
            point.position += offset / distance * std::min(point.speed * dt, distance);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(points.data());
}
BENCHMARK(BM_PeerPlainLoopMovingPoints)->Unit(benchmark::kMicrosecond);

}  // namespace
