#pragma once
// ReactiveProperty<T>: a value with its previous value, and the subscriptions told of both each
// time a value is set (also when it did not change). ActionDef<T> is one subscription; one tied
// to a scene object (TakeUntilDestroy) ends by itself once that object is destroyed: it is
// dropped, uncalled, at the next notification.
//
//   ReactiveProperty<int> level;
//   const ReactiveAction<int> onLevel([](const int& now, const int& before) { ... });
//   level.Subscribe(onLevel)->TakeUntilDestroy(view);    // a second Subscribe(onLevel) is a no-op
//   level.SetValueAndForceNotify(3);                    // onLevel(3, 0)
//
// The newest subscriber is told first. Main thread only.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Vorlin::Tools {

// A callable with an identity: copies of one ReactiveAction are the same action (a property
// subscribes it once), two made from equal lambdas are two actions.
template <class Signature>
class ReactiveAction;

template <class R, class... Args>
class ReactiveAction<R(Args...)> {
  public:
    ReactiveAction() = default;
    ReactiveAction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, ReactiveAction> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    ReactiveAction(F&& callable)  // NOLINT(google-explicit-constructor)
        : function_(std::make_shared<const std::function<R(Args...)>>(std::forward<F>(callable))) {
        if (!*function_) {
            function_.reset();
        }
    }

    R operator()(Args... args) const { return (*function_)(std::forward<Args>(args)...); }
    explicit operator bool() const { return function_ != nullptr; }
    [[nodiscard]] bool SameAs(const ReactiveAction& other) const {
        return function_ == other.function_;
    }

  private:
    std::shared_ptr<const std::function<R(Args...)>> function_;
};

template <class T>
class ActionDef {
  public:
    using Action = ReactiveAction<void(const T& value, const T& oldValue)>;
    using Filter = ReactiveAction<bool(const T& value, const T& oldValue)>;
    using ValueAction = ReactiveAction<void(const T& value)>;
    using ValueFilter = ReactiveAction<bool(const T& value)>;

    // Calls action with (new, old) only when there is no filter or it holds for (new, old).
    ActionDef(Action action, Filter filter)
        : _action(std::move(action)), _filter(std::move(filter)) {}
    // The same with callbacks that look at the new value only.
    ActionDef(const ValueAction& action, const ValueFilter& filter)
        : ActionDef(Wrap(action), Wrap(filter)) {}

    // Runs the action through the filter.
    void Invoke(const T& value, const T& oldValue) const {
        if (_action && (!_filter || _filter(value, oldValue))) {
            _action(value, oldValue);
        }
    }
    [[nodiscard]] const Action& GetAction() const { return _action; }
    [[nodiscard]] const Filter& GetFilter() const { return _filter; }
    [[nodiscard]] Engine::Object* Target() const { return _target.get(); }
    [[nodiscard]] bool TargetSet() const { return _targetSet; }

    // Ties the subscription to the object: it ends once the object is destroyed.
    ActionDef& TakeUntilDestroy(Engine::Object* target) {
        _targetSet = true;
        _target = target;
        return *this;
    }
    // No target was set, or the target is still there.
    [[nodiscard]] bool Subscribable() const { return !_targetSet || _target != nullptr; }

    [[nodiscard]] static Action Wrap(const ValueAction& action) {
        if (!action) {
            return nullptr;
        }
        return Action([action](const T& value, const T&) { action(value); });
    }
    [[nodiscard]] static Filter Wrap(const ValueFilter& filter) {
        if (!filter) {
            return nullptr;
        }
        return Filter([filter](const T& value, const T&) { return filter(value); });
    }

  private:
    Action _action;
    Filter _filter;
    Engine::Ref<Engine::Object> _target;
    bool _targetSet = false;
};

// The untyped face of a property, so that a pool can hold properties of any value type.
class IReactiveProperty {
  public:
    IReactiveProperty() = default;
    IReactiveProperty(const IReactiveProperty&) = delete;
    IReactiveProperty& operator=(const IReactiveProperty&) = delete;
    virtual ~IReactiveProperty() = default;
    // Tells every live subscriber the current and previous values again.
    virtual void NotifyAll() = 0;
};

template <class T>
class ReactiveProperty final : public IReactiveProperty {
  public:
    using Subscription = std::shared_ptr<ActionDef<T>>;

    ReactiveProperty() = default;

    // Looks at the new value only; no filter stays no filter.
    Subscription Subscribe(const typename ActionDef<T>::ValueAction& action,
                           const typename ActionDef<T>::ValueFilter& filter = nullptr) {
        return Subscribe(ActionDef<T>::Wrap(action), ActionDef<T>::Wrap(filter));
    }
    // The subscription this same action already has, else a new one at the end.
    Subscription Subscribe(const typename ActionDef<T>::Action& action,
                           const typename ActionDef<T>::Filter& filter = nullptr) {
        const auto same = std::find_if(
            _actions.begin(), _actions.end(),
            [&action](const Subscription& entry) { return entry->GetAction().SameAs(action); });
        if (same != _actions.end()) {
            return *same;
        }
        _actions.push_back(std::make_shared<ActionDef<T>>(action, filter));
        return _actions.back();
    }

    // The old value becomes the current one's, the value is stored, and everybody is told.
    void SetValueAndForceNotify(T value) {
        _oldValue = std::exchange(_value, std::move(value));
        NotifyAll();
    }

    // Newest subscriber first; a subscription whose target has gone is dropped, uncalled. What a
    // subscriber adds meanwhile is told at the next notification.
    void NotifyAll() override {
        if (_actions.empty()) {
            return;
        }
        const std::vector<Subscription> snapshot = _actions;
        for (auto entry = snapshot.rbegin(); entry != snapshot.rend(); ++entry) {
            if ((*entry)->Subscribable()) {
                (*entry)->Invoke(_value, _oldValue);
            } else {
                std::erase(_actions, *entry);
            }
        }
    }

    [[nodiscard]] const T& Value() const { return _value; }
    [[nodiscard]] const T& OldValue() const { return _oldValue; }
    [[nodiscard]] std::size_t SubscriptionCount() const { return _actions.size(); }

  private:
    std::vector<Subscription> _actions;
    T _value{};
    T _oldValue{};
};

}  // namespace Vorlin::Tools
