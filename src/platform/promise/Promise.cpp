/*
 * Settles promise states, runs their continuations and reports rejections nobody subscribed to. A
 * settle changes the status and takes the continuations out under the state's lock, then runs them
 * unlocked through RunContinuations; Subscribe goes the same way when the state has already
 * settled. Chained settles queue on a list per thread, and continuations dropped unrun on another,
 * so long chains loop instead of deepening the stack. The unhandled rejection handler is shared by
 * all threads behind its own mutex.
 */
#include "platform/promise/Promise.h"

#include <string_view>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

struct HandlerSlot {
    std::mutex mutex;
    // Empty means the default handler.
    std::function<void(std::exception_ptr)> handler;
};

HandlerSlot& Handler() {
    // Made on first use, so a rejection reported during static initialisation finds it ready.
    static HandlerSlot slot;
    return slot;
}

void LogUnhandled(const std::exception_ptr& error) {
    Engine::Debug::LogError("Unhandled promise rejection: " + Engine::ExceptionMessage(error));
}

}  // namespace

void SetUnhandledRejectionHandler(std::function<void(std::exception_ptr)> handler) {
    auto& slot = Handler();
    std::lock_guard lock(slot.mutex);
    slot.handler = std::move(handler);
}

void ResetUnhandledRejectionHandler() {
    SetUnhandledRejectionHandler(nullptr);
}

// Must not throw, since the destructor of a state calls it.
void ReportUnhandledRejection(const std::exception_ptr& error) noexcept {
    try {
        std::function<void(std::exception_ptr)> handler;
        {
            auto& slot = Handler();
            std::lock_guard lock(slot.mutex);
            // Copied under the lock and called outside it: a handler may then install another one
            // without deadlock, and a replacement from another thread cannot destroy the one
            // running.
            handler = slot.handler;
        }
        if (handler) {
            try {
                handler(error);
            } catch (...) {
                Engine::Debug::LogError("Unhandled promise rejection handler failed: " +
                                        Engine::ExceptionMessage(std::current_exception()));
            }
        } else {
            LogUnhandled(error);
        }
    } catch (...) {
        // Nothing left to report to (the log itself failed).
    }
}

namespace detail {
namespace {

// One settled state's continuations, run in order.
struct Pass {
    std::shared_ptr<const StateBase> source;
    std::vector<Continuation> continuations;
    // Index of the first continuation not yet run.
    std::size_t next = 0;
};

// The passes of the innermost running Dispatch::Now on this thread; chained settles queue here.
thread_local std::vector<Pass>* runningPasses = nullptr;

// The newest pass runs first, as nested calls would. If the first of A's two continuations settles
// B, B's continuations run before A's second one.
void RunPasses(std::vector<Pass>& passes) {
    while (!passes.empty()) {
        Pass& top = passes.back();
        if (top.next == top.continuations.size()) {
            passes.pop_back();
            continue;
        }
        // Continuation and source move to locals because the call below may push a pass, and a
        // growing vector would leave top dangling.
        Continuation continuation = std::move(top.continuations[top.next++]);
        std::shared_ptr<const StateBase> source = top.source;
        if (top.next == top.continuations.size()) {
            // Drop the finished pass first, so a chain settling link after link keeps one pass.
            passes.pop_back();
        }
        try {
            continuation(*source);
        } catch (...) {
            // The library's continuations catch what the callbacks throw; this is a last guard.
            ReportUnhandledRejection(std::current_exception());
        }
    }
}

// Continuations dropped unrun (a pending state destroyed) may hold the last handle of the next
// state in a chain; they are destroyed one after the other rather than nested.
thread_local std::vector<std::vector<Continuation>>* droppedContinuations = nullptr;

// The outermost call on a thread owns the pile. Destroying a continuation may destroy the next
// state, whose destructor comes back here and only adds to that pile, so a chain of any length is
// taken down at constant stack depth.
void DropContinuations(std::vector<Continuation> continuations) noexcept {
    if (droppedContinuations != nullptr) {
        try {
            droppedContinuations->push_back(std::move(continuations));
            return;
        } catch (...) {
            // Out of memory: destroy them here instead.
        }
        continuations.clear();
        return;
    }
    std::vector<std::vector<Continuation>> pile;
    droppedContinuations = &pile;
    continuations.clear();
    while (!pile.empty()) {
        // Off the pile before it is cleared, as clearing can push new entries and move the
        // existing ones.
        auto next = std::move(pile.back());
        pile.pop_back();
        next.clear();
    }
    droppedContinuations = nullptr;
}

std::string_view OutcomeName(Status status) {
    switch (status) {
        case Status::Pending:
            return "pending";
        case Status::Resolved:
            return "resolved";
        case Status::Rejected:
            return "rejected";
    }
    return "settled";
}

}  // namespace

StateBase::~StateBase() {
    // No lock is needed: the last owner is gone. Reporting waits until now because a handler could
    // have subscribed at any time before.
    if (status == Status::Rejected && !observed) {
        ReportUnhandledRejection(error);
    }
    if (!continuations.empty()) {
        DropContinuations(std::move(continuations));
    }
}

Status StateBase::CurrentStatus() const {
    std::lock_guard lock(mutex);
    return status;
}

void RunContinuations(std::shared_ptr<const StateBase> source,
                      std::vector<Continuation> continuations, Dispatch dispatch) {
    if (continuations.empty()) {
        return;
    }
    // The loop already running on this thread picks the pass up once the current continuation
    // returns, so here the call returns before the continuations have run. Dispatch::Now starts
    // its own loop and returns after them.
    if (dispatch == Dispatch::Chained && runningPasses != nullptr) {
        runningPasses->push_back(Pass{std::move(source), std::move(continuations)});
        return;
    }
    std::vector<Pass> passes;
    passes.push_back(Pass{std::move(source), std::move(continuations)});
    // Puts the outer list back even when an exception leaves this function. It is declared after
    // passes and so destroyed before it, which keeps runningPasses from pointing at a dead vector.
    struct Restore {
        std::vector<Pass>* outer;
        ~Restore() { runningPasses = outer; }
    } restore{std::exchange(runningPasses, &passes)};
    RunPasses(passes);
}

void Subscribe(const std::shared_ptr<StateBase>& state, Continuation continuation,
               Dispatch dispatch) {
    {
        std::lock_guard lock(state->mutex);
        // Set even while pending: a later rejection is then the continuation's to deal with and is
        // not reported as unhandled.
        state->observed = true;
        // Tested under the same lock that TryReject swaps the list under, so a continuation is
        // either in that list or sees the settled status; it is neither lost nor run twice.
        if (state->status == Status::Pending) {
            state->continuations.push_back(std::move(continuation));
            return;
        }
    }
    std::vector<Continuation> ready;
    ready.push_back(std::move(continuation));
    RunContinuations(state, std::move(ready), dispatch);
}

// A reject after a resolve gives "Cannot reject a promise that is already resolved".
std::string SettleErrorMessage(Status current, Status attempted) {
    std::string message = attempted == Status::Rejected ? "Cannot reject" : "Cannot resolve";
    message += " a promise that is already ";
    message += OutcomeName(current);
    return message;
}

void ThrowSettleError(Status current, Status attempted) {
    throw PromiseStateError(SettleErrorMessage(current, attempted));
}

void ReportSettleError(Status current, Status attempted) noexcept {
    try {
        ReportUnhandledRejection(
            std::make_exception_ptr(PromiseStateError(SettleErrorMessage(current, attempted))));
    } catch (...) {
        // Building the message failed: out of memory, nothing left to report with.
    }
}

void CheckRejection(const std::exception_ptr& error) {
    // A null pointer would leave a rejected promise with nothing to rethrow.
    if (!error) {
        throw std::invalid_argument("Cannot reject a promise without an exception");
    }
}

// Returns the status found: Pending means this call settled the state, anything else that it
// changed nothing.
Status TryReject(const std::shared_ptr<StateBase>& state, std::exception_ptr error,
                 Dispatch dispatch) {
    std::vector<Continuation> ready;
    {
        std::lock_guard lock(state->mutex);
        if (state->status != Status::Pending) {
            return state->status;
        }
        state->error = std::move(error);
        state->status = Status::Rejected;
        // The swap empties the state's list, so its destructor has none to drop, and lets the
        // continuations run unlocked, free to subscribe to this same state.
        ready.swap(state->continuations);
    }
    RunContinuations(state, std::move(ready), dispatch);
    return Status::Pending;
}

// For use inside continuations, where no caller could catch: a state already settled is reported
// rather than thrown.
void RejectChained(const std::shared_ptr<StateBase>& state, std::exception_ptr error) noexcept {
    try {
        const auto found = TryReject(state, std::move(error), Dispatch::Chained);
        if (found != Status::Pending) {
            ReportSettleError(found, Status::Rejected);
        }
    } catch (...) {
        ReportUnhandledRejection(std::current_exception());
    }
}

}  // namespace detail

// Resolves once every promise has resolved, or rejects with the first rejection to arrive. Later
// rejections are ignored, and as Subscribe marked them observed they are not reported either.
Promise<void> All(const std::vector<Promise<void>>& promises) {
    using namespace detail;
    // With no promises no continuation would ever run, and the target would stay pending.
    if (promises.empty()) {
        return Promise<void>::Resolved();
    }
    struct Gather {
        std::mutex mutex;
        std::size_t remaining = 0;
        bool settled = false;
    };
    auto gather = std::make_shared<Gather>();
    // Set in full before subscribing, because a promise already settled runs its continuation
    // inside Subscribe; counting up in the loop could reach 0 too early.
    gather->remaining = promises.size();
    auto target = std::make_shared<State<void>>();
    for (const auto& promise : promises) {
        Subscribe(
            PromiseAccess::StateOf(promise),
            [gather, target](const StateBase& source) {
                {
                    std::lock_guard lock(gather->mutex);
                    if (gather->settled) {
                        return;
                    }
                    // With three promises the count goes 3, 2, 1 and returns twice; the third
                    // resolve reaches 0 and falls through. A rejection skips the count and falls
                    // through at once.
                    if (source.status == Status::Resolved && --gather->remaining > 0) {
                        return;
                    }
                    gather->settled = true;
                }
                // Outside the lock, since settling the target can run other continuations. Only
                // the call that set settled gets here, so the target is settled once.
                if (source.status == Status::Rejected) {
                    RejectChained(target, source.error);
                } else {
                    ResolveChained(target);
                }
            },
            Dispatch::Now);
    }
    return PromiseAccess::Wrap(std::move(target));
}

}  // namespace Platform
