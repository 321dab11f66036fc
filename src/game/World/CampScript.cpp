/*
 * Loads the camp level saved under the scene's name, checks that the map's tables reach the top
 * level and passes the level to the camp's animator. Init has to run first, as it sets the key
 * prefix that LevelUp saves under. An upgrade runs from StartBaseLevelUp through the camera to
 * LevelUp, which raises currentLevel, stores it and brings temporaryLevel into line. Capacity is
 * read at temporaryLevel, but the price and the next capacity at currentLevel.
 */
#include "game/World/CampScript.h"

#include <algorithm>

#include "game/Boot/GameState.h"
#include "game/Economy/OfflineEarnings.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/TableEntry.h"
#include "game/View/CameraController.h"
#include "game/World/WorkersController.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

}  // namespace

void CampScript::Init() {
    prefix_ = Game().game.sceneName;
    if (_maxLevel < 0) {
        throw ConfigurationError(*this, "_maxLevel", "is negative");
    }
    // Level 0 needs a capacity but no price, as nothing is bought to reach it: a _maxLevel of 3
    // takes four capacities and three prices.
    if (static_cast<int>(_maxWorkersPerLevel.size()) < _maxLevel + 1) {
        throw ConfigurationError(*this, "_maxWorkersPerLevel",
                                 "needs " + std::to_string(_maxLevel + 1) + " entries, has " +
                                     std::to_string(_maxWorkersPerLevel.size()));
    }
    if (static_cast<int>(_prices.size()) < _maxLevel) {
        throw ConfigurationError(*this, "_prices",
                                 "needs " + std::to_string(_maxLevel) + " entries, has " +
                                     std::to_string(_prices.size()));
    }
    PatchData();
    // The animator gets the saved level before InitBaseLevel can replace a 0, which keeps a level
    // worked out from the workers off the screen.
    ApplyCurrentLevel();
    InitBaseLevel();
    Find<WorkersController>()->CanShowBaseUpgradeButton();
}

void CampScript::PatchData() {
    currentLevel = temporaryLevel = std::max(0, DataSave::Get(prefix_ + BaseLevelSuffix, 0));
}

void CampScript::ApplyCurrentLevel() {
    if (_baseAnimator) {
        _baseAnimator->SetInteger(BaseLevelParameter, currentLevel);
    }
}

void CampScript::InitBaseLevel() {
    if (currentLevel != 0) {
        return;
    }
    // A camp at level 0 (or a save from before the camp): the first level whose capacity holds
    // the workers there are, neither stored nor shown.
    const int workers = Find<WorkersController>()->numWorkers;
    // With capacities 5, 10 and 20 and 8 workers, level 0 fails (5 < 8) and level 1 fits, so both
    // levels become 1. If no capacity is large enough, both stay 0.
    for (int level = 0; level <= _maxLevel; ++level) {
        if (_maxWorkersPerLevel[static_cast<std::size_t>(level)] >= workers) {
            currentLevel = temporaryLevel = level;
            return;
        }
    }
}

int CampScript::GetMaxWorker() const {
    const int* capacity = EntryOrLast(_maxWorkersPerLevel, temporaryLevel);
    return capacity != nullptr ? *capacity : 0;
}

int CampScript::GetPopulationIncrease() const {
    if (currentLevel >= _maxLevel) {
        return 0;
    }
    const int* capacity = EntryOrLast(_maxWorkersPerLevel, currentLevel + 1);
    return capacity != nullptr ? *capacity : 0;
}

std::string CampScript::GetCurrentPrice() const {
    const std::string* price = EntryOrLast(_prices, currentLevel);
    return price != nullptr ? *price : std::string("0");
}

void CampScript::StartBaseLevelUp() {
    // The camera (a manager every map has) flies here and calls LevelUp when it lands, or at
    // once when another flight ends its own early.
    Find<CameraController>()->OnBaseUpgrade(transform()->position());
}

void CampScript::LevelUp() {
    // A call at the top level ends here, with nothing saved or reported.
    if (currentLevel >= _maxLevel) {
        return;
    }
    currentLevel += 1;
    Find<WorkersController>()->CanShowBaseUpgradeButton();
    ApplyCurrentLevel();
    DataSave::Set(prefix_ + BaseLevelSuffix, currentLevel);
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        analytics->OnUpgradeBase(currentLevel, Find<OfflineEarnings>()->GetElapsedTime());
    }
    // Closes the gap a purchase may have opened, so capacity and price refer to the same level
    // again.
    temporaryLevel = currentLevel;
}

void RegisterCampTypes() {
    Engine::TypeRegistry::Global()
        .Add<CampScript, Engine::Behaviour>("CampScript")
        .Field("_maxLevel", &CampScript::_maxLevel)
        .Field("_baseAnimator", &CampScript::_baseAnimator)
        .Field("_maxWorkersPerLevel", &CampScript::_maxWorkersPerLevel)
        .Field("_prices", &CampScript::_prices);
}

}  // namespace Dunmere
