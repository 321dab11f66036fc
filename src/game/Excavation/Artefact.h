#pragma once
// One artefact: a settings asset with its levels' values and texts, and the level the player has
// reached (kept in the data cache, game-wide).
#include <string>
#include <vector>

#include "game/Excavation/ArtefactType.h"
#include "platform/engine/ScriptableObject.h"

namespace Dunmere {

class Artefact final : public Engine::ScriptableObject {
  public:
    ArtefactType Type = ArtefactType::SPEED;
    std::vector<float> Values;
    std::string Title;
    std::string Description;
    std::string Sign;
    std::string Unite;
    int LevelMax = 0;
    std::string SaveString;
    int _currentLevel = 0;
    float _currentValue = 0.0f;

    void Init() {}
    void LevelUp() {}
    [[nodiscard]] int GetCurrentLevel() const { return _currentLevel; }
    [[nodiscard]] float GetCurrentValue() const { return _currentValue; }
    [[nodiscard]] bool IsLevelMax() const { return _currentLevel >= LevelMax; }
};

}  // namespace Dunmere
