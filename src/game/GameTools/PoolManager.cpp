/*
 * Keeps one pool per template object and routes spawn and despawn calls to it. The functions share
 * one list in the game state, and lookups first drop entries whose pool or template is gone, so
 * later code can use both without a check. A spawn finds or makes the pool by its template, while
 * a despawn asks the pools in turn which one holds the instance as active.
 */
#include "game/GameTools/PoolManager.h"

#include <algorithm>

#include "game/Boot/GameState.h"
#include "game/GameTools/PoolScript.h"
#include "platform/engine/Runtime.h"

namespace Dunmere {

namespace {

using Engine::GameObject;

// The live entries: a pool whose object or template has gone is forgotten here.
std::vector<PoolRegistry::Entry>& LiveEntries() {
    auto& entries = Game().pools.entries;
    std::erase_if(entries, [](const PoolRegistry::Entry& entry) {
        return !entry.pool || !entry.templateObject;
    });
    return entries;
}

// The pointer goes into the vector, so use it at once: adding or dropping an entry can move the
// elements. Templates are matched by address, not by name.
PoolRegistry::Entry* EntryFor(const GameObject& templateObject) {
    auto& entries = LiveEntries();
    auto found = std::find_if(entries.begin(), entries.end(), [&](const PoolRegistry::Entry& e) {
        return e.templateObject.get() == &templateObject;
    });
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

void PoolManager::OnDestroy() {
    // Only the list is emptied here; the pool objects are not destroyed, unlike in
    // DestroyAllPools.
    Game().pools.entries.clear();
}

GameObject* PoolManager::Spawn(const GameObject& templateObject, glm::vec3 position,
                               glm::quat rotation) {
    if (EntryFor(templateObject) == nullptr) {
        CreatePool(templateObject, 0, false, 0);
    }
    // Looked up again because CreatePool returns nothing and does not itself add an entry; that
    // happens in Add.
    PoolRegistry::Entry* entry = EntryFor(templateObject);
    return entry != nullptr ? entry->pool->Spawn(position, rotation) : nullptr;
}

void PoolManager::Despawn(GameObject* instance, float time) {
    if (instance == nullptr) {
        return;
    }
    PoolScript* pool = GetPool(instance);
    if (pool == nullptr) {
        return;
    }
    if (time > 0.0f) {
        pool->Despawn(instance, time);
    } else {
        pool->Despawn(instance);
    }
}

void PoolManager::CreatePool(const GameObject& templateObject, int preLoad, bool limit,
                             int maxCount) {
    // A template that already has a pool keeps it, and the new settings are ignored.
    if (EntryFor(templateObject) != nullptr) {
        return;
    }
    GameObject* holder = GameObject::Create("PoolScript " + templateObject.name());
    auto* pool = holder->AddComponent<PoolScript>();
    pool->templateObject = Engine::Ref<GameObject>(const_cast<GameObject*>(&templateObject));
    pool->preLoad = preLoad;
    pool->limit = limit;
    pool->maxCount = maxCount;
    pool->StartPool();
}

void PoolManager::Add(PoolScript* poolScript) {
    // The first pool registered for a template wins; a second one for it is not listed.
    if (poolScript == nullptr || !poolScript->templateObject ||
        EntryFor(*poolScript->templateObject) != nullptr) {
        return;
    }
    Game().pools.entries.push_back(
        {poolScript->templateObject, Engine::Ref<PoolScript>(poolScript)});
}

PoolScript* PoolManager::GetPool(const GameObject* instance) {
    for (const auto& entry : LiveEntries()) {
        if (entry.pool->HoldsActive(instance)) {
            return entry.pool.get();
        }
    }
    return nullptr;
}

PoolScript* PoolManager::FindPool(const GameObject& templateObject) {
    PoolRegistry::Entry* entry = EntryFor(templateObject);
    return entry != nullptr ? entry->pool.get() : nullptr;
}

void PoolManager::DeactivatePool(const GameObject& templateObject) {
    PoolScript* pool = FindPool(templateObject);
    if (pool == nullptr) {
        return;
    }
    // Works from the back and drops empty references itself. For a live instance it relies on
    // Despawn taking it out of active; otherwise the loop would not end.
    while (!pool->active.empty()) {
        GameObject* last = pool->active.back().get();
        if (last == nullptr) {
            pool->active.pop_back();
            continue;
        }
        pool->Despawn(last);
    }
}

void PoolManager::DestroyAllInactive(bool limitToPreLoad) {
    // Pools returns a copy, so the registry may change during the loop.
    for (PoolScript* pool : Pools()) {
        pool->DestroyUnused(limitToPreLoad);
    }
}

void PoolManager::DestroyPool(const GameObject& templateObject) {
    auto& entries = LiveEntries();
    auto found = std::find_if(entries.begin(), entries.end(), [&](const PoolRegistry::Entry& e) {
        return e.templateObject.get() == &templateObject;
    });
    if (found == entries.end()) {
        return;
    }
    // The entry is still needed to reach the pool's object, so it is erased last.
    Engine::Destroy(found->pool->gameObject());
    entries.erase(found);
}

void PoolManager::DestroyAllPools() {
    for (PoolScript* pool : Pools()) {
        Engine::Destroy(pool->gameObject());
    }
    Game().pools.entries.clear();
}

std::vector<PoolScript*> PoolManager::Pools() {
    std::vector<PoolScript*> pools;
    for (const auto& entry : LiveEntries()) {
        pools.push_back(entry.pool.get());
    }
    return pools;
}

}  // namespace Dunmere
