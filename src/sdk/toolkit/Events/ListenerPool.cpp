/*
 * Keeps the named pools in one process-wide map and re-announces a property by key. Pools are
 * shared pointers, so dropping one from the map leaves it alive for whoever still holds it.
 */
#include "sdk/toolkit/Events/ListenerPool.h"

#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Tools {
namespace {

using Pools = std::map<std::string, std::shared_ptr<ListenerPool>>;

Pools& State() {
    return ProcessState<Pools, &EventListenerCenter::Reset>::Get();
}

}  // namespace

void ListenerPool::ForceNotify(const std::string& key) {
    // A lookup with find, since indexing would register an empty slot for an unknown key.
    const auto found = _listeners.find(key);
    if (found != _listeners.end()) {
        // Held while it runs: a subscriber may destroy the pool.
        const std::shared_ptr<IReactiveProperty> property = found->second;
        property->NotifyAll();
    }
}

std::shared_ptr<ListenerPool> EventListenerCenter::Default() {
    return GetPool(DefaultPoolKey);
}

std::shared_ptr<ListenerPool> EventListenerCenter::GetPool(const std::string& key) {
    auto& pool = State()[key];
    if (!pool) {
        pool = std::make_shared<ListenerPool>();
    }
    return pool;
}

void EventListenerCenter::DestroyPool(const std::string& key) {
    State().erase(key);
}

bool EventListenerCenter::HasPool(const std::string& key) {
    return State().contains(key);
}

void EventListenerCenter::Reset() {
    // The pools are moved out first, so they are released only on return, when the map is already
    // empty.
    Pools dropped = std::move(State());
    State().clear();
}

}  // namespace Vorlin::Tools
