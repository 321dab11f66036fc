#pragma once
// ListenerPool: named reactive properties of any value type, and EventListenerCenter: the
// process-wide named pools ("default" among them).
//
//   EventListenerCenter::Subscribe<int>("coins", view, [](const int& coins) { ... });
//   EventListenerCenter::TriggerEvent("coins", 120);        // every subscriber of "coins" is told
//   EventListenerCenter::GetPool("shop")->ForceNotify("coins");
//
// A key keeps the value type it was first used with: asking for it with another type throws
// std::logic_error "The Reactive property you ask is not of the same type." Main thread only.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "sdk/toolkit/Events/ReactiveProperty.h"

namespace Vorlin::Tools {

class ListenerPool {
  public:
    ListenerPool() = default;

    // The key's property, made and registered when absent.
    template <class T>
    ReactiveProperty<T>& GetNotification(const std::string& key) {
        auto& slot = _listeners[key];
        if (!slot) {
            slot = std::make_shared<ReactiveProperty<T>>();
        }
        auto* property = dynamic_cast<ReactiveProperty<T>*>(slot.get());
        if (property == nullptr) {
            throw std::logic_error("The Reactive property you ask is not of the same type.");
        }
        return *property;
    }

    template <class T>
    void Trigger(const std::string& key, T value) {
        SetValueAndForceNotify<T>(key, std::move(value));
    }
    template <class T>
    void SetValueAndForceNotify(const std::string& key, T value) {
        GetNotification<T>(key).SetValueAndForceNotify(std::move(value));
    }
    // Tells the key's subscribers its current and previous values again; nothing for an unknown
    // key.
    void ForceNotify(const std::string& key);

    template <class T>
    typename ReactiveProperty<T>::Subscription SubscribeUntilDestroy(
        const std::string& key, Engine::Object* target,
        const typename ActionDef<T>::ValueAction& action,
        const typename ActionDef<T>::ValueFilter& filter = nullptr) {
        auto subscription = GetNotification<T>(key).Subscribe(action, filter);
        subscription->TakeUntilDestroy(target);
        return subscription;
    }
    template <class T>
    typename ReactiveProperty<T>::Subscription SubscribeUntilDestroy(
        const std::string& key, Engine::Object* target, const typename ActionDef<T>::Action& action,
        const typename ActionDef<T>::Filter& filter = nullptr) {
        auto subscription = GetNotification<T>(key).Subscribe(action, filter);
        subscription->TakeUntilDestroy(target);
        return subscription;
    }

    [[nodiscard]] bool Has(const std::string& key) const { return _listeners.contains(key); }

  private:
    std::map<std::string, std::shared_ptr<IReactiveProperty>> _listeners;
};

class EventListenerCenter {
  public:
    EventListenerCenter() = delete;

    static constexpr const char* DefaultPoolKey = "default";

    [[nodiscard]] static std::shared_ptr<ListenerPool> Default();
    // The pool of that key, made and registered on first request. A pool stays usable through
    // the returned pointer after DestroyPool, but is no longer the key's.
    [[nodiscard]] static std::shared_ptr<ListenerPool> GetPool(const std::string& key);
    static void DestroyPool(const std::string& key);
    [[nodiscard]] static bool HasPool(const std::string& key);

    // On the default pool, tied to target.
    template <class T>
    static typename ReactiveProperty<T>::Subscription Subscribe(
        const std::string& key, Engine::Object* target,
        const typename ActionDef<T>::ValueAction& action,
        const typename ActionDef<T>::ValueFilter& filter = nullptr) {
        return Default()->SubscribeUntilDestroy<T>(key, target, action, filter);
    }
    template <class T>
    static typename ReactiveProperty<T>::Subscription Subscribe(
        const std::string& key, Engine::Object* target, const typename ActionDef<T>::Action& action,
        const typename ActionDef<T>::Filter& filter = nullptr) {
        return Default()->SubscribeUntilDestroy<T>(key, target, action, filter);
    }
    template <class T>
    static void TriggerEvent(const std::string& key, T value) {
        Default()->Trigger<T>(key, std::move(value));
    }

    // Drops every pool. For tests; part of the process-wide reset.
    static void Reset();
};

}  // namespace Vorlin::Tools
