#pragma once
// Routines are the engine's coroutines: a C++20 coroutine started on a behaviour, run at once up
// to its first wait, then resumed in the frame's routine pass when its wait is over.
//
//   Engine::Routine Blink(Light* light) {
//       for (;;) {
//           light->Toggle();
//           co_await Engine::WaitForSeconds{0.5f};
//       }
//   }
//   behaviour->StartCoroutine(Blink(light));
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"

namespace Engine {

class Behaviour;
class RoutineScheduler;

// Resume at the next frame.
struct NextFrame {};
// Resume after this many frames (at least one).
struct WaitForFrames {
    int frames = 1;
};
// Resume after this many seconds of scaled game time; stands still at time scale 0.
struct WaitForSeconds {
    float seconds = 0.0f;
};
// Resume after this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
// Resume once the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
};
// Resume once the condition no longer holds.
struct WaitWhile {
    std::function<bool()> condition;
};

struct RoutineStatus {
    bool done = false;
};

// A started routine; stops it or waits for it.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineStatus> status) : status_(std::move(status)) {}
    [[nodiscard]] bool IsRunning() const { return status_ && !status_->done; }
    [[nodiscard]] const std::shared_ptr<RoutineStatus>& status() const { return status_; }

  private:
    std::shared_ptr<RoutineStatus> status_;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the routine waits for; an empty condition means "run on".
    struct Suspension {
        std::function<bool()> ready;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct NestedAwaiter {
        Routine* child;
        Coroutine started;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::function<bool()> wait;
        std::exception_ptr error;
        RoutineScheduler* scheduler = nullptr;
        Ref<Behaviour> owner;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        Suspension await_transform(NextFrame);
        Suspension await_transform(WaitForFrames wait);
        Suspension await_transform(WaitForSeconds wait);
        Suspension await_transform(WaitForSecondsRealtime wait);
        Suspension await_transform(WaitUntil wait);
        Suspension await_transform(WaitWhile wait);
        Suspension await_transform(const Coroutine& coroutine);
        Suspension await_transform(std::shared_ptr<AsyncOperation> operation);
        NestedAwaiter await_transform(Routine&& child) { return NestedAwaiter{&child, {}}; }
        NestedAwaiter await_transform(Routine& child) { return NestedAwaiter{&child, {}}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame to the scheduler.
    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Runs the routines of one runtime.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    Coroutine Start(Behaviour* owner, Routine routine);
    void Stop(const Coroutine& coroutine);
    void StopAll(const Behaviour* owner);
    // Resumes every routine whose wait is over; each at most once per pass.
    void ResumePass();
    [[nodiscard]] std::size_t RunningCount() const;

  private:
    struct Entry {
        Routine::Handle handle;
        const Behaviour* ownerKey;
        std::shared_ptr<RoutineStatus> status;
        bool stopped = false;
        bool running = false;
    };
    void Run(Entry& entry);
    void Finish(Entry& entry);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    int passDepth_ = 0;
};

}  // namespace Engine
