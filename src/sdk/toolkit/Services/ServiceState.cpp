/*
 * Keeps one process-wide list of reset functions and runs them on request, ordered by stage. Both
 * functions reach the list through Resets() and hold its lock only while touching it.
 */
#include "sdk/toolkit/Services/ServiceState.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Vorlin::Tools {
namespace {

struct Entry {
    ServiceReset reset;
    ResetStage stage;
};

struct Registry {
    std::mutex lock;
    std::vector<Entry> resets;
};

Registry& Resets() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterServiceReset(ServiceReset reset, ResetStage stage) {
    if (reset == nullptr) {
        return;
    }
    auto& registry = Resets();
    const std::scoped_lock guard(registry.lock);
    // Only the function is compared, so a repeated registration keeps the first one's stage and
    // place.
    const bool known = std::any_of(registry.resets.begin(), registry.resets.end(),
                                   [reset](const Entry& entry) { return entry.reset == reset; });
    if (!known) {
        registry.resets.push_back(Entry{reset, stage});
    }
}

void ResetServiceState() {
    std::vector<Entry> resets;
    {
        auto& registry = Resets();
        const std::scoped_lock guard(registry.lock);
        // The resets run from a copy, unlocked, because one may register another, which takes this
        // non-recursive mutex.
        resets = registry.resets;
    }
    std::stable_sort(resets.begin(), resets.end(), [](const Entry& left, const Entry& right) {
        // Functions registered as a (State), b (Instances), c (State) run as b, a, c.
        return left.stage < right.stage;
    });
    for (const Entry& entry : resets) {
        entry.reset();
    }
}

}  // namespace Vorlin::Tools
