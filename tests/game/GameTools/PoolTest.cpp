/*
 * Checks object pooling from the caller's side: spawning from a template, returning instances at
 * once or after a delay, size limits, preloading, and the registry of pools. The fixture registers
 * the types, starts a runtime and builds an inactive template whose child counts spawn and despawn
 * messages. Tests pass that template to the static PoolManager calls, then look at the PoolScript
 * found for it, at the instances themselves and at their counters. Anything that waits on time or
 * on a deferred destroy needs Step() before it can be checked.
 */
#include <gtest/gtest.h>

#include "game/GameTools/PoolManager.h"
#include "game/GameTools/PoolScript.h"
#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace {

using Dunmere::PoolManager;
using Dunmere::PoolScript;
using Engine::GameObject;

const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Counts the pool messages its object receives.
class SpawnCounter final : public Engine::Behaviour {
  public:
    // Both counts belong to one instance and are never reset, so a reused instance carries its
    // totals on: spawned, returned and spawned again gives 2 spawns and 1 despawn.
    int spawns = 0;
    int despawns = 0;
    void OnSpawn() { ++spawns; }
    void OnDespawn() { ++despawns; }
};

class PoolTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The pool sends its messages by method name, so both handlers are registered under the
        // exact names they are called by. Registration comes before StartRuntime().
        Engine::TypeRegistry::Global()
            .Add<SpawnCounter, Engine::Behaviour>("SpawnCounter")
            .Method("OnSpawn", &SpawnCounter::OnSpawn)
            .Method("OnDespawn", &SpawnCounter::OnDespawn);
        Dunmere::RegisterPoolTypes();
        StartRuntime();
        // The template: an inactive scene object with a child that hears the messages.
        coin_ = GameObject::Create("CoinFX");
        GameObject* child = GameObject::Create("Label");
        child->transform()->SetParent(coin_->transform());
        // The counter sits on the child, not on the root, so a count of 1 also proves that
        // messages reach below the instance's root.
        child->AddComponent<SpawnCounter>();
        coin_->SetActive(false);
        Step();
    }

    // The argument true includes inactive objects. Without it the counter of a returned instance,
    // which is inactive, would not be found and the dereference would fail.
    static SpawnCounter& CounterOf(GameObject* instance) {
        return *instance->GetComponentInChildren<SpawnCounter>(true);
    }

    GameObject* coin_ = nullptr;
};

TEST_F(PoolTest, FirstSpawnMakesAnUnlimitedPoolAndNamesItsInstances) {
    GameObject* first = PoolManager::Spawn(*coin_, {1, 2, 3}, kNoRotation);
    GameObject* second = PoolManager::Spawn(*coin_, {0, 0, 0}, kNoRotation);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // No CreatePool() call came before: the first Spawn() made this pool, with limit off. Its
    // object is named "PoolScript " plus the template's name, and its instances are numbered from
    // 001 with three digits.
    PoolScript* pool = PoolManager::FindPool(*coin_);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject()->name(), "PoolScript CoinFX");
    EXPECT_FALSE(pool->limit);
    EXPECT_EQ(first->name(), "CoinFX(Clone)001");
    EXPECT_EQ(second->name(), "CoinFX(Clone)002");
    EXPECT_EQ(first->transform()->parent(), pool->gameObject()->transform());
    EXPECT_EQ(first->transform()->position(), glm::vec3(1, 2, 3));
    // The template is inactive, so the pool has to activate each instance itself.
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(CounterOf(first).spawns, 1);
}

TEST_F(PoolTest, LimitedPoolRefusesWhenFullAndReusesWhatComesBack) {
    // Arguments: nothing preloaded, limit on, at most 2 instances. With a and b both out, the
    // third Spawn() returns null instead of growing the pool.
    PoolManager::CreatePool(*coin_, 0, true, 2);
    GameObject* a = PoolManager::Spawn(*coin_, {}, kNoRotation);
    GameObject* b = PoolManager::Spawn(*coin_, {}, kNoRotation);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(PoolManager::Spawn(*coin_, {}, kNoRotation), nullptr);

    PoolManager::Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(CounterOf(a).despawns, 1);
    PoolManager::Despawn(a);  // already waiting: nothing changes
    EXPECT_EQ(CounterOf(a).despawns, 1);
    EXPECT_EQ(PoolManager::FindPool(*coin_)->inactive.size(), 1u);

    // One instance waits, so the limit of 2 no longer blocks: a itself comes back, moved to the
    // new position and told OnSpawn a second time.
    EXPECT_EQ(PoolManager::Spawn(*coin_, {5, 0, 0}, kNoRotation), a);
    EXPECT_EQ(a->transform()->position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(CounterOf(a).spawns, 2);
}

TEST_F(PoolTest, DelayedDespawnWaitsInGameTime) {
    GameObject* pop = PoolManager::Spawn(*coin_, {}, kNoRotation);
    PoolManager::Despawn(pop, 1.0f);
    // At 60 frames a second, 30 frames are half of the one second delay.
    Step(30);
    EXPECT_TRUE(pop->activeSelf());
    // Time stands still at time scale 0: the return waits with it.
    Engine::Time::SetTimeScale(0.0f);
    Step(120);
    EXPECT_TRUE(pop->activeSelf());
    Engine::Time::SetTimeScale(1.0f);
    // Counted frames are 30 + 32 = 62, about 1.03 s, just past the delay. The 120 frames at scale
    // 0 add nothing; had they counted, the instance would have gone back during them.
    Step(32);
    EXPECT_FALSE(pop->activeSelf());
    EXPECT_TRUE(PoolManager::FindPool(*coin_)->active.empty());

    // Zero or a negative delay: back at once.
    GameObject* again = PoolManager::Spawn(*coin_, {}, kNoRotation);
    PoolManager::Despawn(again, -1.0f);
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(PoolTest, DelayedDespawnLeavesAnInstanceSomethingElseDeactivated) {
    GameObject* pop = PoolManager::Spawn(*coin_, {}, kNoRotation);
    PoolManager::Despawn(pop, 0.5f);
    pop->SetActive(false);
    // 60 frames are twice the 0.5 s delay. When it runs out the instance is already inactive, so
    // no message is sent and the pool still lists it as active.
    Step(60);
    EXPECT_EQ(CounterOf(pop).despawns, 0);
    EXPECT_TRUE(PoolManager::FindPool(*coin_)->HoldsActive(pop));
}

TEST_F(PoolTest, PreloadAndDestroyingUnusedInstances) {
    PoolManager::CreatePool(*coin_, 3, false, 0);
    PoolScript* pool = PoolManager::FindPool(*coin_);
    ASSERT_EQ(pool->inactive.size(), 3u);
    EXPECT_FALSE(pool->inactive[0]->activeSelf());
    std::vector<GameObject*> out;
    // Five spawns against three preloaded: three reuse waiting instances and two are created, so
    // five wait once all are returned.
    for (int i = 0; i < 5; ++i) {
        out.push_back(PoolManager::Spawn(*coin_, {}, kNoRotation));
    }
    for (GameObject* instance : out) {
        PoolManager::Despawn(instance);
    }
    ASSERT_EQ(pool->inactive.size(), 5u);
    // Index 3 is the first entry past the preload of 3. The Ref turns null once the object is
    // destroyed, which a raw pointer could not show.
    Engine::Ref<GameObject> fourth = pool->inactive[3];
    // With true the preloaded number is kept: 5 waiting shrink to 3. The list shrinks at once,
    // while the objects go during the next Step().
    PoolManager::DestroyAllInactive(true);
    EXPECT_EQ(pool->inactive.size(), 3u);
    Step();
    EXPECT_EQ(fourth, nullptr) << "destroyed beyond the preload";

    pool->DestroyCount(10);  // more than are waiting: all of them
    EXPECT_TRUE(pool->inactive.empty());
}

TEST_F(PoolTest, DeactivatePoolReturnsEveryInstanceLastFirst) {
    GameObject* a = PoolManager::Spawn(*coin_, {}, kNoRotation);
    GameObject* b = PoolManager::Spawn(*coin_, {}, kNoRotation);
    PoolManager::DeactivatePool(*coin_);
    PoolScript* pool = PoolManager::FindPool(*coin_);
    ASSERT_EQ(pool->inactive.size(), 2u);
    // The active list is emptied from its back: b, spawned last, is returned first and so takes
    // index 0.
    EXPECT_EQ(pool->inactive[0].get(), b);
    EXPECT_EQ(pool->inactive[1].get(), a);
}

TEST_F(PoolTest, RegistryForgetsPoolsThatAreGoneAndEmptiesWithItsManager) {
    // Spawning works without a PoolManager component, as the other tests show. This one exists so
    // that its destruction can be observed.
    GameObject* manager = GameObject::Create("Pools");
    manager->AddComponent<PoolManager>();
    (void)PoolManager::Spawn(*coin_, {}, kNoRotation);
    PoolScript* pool = PoolManager::FindPool(*coin_);
    ASSERT_NE(pool, nullptr);

    // A pool whose object was destroyed by someone else is no longer handed out.
    Engine::Destroy(pool->gameObject());
    Step();
    EXPECT_EQ(PoolManager::FindPool(*coin_), nullptr);
    EXPECT_TRUE(PoolManager::Pools().empty());
    GameObject* fresh = PoolManager::Spawn(*coin_, {}, kNoRotation);
    ASSERT_NE(fresh, nullptr);
    // Numbering belongs to the pool: the replacement starts again at 001.
    EXPECT_EQ(fresh->name(), "CoinFX(Clone)001");

    // The manager's end (its scene unloading) empties the registry.
    Engine::Destroy(manager);
    Step();
    EXPECT_TRUE(PoolManager::Pools().empty());
    // Destroying the manager empties the registry but leaves the instance alive, so fresh can
    // still be read here.
    EXPECT_EQ(PoolManager::GetPool(fresh), nullptr);
    PoolManager::Despawn(fresh);  // no pool holds it: left alone
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(PoolTest, RegistryEmptiesWhenTheSceneOfItsPoolsUnloads) {
    (void)PoolManager::Spawn(*coin_, {}, kNoRotation);
    ASSERT_EQ(PoolManager::Pools().size(), 1u);
    auto& scenes = runtime().scenes();
    const int old = scenes.activeHandle();
    const int next = scenes.Create("Next", -1, "");
    // The new scene becomes active before the old one, which holds the pool, is unloaded.
    ASSERT_TRUE(scenes.SetActive(next));
    scenes.Unload(old);
    Step();
    EXPECT_TRUE(PoolManager::Pools().empty());
}

}  // namespace
