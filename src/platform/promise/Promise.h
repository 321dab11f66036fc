#pragma once
// Promises: one-shot results of asynchronous work, settled on any thread.
//
// A `Promise<T>` is a cheap copyable handle to one shared state. The state settles once, either
// resolved with a value or rejected with an exception. Continuations (Then, Catch, Finally, Done,
// All) run synchronously: settling runs them at once, in registration order, on the settling
// thread, and a continuation added to a settled promise runs before the call returns. An
// exception thrown by a continuation rejects the promise that continuation returns.
//
// A rejection that nobody could see (the state is destroyed without any continuation attached),
// or that reaches a Done without a rejection handler, goes to the unhandled-rejection handler.
#include <cstddef>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// Settling a promise that has already settled.
class PromiseStateError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Where unhandled rejections go. The default handler logs "Unhandled promise rejection: <text>"
// as an engine error. The handler may be called on any thread, also from a destructor; an
// exception it throws is logged and dropped.
void SetUnhandledRejectionHandler(std::function<void(std::exception_ptr)> handler);
void ResetUnhandledRejectionHandler();
// Hands an error that nobody will handle to the current handler.
void ReportUnhandledRejection(const std::exception_ptr& error) noexcept;

template <typename T>
class Promise;

// Whether T is a promise type.
template <typename T>
struct IsPromiseType : std::false_type {};
template <typename T>
struct IsPromiseType<Promise<T>> : std::true_type {};
template <typename T>
inline constexpr bool IsPromise = IsPromiseType<T>::value;

// What a handler returns: handlers take the value as a const reference, or nothing for
// Promise<void>.
template <typename F, typename T>
struct ValueResultType {
    using type = std::invoke_result_t<F&, const T&>;
};
template <typename F>
struct ValueResultType<F, void> {
    using type = std::invoke_result_t<F&>;
};
template <typename F, typename T>
using ValueResult = typename ValueResultType<std::decay_t<F>, T>::type;

namespace detail {

enum class Status : unsigned char { Pending, Resolved, Rejected };

struct StateBase;
// A continuation receives the settled state it was attached to.
using Continuation = std::function<void(const StateBase&)>;

// The shared part of a promise. `status`, `error` and the value of `State<T>` are written once
// under `mutex` and only read after that; continuations read them without the lock.
struct StateBase {
    StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;
    // Reports a rejection that no continuation was ever attached to.
    virtual ~StateBase();

    [[nodiscard]] Status CurrentStatus() const;

    mutable std::mutex mutex;
    Status status = Status::Pending;
    // Set once a continuation that sees a rejection has been attached.
    bool observed = false;
    std::exception_ptr error;
    std::vector<Continuation> continuations;
};

template <typename T>
struct State final : StateBase {
    std::optional<T> value;
};

template <>
struct State<void> final : StateBase {};

// How the continuations of a state that has just settled are run.
enum class Dispatch {
    // Before the settling call returns (a settle or attach made by the promise's user).
    Now,
    // As the last step of a running continuation (a chained promise settled by the library):
    // queued for the running pass, which takes it next. Same order as a direct call, but a long
    // chain settles in constant stack depth.
    Chained,
};

void RunContinuations(std::shared_ptr<const StateBase> source,
                      std::vector<Continuation> continuations, Dispatch dispatch);

// Attaches a continuation and marks the state observed; runs it when the state has settled.
void Subscribe(const std::shared_ptr<StateBase>& state, Continuation continuation,
               Dispatch dispatch);

[[nodiscard]] std::string SettleErrorMessage(Status current, Status attempted);
[[noreturn]] void ThrowSettleError(Status current, Status attempted);
void ReportSettleError(Status current, Status attempted) noexcept;
void CheckRejection(const std::exception_ptr& error);

// Returns the status found before the attempt: Pending means this call settled the state.
template <typename T, typename... V>
Status TryResolve(const std::shared_ptr<State<T>>& state, Dispatch dispatch, V&&... value) {
    std::vector<Continuation> ready;
    {
        std::lock_guard lock(state->mutex);
        if (state->status != Status::Pending) {
            return state->status;
        }
        if constexpr (!std::is_void_v<T>) {
            state->value.emplace(std::forward<V>(value)...);
        }
        state->status = Status::Resolved;
        ready.swap(state->continuations);
    }
    RunContinuations(state, std::move(ready), dispatch);
    return Status::Pending;
}

Status TryReject(const std::shared_ptr<StateBase>& state, std::exception_ptr error,
                 Dispatch dispatch);

// Settling a promise the library returned. Its user may have settled it already; that outcome
// stands, and the clash is reported instead of thrown into whoever settled the source.
template <typename T, typename... V>
void ResolveChained(const std::shared_ptr<State<T>>& state, V&&... value) {
    const auto found = TryResolve(state, Dispatch::Chained, std::forward<V>(value)...);
    if (found != Status::Pending) {
        ReportSettleError(found, Status::Resolved);
    }
}

void RejectChained(const std::shared_ptr<StateBase>& state, std::exception_ptr error) noexcept;

// The promise a continuation's result turns into: void, a value, or a promise (flattened).
template <typename R>
struct ChainedType {
    using type = Promise<R>;
};
template <>
struct ChainedType<void> {
    using type = Promise<void>;
};
template <typename U>
struct ChainedType<Promise<U>> {
    using type = Promise<U>;
};
template <typename R>
using ChainedPromise = typename ChainedType<std::remove_cvref_t<R>>::type;

// Whether a continuation returning R can settle a Promise<U>.
template <typename R, typename U>
consteval bool ChainsInto() {
    using Plain = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<Plain>) {
        return std::is_void_v<U>;
    } else if constexpr (IsPromise<Plain>) {
        return std::is_same_v<Plain, Promise<U>>;
    } else if constexpr (std::is_void_v<U>) {
        return false;
    } else {
        return std::is_convertible_v<R, U>;
    }
}

template <typename F>
using ErrorResult = std::invoke_result_t<std::decay_t<F>&, const std::exception_ptr&>;

template <typename T, typename F>
decltype(auto) CallWithValue(F& f, const State<T>& source) {
    if constexpr (std::is_void_v<T>) {
        return std::invoke(f);
    } else {
        return std::invoke(f, *source.value);
    }
}

struct PromiseAccess {
    template <typename T>
    static const std::shared_ptr<State<T>>& StateOf(const Promise<T>& promise) {
        return promise.state_;
    }
    template <typename T>
    static Promise<T> Wrap(std::shared_ptr<State<T>> state) {
        return Promise<T>(std::move(state));
    }
};

// Settles `target` like `source`.
template <typename T>
void CopyOutcome(const State<T>& source, const std::shared_ptr<State<T>>& target) noexcept {
    if (source.status == Status::Rejected) {
        RejectChained(target, source.error);
        return;
    }
    try {
        if constexpr (std::is_void_v<T>) {
            ResolveChained(target);
        } else {
            ResolveChained(target, *source.value);
        }
    } catch (...) {
        RejectChained(target, std::current_exception());
    }
}

// Settles `target` like `inner` once `inner` settles.
template <typename T>
void Forward(const std::shared_ptr<State<T>>& inner, const std::shared_ptr<State<T>>& target) {
    if (inner == target) {
        RejectChained(target, std::make_exception_ptr(
                                  PromiseStateError("A promise cannot be settled with itself")));
        return;
    }
    Subscribe(
        inner,
        [target](const StateBase& base) {
            CopyOutcome(static_cast<const State<T>&>(base), target);
        },
        Dispatch::Chained);
}

// Runs a continuation's callback and settles `target` with what it returns or throws.
template <typename U, typename Call>
void SettleWith(const std::shared_ptr<State<U>>& target, Call&& call) noexcept {
    using R = std::remove_cvref_t<decltype(call())>;
    try {
        if constexpr (std::is_void_v<R>) {
            call();
            ResolveChained(target);
        } else if constexpr (IsPromise<R>) {
            const R inner = call();
            Forward(PromiseAccess::StateOf(inner), target);
        } else {
            ResolveChained(target, call());
        }
    } catch (...) {
        RejectChained(target, std::current_exception());
    }
}

// Runs a handler at the end of a chain, where nobody is left to see what it throws.
template <typename Call>
void RunToEnd(Call&& call) noexcept {
    try {
        call();
    } catch (...) {
        ReportUnhandledRejection(std::current_exception());
    }
}

// What Promise<T> and Promise<void> share.
template <typename T>
class PromiseCore {
  public:
    using ValueType = T;

    // Handles are copied, never emptied: a move copies, so every handle keeps a state.
    PromiseCore(const PromiseCore&) = default;
    PromiseCore& operator=(const PromiseCore&) = default;

    // Throws PromiseStateError when the promise has already settled, std::invalid_argument
    // for an empty exception_ptr.
    void Reject(std::exception_ptr error) const {
        CheckRejection(error);
        const auto found = TryReject(state_, std::move(error), Dispatch::Now);
        if (found != Status::Pending) {
            ThrowSettleError(found, Status::Rejected);
        }
    }
    template <typename E>
    requires(!std::is_same_v<std::remove_cvref_t<E>, std::exception_ptr>) void Reject(
        const E& error) const {
        Reject(std::make_exception_ptr(error));
    }

    [[nodiscard]] static Promise<T> Rejected(std::exception_ptr error) {
        Promise<T> promise;
        promise.Reject(std::move(error));
        return promise;
    }
    template <typename E>
    requires(!std::is_same_v<std::remove_cvref_t<E>, std::exception_ptr>)
        [[nodiscard]] static Promise<T> Rejected(const E& error) {
        return Rejected(std::make_exception_ptr(error));
    }

    [[nodiscard]] bool IsPending() const { return state_->CurrentStatus() == Status::Pending; }
    [[nodiscard]] bool IsResolved() const { return state_->CurrentStatus() == Status::Resolved; }
    [[nodiscard]] bool IsRejected() const { return state_->CurrentStatus() == Status::Rejected; }

    // onResolved takes the value (nothing for void) and returns U, void or Promise<U>; the
    // result is Promise<U> (Promise<void> for void). A rejection passes to the result unchanged.
    template <typename F>
    auto Then(F&& onResolved) const {
        using Result = ChainedPromise<ValueResult<F, T>>;
        using U = typename Result::ValueType;
        auto target = std::make_shared<State<U>>();
        Subscribe(
            state_,
            [target, f = std::forward<F>(onResolved)](const StateBase& base) mutable {
                const auto& source = static_cast<const State<T>&>(base);
                if (source.status == Status::Rejected) {
                    RejectChained(target, source.error);
                    return;
                }
                SettleWith(target, [&]() -> decltype(auto) { return CallWithValue(f, source); });
            },
            Dispatch::Now);
        return PromiseAccess::Wrap(std::move(target));
    }

    // As Then(onResolved); a rejection goes to onRejected, which must yield the same promise type.
    template <typename F, typename G>
    auto Then(F&& onResolved, G&& onRejected) const {
        using Result = ChainedPromise<ValueResult<F, T>>;
        using U = typename Result::ValueType;
        static_assert(ChainsInto<ErrorResult<G>, U>(),
                      "Then: onRejected must yield the same promise type as onResolved");
        auto target = std::make_shared<State<U>>();
        Subscribe(
            state_,
            [target, f = std::forward<F>(onResolved),
             g = std::forward<G>(onRejected)](const StateBase& base) mutable {
                const auto& source = static_cast<const State<T>&>(base);
                if (source.status == Status::Rejected) {
                    SettleWith(target,
                               [&]() -> decltype(auto) { return std::invoke(g, source.error); });
                } else {
                    SettleWith(target,
                               [&]() -> decltype(auto) { return CallWithValue(f, source); });
                }
            },
            Dispatch::Now);
        return PromiseAccess::Wrap(std::move(target));
    }

    // onRejected takes the exception. Returning void gives Promise<void>, resolved after the
    // handler or when the source resolves; returning T (or Promise<T>) gives Promise<T>, where
    // the handler's result replaces the rejection and a value passes through.
    template <typename F>
    auto Catch(F&& onRejected) const {
        using R = ErrorResult<F>;
        using U = std::conditional_t<std::is_void_v<R>, void, T>;
        static_assert(ChainsInto<R, U>(),
                      "Catch: the handler must return void, the promise's value type or a "
                      "promise of it");
        auto target = std::make_shared<State<U>>();
        Subscribe(
            state_,
            [target, f = std::forward<F>(onRejected)](const StateBase& base) mutable {
                const auto& source = static_cast<const State<T>&>(base);
                if (source.status == Status::Rejected) {
                    SettleWith(target,
                               [&]() -> decltype(auto) { return std::invoke(f, source.error); });
                } else if constexpr (std::is_void_v<U> || std::is_void_v<T>) {
                    ResolveChained(target);
                } else {
                    CopyOutcome(source, target);
                }
            },
            Dispatch::Now);
        return PromiseAccess::Wrap(std::move(target));
    }

    // f takes nothing and runs after either outcome; the result settles like the source,
    // unless f throws, then it rejects with that exception.
    template <typename F>
    Promise<T> Finally(F&& onSettled) const {
        static_assert(!IsPromise<std::remove_cvref_t<std::invoke_result_t<std::decay_t<F>&>>>,
                      "Finally: the handler does not delay the chain; use Then to wait for a "
                      "promise");
        auto target = std::make_shared<State<T>>();
        Subscribe(
            state_,
            [target, f = std::forward<F>(onSettled)](const StateBase& base) mutable {
                try {
                    std::invoke(f);
                } catch (...) {
                    RejectChained(target, std::current_exception());
                    return;
                }
                CopyOutcome(static_cast<const State<T>&>(base), target);
            },
            Dispatch::Now);
        return PromiseAccess::Wrap(std::move(target));
    }

    // Ends a chain. A rejection without onRejected, and anything the handlers throw, goes to
    // the unhandled-rejection handler at once.
    void Done() const {
        Subscribe(
            state_,
            [](const StateBase& base) {
                if (base.status == Status::Rejected) {
                    ReportUnhandledRejection(base.error);
                }
            },
            Dispatch::Now);
    }
    template <typename F>
    void Done(F&& onResolved) const {
        Subscribe(
            state_,
            [f = std::forward<F>(onResolved)](const StateBase& base) mutable {
                const auto& source = static_cast<const State<T>&>(base);
                if (source.status == Status::Rejected) {
                    ReportUnhandledRejection(source.error);
                } else {
                    RunToEnd([&] { CallWithValue(f, source); });
                }
            },
            Dispatch::Now);
    }
    template <typename F, typename G>
    void Done(F&& onResolved, G&& onRejected) const {
        Subscribe(
            state_,
            [f = std::forward<F>(onResolved),
             g = std::forward<G>(onRejected)](const StateBase& base) mutable {
                const auto& source = static_cast<const State<T>&>(base);
                if (source.status == Status::Rejected) {
                    RunToEnd([&] { std::invoke(g, source.error); });
                } else {
                    RunToEnd([&] { CallWithValue(f, source); });
                }
            },
            Dispatch::Now);
    }

  protected:
    PromiseCore() : state_(std::make_shared<State<T>>()) {}
    explicit PromiseCore(std::shared_ptr<State<T>> state) : state_(std::move(state)) {}
    ~PromiseCore() = default;

    std::shared_ptr<State<T>> state_;

  private:
    friend struct PromiseAccess;
};

}  // namespace detail

template <typename T>
class Promise : public detail::PromiseCore<T> {
    static_assert(std::is_object_v<T> && !std::is_const_v<T> && !std::is_array_v<T>,
                  "Promise<T>: T must be void or a plain object type");

  public:
    // A pending promise.
    Promise() = default;

    [[nodiscard]] static Promise Resolved(T value) {
        Promise promise;
        promise.Resolve(std::move(value));
        return promise;
    }

    // Throws PromiseStateError when the promise has already settled.
    void Resolve(T value) const {
        const auto found =
            detail::TryResolve(this->state_, detail::Dispatch::Now, std::move(value));
        if (found != detail::Status::Pending) {
            detail::ThrowSettleError(found, detail::Status::Resolved);
        }
    }

  private:
    friend struct detail::PromiseAccess;
    explicit Promise(std::shared_ptr<detail::State<T>> state)
        : detail::PromiseCore<T>(std::move(state)) {}
};

template <>
class Promise<void> : public detail::PromiseCore<void> {
  public:
    // A pending promise.
    Promise() = default;

    [[nodiscard]] static Promise Resolved() {
        Promise promise;
        promise.Resolve();
        return promise;
    }

    // Throws PromiseStateError when the promise has already settled.
    void Resolve() const {
        const auto found = detail::TryResolve(state_, detail::Dispatch::Now);
        if (found != detail::Status::Pending) {
            detail::ThrowSettleError(found, detail::Status::Resolved);
        }
    }

  private:
    friend struct detail::PromiseAccess;
    explicit Promise(std::shared_ptr<detail::State<void>> state)
        : detail::PromiseCore<void>(std::move(state)) {}
};

// Resolves with every value, in input order, once all have resolved; rejects with the first
// rejection (later outcomes are ignored). An empty list resolves at once.
template <typename T>
requires(!std::is_void_v<T>)
    [[nodiscard]] Promise<std::vector<T>> All(const std::vector<Promise<T>>& promises) {
    using namespace detail;
    if (promises.empty()) {
        return Promise<std::vector<T>>::Resolved({});
    }
    struct Gather {
        std::mutex mutex;
        std::vector<std::optional<T>> values;
        std::size_t remaining = 0;
        bool settled = false;
    };
    auto gather = std::make_shared<Gather>();
    gather->values.resize(promises.size());
    gather->remaining = promises.size();
    auto target = std::make_shared<State<std::vector<T>>>();
    for (std::size_t index = 0; index < promises.size(); ++index) {
        Subscribe(
            PromiseAccess::StateOf(promises[index]),
            [gather, target, index](const StateBase& base) {
                const auto& source = static_cast<const State<T>&>(base);
                std::exception_ptr error = source.error;
                std::vector<T> values;
                {
                    std::lock_guard lock(gather->mutex);
                    if (gather->settled) {
                        return;
                    }
                    if (!error) {
                        try {
                            gather->values[index].emplace(*source.value);
                        } catch (...) {
                            error = std::current_exception();
                        }
                    }
                    if (!error && --gather->remaining > 0) {
                        return;
                    }
                    gather->settled = true;
                    if (!error) {
                        try {
                            values.reserve(gather->values.size());
                            for (auto& value : gather->values) {
                                values.push_back(std::move(*value));
                            }
                        } catch (...) {
                            error = std::current_exception();
                        }
                    }
                    gather->values.clear();
                }
                if (error) {
                    RejectChained(target, error);
                } else {
                    try {
                        ResolveChained(target, std::move(values));
                    } catch (...) {
                        RejectChained(target, std::current_exception());
                    }
                }
            },
            Dispatch::Now);
    }
    return PromiseAccess::Wrap(std::move(target));
}

template <typename T>
requires(!std::is_void_v<T>)
    [[nodiscard]] Promise<std::vector<T>> All(std::initializer_list<Promise<T>> promises) {
    return All(std::vector<Promise<T>>(promises));
}

// Resolves once all have resolved; rejects with the first rejection.
[[nodiscard]] Promise<void> All(const std::vector<Promise<void>>& promises);

}  // namespace Platform
