// Frame cost per behaviour: 10,000 behaviours with an empty Update, stepped on a manual clock.
// The peer is a plain loop of virtual calls over the same objects, the floor any engine pays.
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/PlatformTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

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

}  // namespace
