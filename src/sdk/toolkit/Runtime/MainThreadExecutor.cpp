#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/Runtime/ArgumentNullException.h"
#include "sdk/toolkit/Runtime/GameTimer.h"
#include "sdk/toolkit/Sequence/Sequence.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Tools::Runtime {
namespace {

using Action = MainThreadExecutor::Action;
using FocusAction = MainThreadExecutor::FocusAction;

// The lock of one queue. It is held only to push one action or to swap a whole batch out, so a
// contender spins briefly (then yields) instead of sleeping in the kernel: under producers on
// several threads that keeps the hand-off far cheaper than a blocking mutex.
class QueueLock {
  public:
    void lock() noexcept {
        int spins = 0;
        while (locked_.exchange(true, std::memory_order_acquire)) {
            while (locked_.load(std::memory_order_relaxed)) {
                if (++spins < kSpinsBeforeYield) {
                    Pause();
                } else {
                    std::this_thread::yield();
                }
            }
        }
    }
    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

  private:
    static constexpr int kSpinsBeforeYield = 64;
    static void Pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    std::atomic<bool> locked_{false};
};

// Queues and the registration each sit on their own cache lines: producers hammering one queue's
// lock do not slow the reads of the others or of `instance`.
constexpr std::size_t kLine = 64;

// One pass's queue. `idle` is read without the lock, so an idle pass costs one load.
struct alignas(kLine) ActionQueue {
    QueueLock lock;
    std::vector<Action> actions;
    std::atomic<bool> idle{true};
};

// The two focus lists share one idle flag; the focus pass takes the one-shot lock first.
struct alignas(kLine) FocusQueues {
    QueueLock oneShotLock;
    std::vector<FocusAction> oneShot;
    QueueLock everyLock;
    std::vector<FocusAction> every;
    std::atomic<bool> idle{true};
};

struct ExecutorState {
    alignas(kLine) std::atomic<MainThreadExecutor*> instance{nullptr};
    std::atomic<bool> alreadyInstantiate{false};
    // The thread that made or woke an executor; unknown (default id) until then.
    std::atomic<std::thread::id> mainThread{};
    ActionQueue frame;
    ActionQueue late;
    ActionQueue physics;
    FocusQueues focus;
};

// Its reset drops the queued work.
ExecutorState& State() {
    return ProcessState<ExecutorState, &MainThreadExecutor::Reset, ResetStage::Instances>::Get();
}

// Before any executor has existed the caller is taken to be the main thread.
bool OnMainThread() {
    const std::thread::id main = State().mainThread.load();
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

void EnsureExecutor() {
    if (State().instance.load() == nullptr) {
        MainThreadExecutor::initMainThread(true);
    }
}

// Clears a pass's idle flag; called under the lock that guards the flag's writes, so the load
// sees the last write and the (fenced) store is paid only when the flag changes.
void MarkPending(std::atomic<bool>& idle) {
    if (idle.load(std::memory_order_relaxed)) {
        idle.store(false);
    }
}

void Enqueue(ActionQueue& queue, Action action) {
    std::lock_guard held(queue.lock);
    queue.actions.push_back(std::move(action));
    MarkPending(queue.idle);
}

// Adds to one of the two focus lists, under that list's lock.
void EnqueueFocus(QueueLock& lock, std::vector<FocusAction>& list, FocusAction action) {
    std::lock_guard held(lock);
    list.push_back(std::move(action));
    MarkPending(State().focus.idle);
}

void ReportFailure(const std::exception_ptr& error) noexcept {
    try {
        ShellLog::LogError("An action queued on the main thread failed:", error);
    } catch (...) {
        // The log itself failed; nothing is left to report with.
    }
}

template <class F, class... Args>
void InvokeGuarded(F& action, Args... args) noexcept {
    try {
        action(args...);
    } catch (...) {
        ReportFailure(std::current_exception());
    }
}

// Runs what was queued before this pass began. The batch is taken out of the executor's buffer
// while it runs, so a nested pass of the same kind cannot disturb it; the storage goes back
// afterwards and is reused.
void Drain(ActionQueue& queue, std::vector<Action>& buffer) {
    if (queue.idle.load()) {
        return;
    }
    std::vector<Action> batch;
    batch.swap(buffer);
    batch.clear();
    {
        std::lock_guard held(queue.lock);
        batch.swap(queue.actions);
        queue.idle.store(true);
    }
    for (Action& action : batch) {
        InvokeGuarded(action);
    }
    batch.clear();
    if (buffer.capacity() < batch.capacity()) {
        buffer.swap(batch);
    }
}

template <class F>
void RequireAction(const F& action) {
    if (!action) {
        throw ArgumentNullException("action");
    }
}

}  // namespace

void MainThreadExecutor::ExecuteInUpdate(Action action) {
    EnsureExecutor();
    RequireAction(action);
    Enqueue(State().frame, std::move(action));
}

void MainThreadExecutor::ExecuteInLatePass(Action action) {
    EnsureExecutor();
    RequireAction(action);
    Enqueue(State().late, std::move(action));
}

void MainThreadExecutor::ExecuteInPhysicsStep(Action action) {
    EnsureExecutor();
    if (!action) {
        return;
    }
    Enqueue(State().physics, std::move(action));
}

void MainThreadExecutor::ExecuteOnApplicationFocus(FocusAction action) {
    EnsureExecutor();
    RequireAction(action);
    auto& focus = State().focus;
    EnqueueFocus(focus.oneShotLock, focus.oneShot, std::move(action));
}

void MainThreadExecutor::ExecuteOnEachApplicationFocus(FocusAction action) {
    EnsureExecutor();
    RequireAction(action);
    auto& focus = State().focus;
    EnqueueFocus(focus.everyLock, focus.every, std::move(action));
}

void MainThreadExecutor::ExecuteRoutine(Engine::Routine routine) {
    EnsureExecutor();
    if (!routine.Valid()) {
        return;
    }
    // On the main thread a missing executor means no runtime is playing: nothing can run it.
    // Another thread cannot make the executor; the start waits for the next one.
    if (instance() == nullptr && OnMainThread()) {
        return;
    }
    auto held = std::make_shared<Engine::Routine>(std::move(routine));
    Enqueue(State().frame, [held] {
        if (instance() == nullptr) {
            initMainThread(true);
        }
        if (MainThreadExecutor* executor = instance()) {
            executor->StartCoroutine(std::move(*held));
        }
    });
}

void MainThreadExecutor::StartSequence(
    const std::shared_ptr<Services::DevTools::Sequence>& sequence, int numberOfRepeat,
    float initialDelay, float repeateRate) {
    if (!sequence) {
        throw ArgumentNullException("sequence");
    }
    if (instance() == nullptr) {
        initMainThread(false);
    }
    MainThreadExecutor* executor = instance();
    if (executor == nullptr) {
        ShellLog::LogWarning(LogSource::Sequence, "No engine runtime is playing: the sequence",
                             "cannot start");
        return;
    }
    sequence->RunOn(*executor, initialDelay, repeateRate, numberOfRepeat);
}

void MainThreadExecutor::initMainThread(bool visible) {
    auto& state = State();
    // Objects are made on the main thread only; another thread's work waits in the queues.
    if (state.instance.load() != nullptr || !OnMainThread() || !Engine::Application::isPlaying()) {
        return;
    }
    state.mainThread.store(std::this_thread::get_id());
    state.alreadyInstantiate.store(true);
    Engine::GameObject* object = Engine::GameObject::Create(ObjectName);
    Engine::DontDestroyOnLoad(object);
    auto* executor = object->AddComponent<MainThreadExecutor>();
    executor->hidden_ = !visible;
    state.instance.store(executor);
}

MainThreadExecutor* MainThreadExecutor::instance() {
    return State().instance.load();
}

bool MainThreadExecutor::alreadyInstantiate() {
    return State().alreadyInstantiate.load();
}

void MainThreadExecutor::Reset() {
    auto& state = State();
    // Dropped work is destroyed outside the locks.
    std::vector<Action> dropped[3];
    std::vector<FocusAction> droppedFocus[2];
    ActionQueue* queues[3] = {&state.frame, &state.late, &state.physics};
    for (int i = 0; i < 3; ++i) {
        std::lock_guard held(queues[i]->lock);
        dropped[i].swap(queues[i]->actions);
        queues[i]->idle.store(true);
    }
    {
        std::lock_guard oneShot(state.focus.oneShotLock);
        std::lock_guard every(state.focus.everyLock);
        droppedFocus[0].swap(state.focus.oneShot);
        droppedFocus[1].swap(state.focus.every);
        state.focus.idle.store(true);
    }
    state.instance.store(nullptr);
    state.alreadyInstantiate.store(false);
    state.mainThread.store(std::thread::id{});
    GameTimer::Reset();
}

void MainThreadExecutor::Awake() {
    auto& state = State();
    state.mainThread.store(std::this_thread::get_id());
    // A component placed by hand makes the standard executor; it drains the same queues
    // while it lives but is never the registered one.
    if (!state.alreadyInstantiate.load()) {
        initMainThread(true);
    }
}

void MainThreadExecutor::Update() {
    Drain(State().frame, frameBuffer_);
}

void MainThreadExecutor::FixedUpdate() {
    Drain(State().physics, physicsBuffer_);
}

void MainThreadExecutor::LateUpdate() {
    Drain(State().late, lateBuffer_);
}

void MainThreadExecutor::OnApplicationFocus(bool focused) {
    auto& focus = State().focus;
    if (focus.idle.load()) {
        return;
    }
    std::vector<FocusAction> batch;
    batch.swap(focusBuffer_);
    batch.clear();
    {
        std::lock_guard oneShot(focus.oneShotLock);
        std::lock_guard every(focus.everyLock);
        batch.reserve(focus.oneShot.size() + focus.every.size());
        for (FocusAction& action : focus.oneShot) {
            batch.push_back(std::move(action));
        }
        focus.oneShot.clear();
        batch.insert(batch.end(), focus.every.begin(), focus.every.end());
        if (focus.every.empty()) {
            focus.idle.store(true);
        }
    }
    for (FocusAction& action : batch) {
        InvokeGuarded(action, focused);
    }
    batch.clear();
    if (focusBuffer_.capacity() < batch.capacity()) {
        focusBuffer_.swap(batch);
    }
}

void MainThreadExecutor::OnDisable() {
    Unregister();
}

void MainThreadExecutor::OnDestroy() {
    Unregister();
}

void MainThreadExecutor::Unregister() {
    MainThreadExecutor* expected = this;
    State().instance.compare_exchange_strong(expected, nullptr);
}

void RegisterRuntimeTypes() {
    Engine::TypeRegistry::Global().Add<MainThreadExecutor, Engine::Behaviour>("MainThreadExecutor");
}

}  // namespace Vorlin::Tools::Runtime
