#pragma once
// Promise continuations on the main thread. A promise may settle on any thread; these hand the
// callback to the main-thread executor, so it runs where engine objects may be touched.
//
//   ThenInMainThread(LoadProfile(), [label](const Profile& p) { label->SetText(p.name); });
//   CatchInMainThread(request, [](const std::exception_ptr& e) { ShowError(e); });
//
// - ThenInMainThread(promise, action): the action gets the value in the next frame pass; the
//   result resolves with the same value after it.
// - ThenInMainThread(promise, function returning Promise<U>): the function runs in the next
//   frame pass; the result settles like the promise it returns.
// - CatchInMainThread(promise, action): on a rejection the action gets the exception in the
//   next late pass and the result then rejects with the same exception; a value passes at once.
// - FinallyInMainThread(promise, action): the action runs in the next frame pass after either
//   outcome; the result settles like the source without waiting for it.
//
// A rejection of the source passes to the result at once, on the rejecting thread, and the
// callback is not called. A callback that throws rejects the result with its exception (the
// result of FinallyInMainThread has settled by then: the executor logs the failure).
// An empty callback throws ArgumentNullException("action") at the call.
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/promise/Promise.h"
#include "sdk/toolkit/Runtime/ArgumentNullException.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

namespace Vorlin::Tools::Extensions {

namespace PromiseHelpers {

template <class F>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

// What the callback returns when called with the promise's value (nothing for void).
template <class F, class T>
using CallResult = std::remove_cvref_t<Platform::ValueResult<F, T>>;

template <class F>
void RequireCallback(const F& callback) {
    bool empty = false;
    if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
        empty = callback == nullptr;
    } else if constexpr (IsStdFunction<F>::value) {
        empty = !callback;
    }
    if (empty) {
        throw Runtime::ArgumentNullException("action");
    }
}

// The source's value held for the trip to the main thread (nothing for void).
template <class T>
struct Carried {
    T value;
    template <class F>
    decltype(auto) Call(F& f) const {
        return std::invoke(f, value);
    }
    void ResolveInto(const Platform::Promise<T>& target) const { target.Resolve(value); }
};
template <>
struct Carried<void> {
    template <class F>
    decltype(auto) Call(F& f) const {
        return std::invoke(f);
    }
    static void ResolveInto(const Platform::Promise<void>& target) { target.Resolve(); }
};

// Subscribes onValue(Carried<T>) and onError(exception_ptr) to the source and closes its chain.
template <class T, class OnValue, class OnError>
void Watch(const Platform::Promise<T>& source, OnValue onValue, OnError onError) {
    if constexpr (std::is_void_v<T>) {
        source.Done([onValue = std::move(onValue)]() mutable { onValue(Carried<void>{}); },
                    std::move(onError));
    } else {
        source.Done(
            [onValue = std::move(onValue)](const T& value) mutable { onValue(Carried<T>{value}); },
            std::move(onError));
    }
}

// Settles `target` like `inner`.
template <class U>
void SettleLike(const Platform::Promise<U>& inner, const Platform::Promise<U>& target) {
    Watch(
        inner, [target](const Carried<U>& carried) { carried.ResolveInto(target); },
        [target](const std::exception_ptr& error) { target.Reject(error); });
}

// Queues `step` for the frame pass; a failure to queue rejects `target`.
template <class U, class Step>
void QueueInUpdate(const Platform::Promise<U>& target, Step step) {
    try {
        Runtime::MainThreadExecutor::ExecuteInUpdate(std::move(step));
    } catch (...) {
        target.Reject(std::current_exception());
    }
}

}  // namespace PromiseHelpers

template <class T, class F>
auto ThenInMainThread(const Platform::Promise<T>& promise, F&& callback) {
    namespace H = PromiseHelpers;
    using R = H::CallResult<F, T>;
    static_assert(std::is_void_v<R> || Platform::IsPromise<R>,
                  "ThenInMainThread: the callback returns nothing or a promise");
    H::RequireCallback(callback);
    auto onError = [](const auto& result) {
        return [result](const std::exception_ptr& error) { result.Reject(error); };
    };
    // The source's continuation runs once: it hands its callback and value on to the step.
    if constexpr (std::is_void_v<R>) {
        Platform::Promise<T> result;
        H::Watch(
            promise,
            [result,
             action = std::decay_t<F>(std::forward<F>(callback))](H::Carried<T> carried) mutable {
                H::QueueInUpdate(result, [result, action = std::move(action),
                                          carried = std::move(carried)]() mutable {
                    try {
                        carried.Call(action);
                    } catch (...) {
                        result.Reject(std::current_exception());
                        return;
                    }
                    carried.ResolveInto(result);
                });
            },
            onError(result));
        return result;
    } else {
        using U = typename R::ValueType;
        Platform::Promise<U> result;
        H::Watch(
            promise,
            [result,
             function = std::decay_t<F>(std::forward<F>(callback))](H::Carried<T> carried) mutable {
                H::QueueInUpdate(result, [result, function = std::move(function),
                                          carried = std::move(carried)]() mutable {
                    std::optional<R> inner;
                    try {
                        inner.emplace(carried.Call(function));
                    } catch (...) {
                        result.Reject(std::current_exception());
                        return;
                    }
                    H::SettleLike(*inner, result);
                });
            },
            onError(result));
        return result;
    }
}

template <class T, class F>
Platform::Promise<T> CatchInMainThread(const Platform::Promise<T>& promise, F&& action) {
    namespace H = PromiseHelpers;
    static_assert(std::is_invocable_v<std::decay_t<F>&, const std::exception_ptr&>,
                  "CatchInMainThread: the action takes the exception");
    H::RequireCallback(action);
    Platform::Promise<T> result;
    H::Watch(
        promise, [result](const H::Carried<T>& carried) { carried.ResolveInto(result); },
        [result, handler = std::decay_t<F>(std::forward<F>(action))](
            const std::exception_ptr& error) mutable {
            try {
                Runtime::MainThreadExecutor::ExecuteInLatePass(
                    [result, handler = std::move(handler), error]() mutable {
                        try {
                            std::invoke(handler, error);
                        } catch (...) {
                            result.Reject(std::current_exception());
                            return;
                        }
                        result.Reject(error);
                    });
            } catch (...) {
                result.Reject(std::current_exception());
            }
        });
    return result;
}

template <class T, class F>
Platform::Promise<T> FinallyInMainThread(const Platform::Promise<T>& promise, F&& action) {
    static_assert(std::is_invocable_v<std::decay_t<F>&>,
                  "FinallyInMainThread: the action takes nothing");
    PromiseHelpers::RequireCallback(action);
    return promise.Finally([step = std::decay_t<F>(std::forward<F>(action))] {
        Runtime::MainThreadExecutor::ExecuteInUpdate(step);
    });
}

}  // namespace Vorlin::Tools::Extensions
