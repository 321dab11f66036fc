#pragma once
// The registry of object pools, one per template: the pool manager's process-wide data (held in
// the game's state, so that a test starts with none).
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Dunmere {

class PoolScript;

struct PoolRegistry {
    struct Entry {
        Engine::Ref<Engine::GameObject> templateObject;
        Engine::Ref<PoolScript> pool;
    };
    // In registration order; an entry whose pool or template is gone is dropped on the next use.
    std::vector<Entry> entries;
};

}  // namespace Dunmere
