/*
 * Chains patterns end to end: each new copy goes where the last known end lies and, when it has an
 * end of its own, moves that place on for the next.
 */
#include "game/GameTools/LevelGenerator/PatternSpawner.h"

#include <glm/gtc/quaternion.hpp>

#include "game/GameTools/LevelGenerator/LevelGeneratorBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

namespace Vorlin::Services::GameTools::LevelGenerator {

void PatternSpawner::Init(LevelGeneratorBehaviour& instance) {
    levelGeneratorInstance = &instance;
}

PatternDescriptor* ClassicSpawner::SpawnPattern(const PatternDescriptor& pattern) {
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (const Engine::Transform* end = previousEnd.get()) {
        position = end->position();
        rotation = end->rotation();
    }
    Engine::Transform* parent = nullptr;
    if (const LevelGeneratorBehaviour* host = levelGeneratorInstance.get()) {
        parent = host->transform();
    }
    PatternDescriptor* instance = Engine::Instantiate(pattern, position, rotation, parent);
    if (instance == nullptr) {
        return nullptr;
    }
    {
        // The lock covers only the list change, so AfterSpawn may itself call SpawnPattern or
        // DespawnAll without locking listLock twice.
        std::lock_guard lock(listLock);
        currentPatternList.emplace_back(instance);
    }
    // Without an end point the old place stays, and the next pattern is laid from there again.
    if (Engine::Transform* end = instance->EndPoint()) {
        previousEnd = end;
    }
    instance->AfterSpawn();
    return instance;
}

void ClassicSpawner::DespawnAll() {
    // Held during the callbacks too, so BeforeDespawn must not spawn or despawn through this
    // spawner: one thread cannot lock a std::mutex twice.
    std::lock_guard lock(listLock);
    for (const auto& entry : currentPatternList) {
        if (PatternDescriptor* pattern = entry.get()) {
            pattern->BeforeDespawn();
        }
    }
    currentPatternList.clear();
}

}  // namespace Vorlin::Services::GameTools::LevelGenerator
