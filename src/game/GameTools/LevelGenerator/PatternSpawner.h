#pragma once
// Spawners: the role that instantiates chosen patterns and keeps the live ones. A settings asset,
// so that a game can swap it. The classic spawner lays each pattern at the previous one's end.
//
//   spawner->SetPreviousEndTransform(start);        // where the first pattern goes
//   PatternDescriptor* made = spawner->SpawnPattern(chosen);
//   spawner->DespawnAll();                         // BeforeDespawn on each; destroys nothing
#include <mutex>
#include <vector>

#include "game/GameTools/LevelGenerator/PatternDescriptor.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"

namespace Vorlin::Services::GameTools::LevelGenerator {

class LevelGeneratorBehaviour;

class PatternSpawner : public Engine::ScriptableObject {
  public:
    // The live patterns in spawn order; changed under listLock.
    std::vector<Engine::Ref<PatternDescriptor>> currentPatternList;
    Engine::Ref<LevelGeneratorBehaviour> levelGeneratorInstance;

    void Init(LevelGeneratorBehaviour& instance);
    // The live list itself, handed out without the lock.
    [[nodiscard]] std::vector<Engine::Ref<PatternDescriptor>>& GetCurrentPatterns() {
        return currentPatternList;
    }

    virtual PatternDescriptor* SpawnPattern(const PatternDescriptor& pattern) = 0;
    virtual void DespawnAll() = 0;

  protected:
    PatternSpawner() = default;
    std::mutex listLock;
};

class ClassicSpawner : public PatternSpawner {
  public:
    // Where the next pattern is placed; unset: the origin with no rotation.
    Engine::Ref<Engine::Transform> previousEnd;

    void SetPreviousEndTransform(Engine::Transform* newEndTransform) {
        previousEnd = newEndTransform;
    }
    // Instantiates the pattern at the placement, under the host's transform; the copy's own end
    // point (when set) is where the next one goes.
    PatternDescriptor* SpawnPattern(const PatternDescriptor& pattern) override;
    void DespawnAll() override;
};

}  // namespace Vorlin::Services::GameTools::LevelGenerator
