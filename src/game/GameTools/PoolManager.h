#pragma once
// The registry of object pools, keyed by template, and the entry point the game calls: the first
// Spawn of a template makes an unlimited pool for it on a new object "PoolScript <template>".
//
//   auto* pop = PoolManager::Spawn(*coinTemplate, worker.position(), glm::quat{1, 0, 0, 0});
//   PoolManager::Despawn(pop, 1.0f);
//
// The registry is process-wide; it forgets a pool whose object has gone (with its scene, say)
// and empties when a PoolManager component is destroyed (the scene that holds it ends).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

class PoolScript;

class PoolManager final : public Engine::Behaviour {
  public:
    void OnDestroy() override;

    [[nodiscard]] static Engine::GameObject* Spawn(const Engine::GameObject& templateObject,
                                                   glm::vec3 position, glm::quat rotation);
    // A missing instance, or one no pool holds as handed out, is left alone; time > 0 returns it
    // after that many seconds of game time, otherwise at once.
    static void Despawn(Engine::GameObject* instance, float time = 0.0f);
    static void CreatePool(const Engine::GameObject& templateObject, int preLoad, bool limit,
                           int maxCount);
    static void Add(PoolScript* poolScript);
    [[nodiscard]] static PoolScript* GetPool(const Engine::GameObject* instance);
    [[nodiscard]] static PoolScript* FindPool(const Engine::GameObject& templateObject);
    static void DeactivatePool(const Engine::GameObject& templateObject);
    static void DestroyAllInactive(bool limitToPreLoad);
    static void DestroyPool(const Engine::GameObject& templateObject);
    static void DestroyAllPools();
    // The live pools, in registration order.
    [[nodiscard]] static std::vector<PoolScript*> Pools();
};

}  // namespace Dunmere
