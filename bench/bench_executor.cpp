// Handing work to the main thread: 4 producer threads queue small actions for the frame pass,
// then the main thread runs one frame, which drains them. Reported per action (enqueue from the
// other threads plus the drain). The peer is a bare locked vector of std::function with the
// same producers and a swap-and-run drain: the floor of any locked queue.
#include <atomic>
#include <barrier>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchRuntime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "sdk/SdkTypes.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

namespace {

using Vorlin::Tools::Runtime::MainThreadExecutor;

constexpr int kProducers = 4;
constexpr int kPerProducer = 1024;

// Producer threads that each run `work` once per round; the caller waits for the round's end.
class Producers {
  public:
    explicit Producers(std::function<void()> work)
        : work_(std::move(work)), start_(kProducers + 1), end_(kProducers + 1) {
        for (int i = 0; i < kProducers; ++i) {
            threads_.emplace_back([this] {
                for (;;) {
                    start_.arrive_and_wait();
                    if (stop_.load()) {
                        return;
                    }
                    work_();
                    end_.arrive_and_wait();
                }
            });
        }
    }
    Producers(const Producers&) = delete;
    Producers& operator=(const Producers&) = delete;
    ~Producers() {
        stop_.store(true);
        start_.arrive_and_wait();
        for (auto& thread : threads_) {
            thread.join();
        }
    }
    void RunRound() {
        start_.arrive_and_wait();
        end_.arrive_and_wait();
    }

  private:
    std::function<void()> work_;
    std::barrier<> start_;
    std::barrier<> end_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

void PerAction(benchmark::State& state) {
    state.counters["per_action"] = benchmark::Counter(
        kProducers * kPerProducer,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ExecutorEnqueueFromThreadsAndDrain(benchmark::State& state) {
    Vorlin::RegisterSdkTypes();
    Engine::Debug::SetStandardErrorEnabled(false);
    {
        BenchSupport::BenchRuntime bench("executor");
        Engine::Runtime& runtime = bench.runtime();
        MainThreadExecutor::Reset();
        MainThreadExecutor::ExecuteInUpdate([] {});
        runtime.Step();  // the executor exists and has started

        long ran = 0;
        Producers producers([&ran] {
            for (int i = 0; i < kPerProducer; ++i) {
                MainThreadExecutor::ExecuteInUpdate([&ran] { ++ran; });
            }
        });
        for (auto _ : state) {
            producers.RunRound();
            runtime.Step();
        }
        if (ran != static_cast<long>(state.iterations()) * kProducers * kPerProducer) {
            state.SkipWithError("actions were lost");
        }
        PerAction(state);
    }
    MainThreadExecutor::Reset();
}
BENCHMARK(BM_ExecutorEnqueueFromThreadsAndDrain)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PeerLockedVector(benchmark::State& state) {
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
    std::vector<std::function<void()>> batch;
    long ran = 0;
    Producers producers([&] {
        for (int i = 0; i < kPerProducer; ++i) {
            std::lock_guard lock(mutex);
            queue.emplace_back([&ran] { ++ran; });
        }
    });
    for (auto _ : state) {
        producers.RunRound();
        {
            std::lock_guard lock(mutex);
            batch.swap(queue);
        }
        for (auto& action : batch) {
            action();
        }
        batch.clear();
    }
    benchmark::DoNotOptimize(ran);
    PerAction(state);
}
BENCHMARK(BM_PeerLockedVector)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
