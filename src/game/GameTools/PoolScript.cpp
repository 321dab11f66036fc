/*
 * Keeps each instance in one of two lists, active while handed out and inactive while waiting, and
 * moves it between them. StartPool adds the pool to the manager, then fills inactive up to
 * preLoad. Spawn takes from the front of inactive and Despawn appends to its back, so the
 * longest-waiting instance is reused first. A delayed return is a coroutine that ends in the plain
 * Despawn. The Destroy methods shrink inactive alone and leave handed-out instances untouched.
 */
#include "game/GameTools/PoolScript.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/GameTools/PoolManager.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

namespace {

using Engine::GameObject;
using Engine::Ref;

// "Name" followed by the count in at least three digits: "Name001".
std::string InstanceName(const std::string& name, int count) {
    char digits[16];
    // Three digits are a minimum: 7 gives "007" and 1000 gives "1000". Any int fits in the 16
    // bytes.
    std::snprintf(digits, sizeof digits, "%03d", count);
    return name + digits;
}

void Broadcast(GameObject& instance, const char* message) {
    instance.BroadcastMessage(message, {}, Engine::SendMessageOptions::DontRequireReceiver);
}

template <class List>
auto Find(List& list, const GameObject* instance) {
    return std::find_if(list.begin(), list.end(),
                        [instance](const Ref<GameObject>& held) { return held.get() == instance; });
}

// The parameters are held by value, so they live on between frames. Called at time 12 with a delay
// of 1, the deadline is 13 and the return happens on the first frame at or past it. An instance
// found destroyed or inactive ends the wait early.
Engine::Routine DespawnLater(PoolScript* pool, Ref<GameObject> instance, double deadline) {
    while (instance && instance->activeSelf() && Engine::Time::timeAsDouble() < deadline) {
        co_await Engine::NextFrame{};
    }
    if (instance && instance->activeSelf()) {
        pool->Despawn(instance.get());
    }
}

}  // namespace

void PoolScript::Start() {
    StartPool();
}

void PoolScript::StartPool() {
    if (started_ || !templateObject) {
        return;
    }
    // Set before preloading, so that a second call, such as Start after an explicit StartPool,
    // does not register the pool twice.
    started_ = true;
    PoolManager::Add(this);
    PreLoad();
}

void PoolScript::OnDestroy() {
    active.clear();
    inactive.clear();
}

GameObject* PoolScript::NewInstance(glm::vec3 position, glm::quat rotation) {
    GameObject* instance =
        Engine::Instantiate(*templateObject, position, rotation, gameObject()->transform());
    if (instance != nullptr) {
        // The new instance is in neither list yet, hence the + 1: the first one gets 001. The
        // number follows the current total, not a running counter.
        instance->SetName(InstanceName(instance->name(), totalCount() + 1));
    }
    return instance;
}

void PoolScript::PreLoad() {
    if (!templateObject) {
        return;
    }
    // Tops up to preLoad: with 3 instances held and preLoad 5, two are made.
    while (totalCount() < preLoad) {
        GameObject* instance = NewInstance(glm::vec3{0.0f}, glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
        if (instance == nullptr) {
            // Without this return the total would stop growing and the loop would not end.
            return;
        }
        instance->SetActive(false);
        inactive.emplace_back(instance);
    }
}

GameObject* PoolScript::Spawn(glm::vec3 position, glm::quat rotation) {
    if (!templateObject) {
        return nullptr;
    }
    // Instances destroyed by something else are no longer the pool's.
    std::erase_if(inactive, [](const Ref<GameObject>& held) { return !held; });
    std::erase_if(active, [](const Ref<GameObject>& held) { return !held; });

    GameObject* instance = nullptr;
    if (!inactive.empty()) {
        instance = inactive.front().get();
        inactive.erase(inactive.begin());
        instance->transform()->SetPosition(position);
        // The limit is tested only when nothing is waiting and a new instance would have to be
        // made.
        instance->transform()->SetRotation(rotation);
    } else if (limit && static_cast<int>(active.size()) >= maxCount) {
        return nullptr;
    } else {
        instance = NewInstance(position, rotation);
        if (instance == nullptr) {
            return nullptr;
        }
    }
    if (instance->transform()->parent() != gameObject()->transform()) {
        instance->transform()->SetParent(gameObject()->transform());
    }
    // Listed before the message goes out, so an OnSpawn handler can already despawn the instance.
    active.emplace_back(instance);
    instance->SetActive(true);
    Broadcast(*instance, "OnSpawn");
    return instance;
}

void PoolScript::Despawn(GameObject* instance) {
    if (instance == nullptr) {
        return;
    }
    auto held = Find(active, instance);
    // An instance that is not handed out is ignored, so returning it twice cannot put it in
    // inactive twice.
    if (held == active.end()) {
        return;
    }
    if (instance->transform()->parent() != gameObject()->transform()) {
        instance->transform()->SetParent(gameObject()->transform());
    }
    active.erase(held);
    inactive.emplace_back(instance);
    Broadcast(*instance, "OnDespawn");
    instance->SetActive(false);
}

void PoolScript::Despawn(GameObject* instance, float time) {
    if (instance == nullptr) {
        return;
    }
    PoolTimeObject later{Ref<GameObject>(instance), time};
    StartCoroutine(DespawnLater(this, later.instance, Engine::Time::timeAsDouble() + later.time));
}

bool PoolScript::HoldsActive(const GameObject* instance) const {
    return std::any_of(active.begin(), active.end(),
                       [instance](const Ref<GameObject>& held) { return held.get() == instance; });
}

// Works from the back, so the longest-waiting instances stay. With 6 waiting and first 4, the two
// latest returns are destroyed. Empty references are popped too.
void PoolScript::DestroyInactiveFrom(std::size_t first) {
    while (inactive.size() > first) {
        if (GameObject* instance = inactive.back().get()) {
            Engine::Destroy(instance);
        }
        inactive.pop_back();
    }
}

void PoolScript::DestroyUnused(bool limitToPreLoad) {
    // A negative preLoad counts as 0; cast directly, it would become a huge size and nothing would
    // be destroyed.
    DestroyInactiveFrom(limitToPreLoad ? static_cast<std::size_t>(std::max(preLoad, 0)) : 0);
}

void PoolScript::DestroyCount(int count) {
    if (static_cast<int>(inactive.size()) < count) {
        DestroyUnused(false);
        return;
    }
    // With 6 waiting and count 2, the first 4 are kept. A negative count destroys nothing.
    DestroyInactiveFrom(inactive.size() - static_cast<std::size_t>(std::max(count, 0)));
}

void RegisterPoolTypes() {
    // These strings are the names the registry knows the members by; "template" is a C++ keyword,
    // so the member itself is templateObject.
    Engine::TypeRegistry::Global()
        .Add<PoolScript, Engine::Behaviour>("PoolScript")
        .Field("template", &PoolScript::templateObject)
        .Field("preLoad", &PoolScript::preLoad)
        .Field("limit", &PoolScript::limit)
        .Field("maxCount", &PoolScript::maxCount)
        .Method("PreLoad", &PoolScript::PreLoad);
    Engine::TypeRegistry::Global().Add<PoolManager, Engine::Behaviour>("PoolManager");
}

}  // namespace Dunmere
