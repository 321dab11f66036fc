#pragma once
// One object pool: a scene object whose children are the copies of one template, handed out and
// taken back instead of being created and destroyed each time. Instances are named after
// themselves (a copy's name, "CoinFX(Clone)") with a three-digit count: "CoinFX(Clone)001".
//
//   GameObject* pop = pool->Spawn(position, rotation);   // null when a limited pool is full
//   pool->Despawn(pop, 1.0f);                             // back after 1 s of game time
//
// Spawned instances get the message "OnSpawn" (the instance and all its children), returned
// ones "OnDespawn" before they are deactivated; components without the method are skipped.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

// A return to the pool after a delay.
struct PoolTimeObject {
    Engine::Ref<Engine::GameObject> instance;
    float time = 0.0f;
};

class PoolScript final : public Engine::Behaviour {
  public:
    // What the pool copies; a pool without a template does nothing.
    Engine::Ref<Engine::GameObject> templateObject;
    // Instances made when the pool starts.
    int preLoad = 0;
    // Whether maxCount applies.
    bool limit = false;
    // Most instances in use at once when limit is set.
    int maxCount = 0;
    // Handed out, in hand-out order.
    std::vector<Engine::Ref<Engine::GameObject>> active;
    // Waiting, in return order.
    std::vector<Engine::Ref<Engine::GameObject>> inactive;

    [[nodiscard]] int totalCount() const {
        return static_cast<int>(active.size() + inactive.size());
    }

    void Start() override;
    void OnDestroy() override;

    // Registers the pool and preloads it (when the component starts, and after CreatePool).
    void StartPool();
    void PreLoad();
    [[nodiscard]] Engine::GameObject* Spawn(glm::vec3 position, glm::quat rotation);
    void Despawn(Engine::GameObject* instance);
    void Despawn(Engine::GameObject* instance, float time);
    void DestroyUnused(bool limitToPreLoad);
    void DestroyCount(int count);

    // Whether the instance is one this pool has handed out.
    [[nodiscard]] bool HoldsActive(const Engine::GameObject* instance) const;

  private:
    [[nodiscard]] Engine::GameObject* NewInstance(glm::vec3 position, glm::quat rotation);
    void DestroyInactiveFrom(std::size_t first);

    bool started_ = false;
};

void RegisterPoolTypes();

}  // namespace Dunmere
