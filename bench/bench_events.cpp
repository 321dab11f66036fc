// One event-bus trigger delivered to 10 listeners of the value's own type, and the same trigger
// needing the general conversion (a text to int listeners). The peer is the engine's Signal
// emitting to 10 connected functions, the floor for a synchronous fan-out.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/Signal.h"
#include "sdk/toolkit/Events/EventDispatcher.h"

namespace {

constexpr int kListeners = 10;

// The dispatcher is reached through static calls, so its listeners would outlast this function:
// Reset clears what an earlier benchmark left and, at the end, what this one added.
void BM_EventDispatcherTrigger10(benchmark::State& state) {
    Vorlin::Tools::EventDispatcher::Reset();
    auto ref = std::make_shared<Vorlin::Tools::ListenerRef>();
    int sum = 0;
    for (int i = 0; i < kListeners; ++i) {
        (void)Vorlin::Tools::EventDispatcher::Listen<int>(ref, "COINSWalletChanged",
                                                          [&sum](int value) { sum += value; });
    }
    int value = 0;
    for (auto _ : state) {
        Vorlin::Tools::EventDispatcher::Trigger("COINSWalletChanged", ++value);
        benchmark::DoNotOptimize(sum);
    }
    // An item is one trigger, not one listener call: 1,000 iterations report 1,000 items although
    // 10,000 calls were made.
    state.SetItemsProcessed(state.iterations());
    // The listeners hold a reference to the local sum, so they must be gone before the function
    // returns.
    Vorlin::Tools::EventDispatcher::Reset();
}
BENCHMARK(BM_EventDispatcherTrigger10);

void BM_EventDispatcherTrigger10Converted(benchmark::State& state) {
    Vorlin::Tools::EventDispatcher::Reset();
    auto ref = std::make_shared<Vorlin::Tools::ListenerRef>();
    int sum = 0;
    for (int i = 0; i < kListeners; ++i) {
        (void)Vorlin::Tools::EventDispatcher::Listen<int>(ref, "UpdateArtefact",
                                                          [&sum](int value) { sum += value; });
    }
    // Built once outside the loop, so the timing covers delivery and conversion to int but not
    // making the string.
    const std::string text = "12";
    for (auto _ : state) {
        Vorlin::Tools::EventDispatcher::Trigger("UpdateArtefact", text);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
    Vorlin::Tools::EventDispatcher::Reset();
}
BENCHMARK(BM_EventDispatcherTrigger10Converted);

// The signal is a local and takes its connections with it, so no Reset is needed. Emit gets no
// event name, only the value.
void BM_SignalEmit10(benchmark::State& state) {
    Engine::Signal<int> signal;
    int sum = 0;
    for (int i = 0; i < kListeners; ++i) {
        signal.Listen([&sum](int value) { sum += value; });
    }
    int value = 0;
    for (auto _ : state) {
        signal.Emit(++value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignalEmit10);

}  // namespace
