#pragma once
// The camp of a map: its level sets how many (normal) workers the map may have. When the workers
// fill it the worker upgrade gives way to the camp upgrade; a bought level applies its capacity
// at once (temporaryLevel) and the camp itself catches up when the camera's flight to it lands
// (currentLevel, stored as "<map>_base_level").
//
//   if (workers.numWorkers < camp->GetMaxWorker()) ...
//   camp->StartBaseLevelUp();   // after the payment
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/animation/Animator.h"

namespace Dunmere {

class CampScript final : public Engine::Behaviour {
  public:
    static constexpr const char* BaseLevelSuffix = "_base_level";
    static constexpr const char* BaseLevelParameter = "BaseLevel";

    // The last camp level.
    int _maxLevel = 0;
    // The camp's look, by its integer parameter "BaseLevel".
    Engine::Ref<Engine::Animator> _baseAnimator;
    // Worker capacity of each level, from level 0 (_maxLevel + 1 entries).
    std::vector<int> _maxWorkersPerLevel;
    // Decimal price of the upgrade from each level, from level 0 (_maxLevel entries).
    std::vector<std::string> _prices;
    int currentLevel = 0;
    // currentLevel, plus a bought level the camera's flight has not yet applied.
    int temporaryLevel = 0;

    // Map start (13th in the map's order). A table shorter than _maxLevel needs is an error of
    // the map naming the field.
    void Init();
    // Capacity at temporaryLevel.
    [[nodiscard]] int GetMaxWorker() const;
    [[nodiscard]] bool IsLevelMax() const { return temporaryLevel >= _maxLevel; }
    // The next level's capacity (not the difference); 0 at the top.
    [[nodiscard]] int GetPopulationIncrease() const;
    // The price of the upgrade from currentLevel.
    [[nodiscard]] std::string GetCurrentPrice() const;
    // After a purchase: the camera flies to the camp and calls LevelUp when it lands (or at
    // once when the flight ends early).
    void StartBaseLevelUp();
    void LevelUp();

  private:
    void PatchData();
    void ApplyCurrentLevel();
    void InitBaseLevel();

    std::string prefix_;
};

void RegisterCampTypes();

}  // namespace Dunmere
