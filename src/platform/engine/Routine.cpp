/*
 * Keeps started coroutines and decides, once per pass, which of them go on. A co_await goes
 * through await_transform, which turns most awaited values into a condition that await_suspend
 * stores in the promise; ResumePass calls it and resumes the routine through Run once it holds.
 * While a routine runs, stopped entries are only flagged, and Sweep erases them when passDepth_ is
 * back at zero. The status is shared with the Coroutine handles, so done can still be read after
 * the frame is gone.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Engine {

void Routine::Suspension::await_suspend(Handle handle) noexcept {
    handle.promise().wait = std::move(ready);
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    auto& promise = parent.promise();
    if (promise.scheduler == nullptr) {
        throw std::logic_error("a routine can only wait for another routine once started");
    }
    // The child runs to its first wait inside this call, under the parent's owner, so StopAll for
    // that owner takes both. This may grow entries_ while the parent runs; the parent's Entry
    // stays put because the vector holds pointers.
    started = promise.scheduler->Start(promise.owner.get(), std::move(*child));
    if (!started.IsRunning()) {
        return false;  // the child finished at once: carry on without a frame's pause
    }
    auto status = started.status();
    // The status is held by value, so it outlives the child's frame. Sweep sets done for a stopped
    // child too, so the parent then goes on.
    promise.wait = [status] { return status->done; };
    return true;
}

Routine::Suspension Routine::promise_type::await_transform(NextFrame) {
    const int frame = Time::frameCount();
    return {[frame] { return Time::frameCount() > frame; }};
}

Routine::Suspension Routine::promise_type::await_transform(WaitForFrames wait) {
    // At frame 100, a wait of 3 ends at frame 103; 0 or a negative count ends at 101.
    const int until = Time::frameCount() + std::max(1, wait.frames);
    return {[until] { return Time::frameCount() >= until; }};
}

Routine::Suspension Routine::promise_type::await_transform(WaitForSeconds wait) {
    const double until = Time::timeAsDouble() + static_cast<double>(wait.seconds);
    const int frame = Time::frameCount();
    // The frame test makes even a wait of 0 seconds last until a later frame. From time 10.0, a
    // wait of 0.5 ends in the first pass where the time is at least 10.5.
    return {[until, frame] { return Time::frameCount() > frame && Time::timeAsDouble() >= until; }};
}

Routine::Suspension Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    const double until = Time::realtimeSinceStartupAsDouble() + static_cast<double>(wait.seconds);
    const int frame = Time::frameCount();
    return {[until, frame] {
        return Time::frameCount() > frame && Time::realtimeSinceStartupAsDouble() >= until;
    }};
}

Routine::Suspension Routine::promise_type::await_transform(WaitUntil wait) {
    // An empty function counts as met, since calling it would throw.
    return {[condition = std::move(wait.condition)] { return !condition || condition(); }};
}

Routine::Suspension Routine::promise_type::await_transform(WaitWhile wait) {
    return {[condition = std::move(wait.condition)] { return !condition || !condition(); }};
}

Routine::Suspension Routine::promise_type::await_transform(const Coroutine& coroutine) {
    auto status = coroutine.status();
    return {[status] { return !status || status->done; }};
}

Routine::Suspension Routine::promise_type::await_transform(
    std::shared_ptr<AsyncOperation> operation) {
    return {[operation = std::move(operation)] { return !operation || operation->isDone(); }};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_) {
        if (entry->handle) {
            entry->handle.destroy();
        }
    }
}

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    // From here the scheduler owns the frame and must destroy it; the Routine is left empty.
    auto handle = routine.Release();
    if (!handle) {
        return {};
    }
    auto status = std::make_shared<RoutineStatus>();
    handle.promise().scheduler = this;
    handle.promise().owner = owner;
    entries_.push_back(std::make_unique<Entry>(Entry{handle, owner, status}));
    Entry& entry = *entries_.back();
    // A routine without a wait finishes here. Its entry then stays with an empty handle until the
    // next Sweep.
    Run(entry);
    return Coroutine(status);
}

void RoutineScheduler::Stop(const Coroutine& coroutine) {
    for (auto& entry : entries_) {
        if (entry->status == coroutine.status()) {
            entry->stopped = true;
        }
    }
    Sweep();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& entry : entries_) {
        if (entry->ownerKey == owner) {
            entry->stopped = true;
        }
    }
    Sweep();
}

void RoutineScheduler::Run(Entry& entry) {
    entry.running = true;
    // The old condition goes before resuming; the routine's next wait stores a new one.
    entry.handle.promise().wait = nullptr;
    ++passDepth_;
    entry.handle.resume();
    --passDepth_;
    entry.running = false;
    if (entry.handle.done()) {
        Finish(entry);
    }
}

void RoutineScheduler::Finish(Entry& entry) {
    if (auto error = entry.handle.promise().error) {
        Debug::LogException(error);
    }
    // The error lives in the promise, so it is read before the frame is destroyed.
    entry.handle.destroy();
    entry.handle = {};
    entry.status->done = true;
}

void RoutineScheduler::ResumePass() {
    ++passDepth_;
    // Routines started during the pass lie beyond this count and are not visited until the next
    // one.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.handle || entry.stopped || entry.running) {
            continue;
        }
        if (!entry.handle.promise().owner) {
            entry.stopped = true;  // its behaviour is gone
            continue;
        }
        const auto& wait = entry.handle.promise().wait;
        bool ready = true;
        if (wait) {
            // A condition that throws ends its own routine; the others in the pass still get their
            // turn.
            try {
                ready = wait();
            } catch (...) {
                Debug::LogException(std::current_exception());
                entry.stopped = true;
                continue;
            }
        }
        if (ready) {
            Run(entry);
        }
    }
    --passDepth_;
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (passDepth_ > 0) {
        return;  // a routine is running; its frame must stay
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) {
        if (!entry->handle) {
            return true;
        }
        if (entry->stopped && !entry->running) {
            entry->handle.destroy();
            entry->status->done = true;
            return true;
        }
        return false;
    });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& e) { return e->handle && !e->stopped; }));
}

}  // namespace Engine
