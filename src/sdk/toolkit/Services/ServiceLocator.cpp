/*
 * Holds the cache behind GetService, one component reference per type. Keep fills it, Kept reads
 * it and drops an entry whose component is gone, and Reset empties it. The map is made on first
 * use, which also registers Reset with ResetServiceState().
 */
#include "sdk/toolkit/Services/ServiceLocator.h"

#include <map>
#include <string>

#include "platform/engine/Object.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Tools {
namespace {

using Container = std::map<std::type_index, Engine::Ref<Engine::Component>>;

// servicecontainer: made on first use.
Container& servicecontainer() {
    return ProcessState<Container, &ServiceLocator::Reset>::Get();
}

}  // namespace

Engine::Component* ServiceLocator::Kept(std::type_index type) {
    auto& container = servicecontainer();
    const auto it = container.find(type);
    if (it == container.end()) {
        return nullptr;
    }
    // Erasing the dead entry and returning null is what sends GetService back to search the
    // scenes.
    if (Engine::Component* alive = it->second.get()) {
        return alive;
    }
    container.erase(it);
    return nullptr;
}

void ServiceLocator::Keep(std::type_index type, Engine::Component* component) {
    // A null component leaves the type's present entry alone, while another component replaces it.
    if (component != nullptr) {
        servicecontainer().insert_or_assign(type, Engine::Ref<Engine::Component>(component));
    }
}

ServiceNotFoundError ServiceLocator::NotFound(bool createObjectIfNotFound) {
    return ServiceNotFoundError(
        std::string("Can't find requested service, and create new one is set to ") +
        (createObjectIfNotFound ? "True" : "False"));
}

void ServiceLocator::Reset() {
    servicecontainer().clear();
}

}  // namespace Vorlin::Tools
