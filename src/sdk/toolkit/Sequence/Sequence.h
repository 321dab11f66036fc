#pragma once
// Sequence: a builder of timed work on the main thread. Steps (call an action, wait seconds of
// game or real time, wait frames, wait for a condition, run a routine, splice in another
// sequence's steps) run in order, once, a number of cycles or without end, with an optional
// delay before the first cycle and a pause between cycles. Each run is one routine on the
// main-thread executor, and it starts synchronously: with no initial delay the first step has
// begun before Run returns.
//
//   auto blink = Sequence::Create();
//   blink->AddAction([light] { light->Toggle(); }).AddDelay(0.5f);
//   blink->RunRepeat(-1);          // until blink->Stop() or StopNow()
//   Sequence::Run([] { Close(); }, 2.0f);
//
// A sequence is shared: the caller's handle and the running routine both hold it. A step that
// captures the sequence's own handle keeps it alive for ever; capture a weak or raw pointer.
// Main thread only.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Routine.h"

namespace Vorlin::Tools::Runtime {
class MainThreadExecutor;
}

namespace Vorlin::Services::DevTools {

// A callable for the static forms that is not already one of their std::function types.
template <class F>
concept SequenceCallable =
    std::invocable<F&> && !std::is_same_v<std::decay_t<F>, std::function<void()>> &&
    !std::is_same_v<std::decay_t<F>, std::function<Engine::Routine()>>;

class Sequence : public std::enable_shared_from_this<Sequence> {
    struct Key {
        explicit Key() = default;
    };

  public:
    static constexpr const char* IS_NOT_RUNNING = "Sequence is not Running";
    static constexpr const char* IS_RUNNING = "Sequence is already Running";

    explicit Sequence(Key) {}
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    // A new empty sequence, not running.
    [[nodiscard]] static std::shared_ptr<Sequence> Create();

    // Calls the action, then waits one frame.
    Sequence& AddAction(std::function<void()> function);
    // Runs the routine to its end. The routine is used once: later cycles find it finished.
    Sequence& AddAction(Engine::Routine enumerator);
    // Waits seconds of scaled game time (stands still at time scale 0).
    Sequence& AddDelay(float time);
    // Waits seconds of real time.
    Sequence& AddRealTimeDelay(float time);
    // Waits this many frames; nothing for 0 or less.
    Sequence& AddFrameDelay(int frameCount);
    // Waits until the condition holds, tested once per frame.
    Sequence& WaitUntil(std::function<bool()> condition);
    // Appends the other sequence's steps as they are now.
    Sequence& AddSequence(const Sequence& seq);
    // Removes every step.
    void Clear();

    // One cycle after `delay` seconds of game time.
    void Run(float delay = 0.0f);
    // n cycles for n >= 1, one for 0 and negative counts, without end for -1; `repeateRate`
    // seconds of game time between cycles. On a running sequence only warns.
    void RunRepeat(int numberOfRepeat, float initialDelay = 0.0f, float repeateRate = 0.0f);
    // Ends the run after the current cycle.
    void Stop();
    // Ends the run once the step in progress has finished its wait; the rest is skipped.
    void StopNow();
    [[nodiscard]] bool IsRunning() const { return isRunning_; }

    // Starts the routine on the executor without any check (the executor's StartSequence).
    void RunOn(Vorlin::Tools::Runtime::MainThreadExecutor& thread, float initialDelay = 0.0f,
               float repeateRate = -1.0f, int numberOfRepeat = 1);

    // A one-step sequence that runs one cycle after `delay` seconds of game time.
    static void Run(std::function<void()> function, float delay = 0.0f);
    static void Run(Engine::Routine enumerator, float delay = 0.0f);
    // A one-step sequence started at once with these settings.
    static void RunRepeat(std::function<void()> function, int numberOfRepeat,
                          float initialDelay = 0.0f, float repeateRate = 0.0f);
    // Each cycle runs a fresh routine made by `enumerator`; an empty function starts nothing.
    static void RunRepeat(std::function<Engine::Routine()> enumerator, int numberOfRepeat,
                          float initialDelay = 0.0f, float repeateRate = 0.0f);

    // Lambdas and other callables: one returning a routine makes a fresh routine per cycle.
    template <SequenceCallable F>
    static void Run(F&& function, float delay = 0.0f) {
        RunRepeat(std::forward<F>(function), 1, delay, 0.0f);
    }
    template <SequenceCallable F>
    static void RunRepeat(F&& function, int numberOfRepeat, float initialDelay = 0.0f,
                          float repeateRate = 0.0f) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&>, Engine::Routine>) {
            RunRepeat(std::function<Engine::Routine()>(std::forward<F>(function)), numberOfRepeat,
                      initialDelay, repeateRate);
        } else {
            RunRepeat(std::function<void()>(std::forward<F>(function)), numberOfRepeat,
                      initialDelay, repeateRate);
        }
    }

  private:
    // Moves on without waiting.
    struct NoWait {};
    // What a step hands the routine to wait on: the empty alternative means one frame.
    using StepWait =
        std::variant<std::monostate, NoWait, Engine::WaitForFrames, Engine::WaitForSeconds,
                     Engine::WaitForSecondsRealtime, Engine::WaitUntil, Engine::Routine>;
    // Called anew each cycle, so each cycle gets fresh waits.
    using Step = std::shared_ptr<const std::function<StepWait()>>;

    // Marks a run from its start until its routine ends, by return, stop or exception.
    struct RunMark;

    Sequence& Append(std::function<StepWait()> factory);
    static Engine::Routine Execute(std::shared_ptr<Sequence> self, float initialDelay,
                                   float repeateRate, int numberOfRepeat);

    std::vector<Step> steps_;
    bool _stopNow = false;
    bool _stop = false;
    bool isRunning_ = false;
    // Tells a run's end from that of an earlier run still winding down.
    unsigned runCount_ = 0;
};

}  // namespace Vorlin::Services::DevTools
