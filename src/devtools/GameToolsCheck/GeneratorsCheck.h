#pragma once
// The developer scene's level generators: one generator per chooser, each laying a few patterns
// end to end from its own start spot, then letting them all go and starting again on the next
// level.
//
//   CheckPattern: a pattern of the scene; its copies remove themselves when let go.
//   GeneratorsCheckDriver: every `interval` seconds of game time, each generator spawns its next
//       pattern ({"level", "index", "score"}); after `patternsPerLevel` of them, DespawnAll, back
//       to the start spot, next level.
#include <vector>

#include "game/GameTools/LevelGenerator/LevelGeneratorBehaviour.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Vorlin::DevTools::GameToolsCheck {

class CheckPattern final : public Services::GameTools::LevelGenerator::PatternDescriptor {
  public:
    int spawned = 0;
    void AfterSpawn() override { ++spawned; }
    void BeforeDespawn() override;
};

class GeneratorsCheckDriver final : public Engine::Behaviour {
  public:
    // Each generator lays its patterns from its own transform.
    std::vector<Engine::Ref<Services::GameTools::LevelGenerator::LevelGeneratorBehaviour>>
        generators;
    float interval = 0.5f;
    int patternsPerLevel = 5;
    // What the choosers are told.
    int level = 0;
    int index = 0;
    int score = 0;

    void Start() override;
    void Update() override;

  private:
    void Restart();
    float elapsed_ = 0.0f;
};

}  // namespace Vorlin::DevTools::GameToolsCheck
