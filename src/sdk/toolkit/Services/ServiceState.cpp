#include "sdk/toolkit/Services/ServiceState.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Vorlin::Tools {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<ServiceReset> resets;
};

Registry& Resets() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterServiceReset(ServiceReset reset) {
    if (reset == nullptr) {
        return;
    }
    auto& registry = Resets();
    const std::scoped_lock guard(registry.lock);
    if (std::find(registry.resets.begin(), registry.resets.end(), reset) == registry.resets.end()) {
        registry.resets.push_back(reset);
    }
}

void ResetServiceState() {
    std::vector<ServiceReset> resets;
    {
        auto& registry = Resets();
        const std::scoped_lock guard(registry.lock);
        resets = registry.resets;
    }
    for (ServiceReset reset : resets) {
        reset();
    }
}

}  // namespace Vorlin::Tools
