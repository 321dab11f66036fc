#pragma once
// MainThreadExecutor: the one place where any thread hands work to the main thread.
//
// The queues are process-wide: actions queued for the frame pass run in the executor's Update,
// those for the physics step in its FixedUpdate, those for the late pass in its LateUpdate, and
// focus actions when the application gains or loses focus. Each queue has its own lock; the
// actions run outside every lock, so an action may queue more work. Work queued while a pass
// runs waits for the next pass of that kind. An action that throws is logged and the rest of
// its batch still runs.
//
//   MainThreadExecutor::ExecuteInUpdate([widget] { widget->Refresh(); });   // from any thread
//
// The executor object ("MainThreadExecuter", kept across scene loads) is created by the first
// queueing call, which must come from the main thread; after that any thread may queue.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace Vorlin::Services::DevTools {
class Sequence;
}

namespace Vorlin::Tools::Runtime {

class MainThreadExecutor final : public Engine::Behaviour {
  public:
    using Action = std::function<void()>;
    using FocusAction = std::function<void(bool)>;

    static constexpr const char* ObjectName = "MainThreadExecuter";

    // Queue for the next frame pass. Throws ArgumentNullException("action") for an empty action.
    static void ExecuteInUpdate(Action action);
    // Queue for the next late pass. Throws ArgumentNullException("action") for an empty action.
    static void ExecuteInLatePass(Action action);
    // Queue for the next physics step; an empty action is ignored.
    static void ExecuteInPhysicsStep(Action action);
    // Called once, at the next focus change, with the focus flag (true on gain).
    static void ExecuteOnApplicationFocus(FocusAction action);
    // Called at every focus change from now on.
    static void ExecuteOnEachApplicationFocus(FocusAction action);
    // Starts the routine on the executor during the next frame pass; nothing when no runtime
    // is playing.
    static void ExecuteRoutine(Engine::Routine routine);
    // Main thread: starts the sequence's routine on a (hidden) executor at once.
    static void StartSequence(const std::shared_ptr<Services::DevTools::Sequence>& sequence,
                              int numberOfRepeat, float initialDelay, float repeateRate);

    // Main thread: creates and registers the executor object when none exists and a runtime
    // is playing. A hidden executor is one made on behalf of a sequence.
    static void initMainThread(bool visible = false);
    // The registered executor, or null.
    [[nodiscard]] static MainThreadExecutor* instance();
    [[nodiscard]] static bool alreadyInstantiate();

    // Back to the start-up state: queues emptied, flags idle, no registered executor, and the
    // game timer untracked (its registration lives in the focus queue). For tests.
    static void Reset();

    // Made with the hide-and-don't-save marks.
    [[nodiscard]] bool hidden() const { return hidden_; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Unregister();

    bool hidden_ = false;
    // Drain buffers, reused from pass to pass.
    std::vector<Action> frameBuffer_;
    std::vector<Action> lateBuffer_;
    std::vector<Action> physicsBuffer_;
    std::vector<FocusAction> focusBuffer_;
};

// Registers the executor's component type with the engine (idempotent).
void RegisterRuntimeTypes();

}  // namespace Vorlin::Tools::Runtime
