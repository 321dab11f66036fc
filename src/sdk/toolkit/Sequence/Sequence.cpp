/*
 * Stores each step as a factory and plays the list in a coroutine, Execute, which calls each
 * factory in turn and awaits the wait it returns. The Run and RunRepeat forms go through the
 * executor's StartSequence, which calls back into RunOn to start that coroutine. Stopping is
 * cooperative: Stop and StopNow set flags that Execute reads between steps and cycles, and the
 * member RunRepeat clears them before a new run.
 */
#include "sdk/toolkit/Sequence/Sequence.h"

#include <cstddef>

#include "platform/engine/Time.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::DevTools {

using Vorlin::Tools::LogSource;
using Vorlin::Tools::ShellLog;
using Vorlin::Tools::Runtime::MainThreadExecutor;

// Lives in Execute's frame, so its destructor runs however the routine ends. RunOn can start a
// second run over a first: the count goes from 1 to 2, the first run ends holding 1 and leaves
// isRunning_ set, and only the second clears it.
struct Sequence::RunMark {
    explicit RunMark(Sequence& sequence) : sequence_(sequence), run_(++sequence.runCount_) {
        sequence_.isRunning_ = true;
    }
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;
    ~RunMark() {
        if (sequence_.runCount_ == run_) {
            sequence_.isRunning_ = false;
        }
    }

  private:
    Sequence& sequence_;
    unsigned run_;
};

// Shared ownership is required, since RunRepeat and RunOn call shared_from_this.
std::shared_ptr<Sequence> Sequence::Create() {
    return std::make_shared<Sequence>(Key{});
}

Sequence& Sequence::Append(std::function<StepWait()> factory) {
    steps_.push_back(std::make_shared<const std::function<StepWait()>>(std::move(factory)));
    return *this;
}

Sequence& Sequence::AddAction(std::function<void()> function) {
    return Append([function = std::move(function)]() -> StepWait {
        function();
        return std::monostate{};
    });
}

// A std::function must be copyable, so the routine sits behind a shared pointer. Sequences that
// splice in this step share that one routine, and the first to reach it uses it up.
Sequence& Sequence::AddAction(Engine::Routine enumerator) {
    auto held = std::make_shared<Engine::Routine>(std::move(enumerator));
    return Append([held]() -> StepWait { return std::move(*held); });
}

Sequence& Sequence::AddDelay(float time) {
    return Append([time]() -> StepWait { return Engine::WaitForSeconds{time}; });
}

Sequence& Sequence::AddRealTimeDelay(float time) {
    return Append([time]() -> StepWait { return Engine::WaitForSecondsRealtime{time}; });
}

Sequence& Sequence::AddFrameDelay(int frameCount) {
    return Append([frameCount]() -> StepWait {
        if (frameCount <= 0) {
            return NoWait{};
        }
        return Engine::WaitForFrames{frameCount};
    });
}

// The condition is copied into each wait, not moved, so that later cycles can still test it.
Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
    return Append(
        [condition = std::move(condition)]() -> StepWait { return Engine::WaitUntil{condition}; });
}

// Copies only the pointers, so both sequences share the step functions. Appending a two-step
// sequence to itself gives four steps.
Sequence& Sequence::AddSequence(const Sequence& seq) {
    const std::vector<Step> taken = seq.steps_;  // seq may be this very sequence
    steps_.insert(steps_.end(), taken.begin(), taken.end());
    return *this;
}

void Sequence::Clear() {
    steps_.clear();
}

void Sequence::Run(float delay) {
    RunRepeat(1, delay, 0.0f);
}

// Clearing the flags keeps a stop requested earlier, even on an idle sequence, from cutting this
// run short.
void Sequence::RunRepeat(int numberOfRepeat, float initialDelay, float repeateRate) {
    if (isRunning_) {
        ShellLog::LogWarning(IS_RUNNING);
        return;
    }
    _stop = false;
    _stopNow = false;
    MainThreadExecutor::StartSequence(shared_from_this(), numberOfRepeat, initialDelay,
                                      repeateRate);
}

void Sequence::Stop() {
    if (!isRunning_) {
        ShellLog::LogWarning(IS_NOT_RUNNING);
    }
    _stop = true;
}

void Sequence::StopNow() {
    if (!isRunning_) {
        ShellLog::LogWarning(LogSource::Sequence, IS_NOT_RUNNING);
    }
    _stopNow = true;
}

void Sequence::RunOn(MainThreadExecutor& thread, float initialDelay, float repeateRate,
                     int numberOfRepeat) {
    thread.StartCoroutine(Execute(shared_from_this(), initialDelay, repeateRate, numberOfRepeat));
}

void Sequence::Run(std::function<void()> function, float delay) {
    RunRepeat(std::move(function), 1, delay, 0.0f);
}

void Sequence::Run(Engine::Routine enumerator, float delay) {
    auto sequence = Create();
    sequence->AddAction(std::move(enumerator));
    MainThreadExecutor::StartSequence(sequence, 1, delay, 0.0f);
}

void Sequence::RunRepeat(std::function<void()> function, int numberOfRepeat, float initialDelay,
                         float repeateRate) {
    auto sequence = Create();
    sequence->AddAction(std::move(function));
    MainThreadExecutor::StartSequence(sequence, numberOfRepeat, initialDelay, repeateRate);
}

// Uses Append rather than AddAction, so the function is called in each cycle and its new routine
// is awaited.
void Sequence::RunRepeat(std::function<Engine::Routine()> enumerator, int numberOfRepeat,
                         float initialDelay, float repeateRate) {
    if (!enumerator) {
        return;
    }
    auto sequence = Create();
    sequence->Append([enumerator = std::move(enumerator)]() -> StepWait { return enumerator(); });
    MainThreadExecutor::StartSequence(sequence, numberOfRepeat, initialDelay, repeateRate);
}

// Takes the pointer by value so the coroutine frame owns the sequence, which may have no other
// owner after a static Run.
Engine::Routine Sequence::Execute(std::shared_ptr<Sequence> self, float initialDelay,
                                  float repeateRate, int numberOfRepeat) {
    const RunMark mark(*self);
    int remaining = numberOfRepeat;
    if (initialDelay > 0.0f) {
        co_await Engine::WaitForSeconds{initialDelay};
    }
    for (;;) {
        const int cycleFrame = Engine::Time::frameCount();
        // By index, against the current size: a step must not change the list, but if one
        // does, nothing dangles.
        for (std::size_t i = 0; i < self->steps_.size(); ++i) {
            // Also catches a StopNow made during the initial delay, in which case no step runs;
            // after a plain Stop one full cycle still does.
            if (self->_stopNow) {
                break;
            }
            // This copy keeps the function alive while it runs, even if the step clears the list.
            const Step step = self->steps_[i];
            StepWait wait = (*step)();
            // NoWait matches none of these branches, so the next step follows in the same frame.
            if (std::holds_alternative<std::monostate>(wait)) {
                co_await Engine::NextFrame{};
            } else if (auto* frames = std::get_if<Engine::WaitForFrames>(&wait)) {
                co_await *frames;
            } else if (auto* seconds = std::get_if<Engine::WaitForSeconds>(&wait)) {
                co_await *seconds;
            } else if (auto* realtime = std::get_if<Engine::WaitForSecondsRealtime>(&wait)) {
                co_await *realtime;
            } else if (auto* until = std::get_if<Engine::WaitUntil>(&wait)) {
                co_await std::move(*until);
            } else if (auto* routine = std::get_if<Engine::Routine>(&wait)) {
                co_await std::move(*routine);
            }
        }
        if (self->_stop || self->_stopNow) {
            co_return;
        }
        // With 3, remaining drops to 2, 1 and 0, and the third cycle is the last. With 0 it drops
        // to -1 after the first cycle, which ends the run.
        if (numberOfRepeat != -1) {
            --remaining;
            if (remaining < 1) {
                co_return;
            }
        }
        if (repeateRate > 0.0f) {
            co_await Engine::WaitForSeconds{repeateRate};
        } else if (numberOfRepeat == -1 && Engine::Time::frameCount() == cycleFrame) {
            // An endless sequence whose cycle did not wait would spin inside this frame.
            co_await Engine::NextFrame{};
        }
    }
}

}  // namespace Vorlin::Services::DevTools
