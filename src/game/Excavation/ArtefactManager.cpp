/*
 * Turns an artefact's value into a game-wide boost. Init reads the saved boosts and starts the map
 * figures; later each Update method passes the new level to the figures of its type, computes the
 * boost and writes it back under its key. A boost is computed afresh from the value, never added
 * to the old one, so repeating an update gives the same result.
 */
#include "game/Excavation/ArtefactManager.h"

#include <stdexcept>
#include <string>

#include "game/Excavation/Artefact.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

// Sets a boost and saves it.
void Keep(float& boost, const char* key, float value) {
    boost = value;
    DataSave::Set(key, boost);
}

}  // namespace

// A boost with nothing saved starts neutral: 1 for the factors, 0 for the seconds and the luck,
// which are amounts. Empty entries in _artifacts are skipped.
void ArtefactManager::Init() {
    speedBoost = DataSave::Get(SpeedKey, 1.0f);
    profitBoost = DataSave::Get(ProfitKey, 1.0f);
    expeditionSpeedBoost = DataSave::Get(ExpeditionSpeedKey, 0.0f);
    upgradeCostBoost = DataSave::Get(UpgradeCostKey, 1.0f);
    taptapBoost = DataSave::Get(TapTapKey, 1.0f);
    superviorBoost = DataSave::Get(SupervisorKey, 1.0f);
    luckBoost = DataSave::Get(LuckKey, 0.0f);
    for (const auto& figure : _artifacts) {
        if (figure) {
            figure->Init();
        }
    }
}

void ArtefactManager::ApplyCurrentLevel(ArtefactType type, int level) {
    // Refuses a value no artefact has (SaveStringOf names "Type").
    (void)Artefact::SaveStringOf(type);
    // For another type the loop stops at its first match, so a later figure of that type keeps the
    // level it had.
    const bool everyFigure = type == ArtefactType::LUCK_EXPEDITION;
    for (const auto& figure : _artifacts) {
        if (figure && figure->artefactType == type) {
            figure->ApplyCurrentLevel(level);
            if (!everyFigure) {
                return;
            }
        }
    }
}

// The value is a percentage: 20 gives 1 + 20 / 100 = 1.2.
void ArtefactManager::UpdateSpeedBoost(float value, int level) {
    ApplyCurrentLevel(ArtefactType::SPEED, level);
    Keep(speedBoost, SpeedKey, 1.0f + value / 100.0f);
}

void ArtefactManager::UpdateProfitBoost(float value, int level) {
    ApplyCurrentLevel(ArtefactType::PROFIT, level);
    profitBoost = 1.0f + value / 100.0f;
    // Listeners run before the save, so they must read profitBoost and not the store, which still
    // holds the old value.
    OnUpgradeProfitBoost.Emit();
    DataSave::Set(ProfitKey, profitBoost);
}

void ArtefactManager::UpdateExpeditionSpeedBoost(float value, int level) {
    ApplyCurrentLevel(ArtefactType::EXPEDITION_SPEED, level);
    Keep(expeditionSpeedBoost, ExpeditionSpeedKey, value);
}

void ArtefactManager::UpdateUpgradeCostBoost(float value, int level) {
    ApplyCurrentLevel(ArtefactType::GLOBAL_COST, level);
    // A percentage off: 15 gives 1 - 0.15 = 0.85.
    upgradeCostBoost = 1.0f - value / 100.0f;
    OnUpgradeCostBoost.Emit();
    DataSave::Set(UpgradeCostKey, upgradeCostBoost);
}

void ArtefactManager::UpdateTapTapBoost(float value, int level) {
    ApplyCurrentLevel(ArtefactType::TAP_POWER, level);
    Keep(taptapBoost, TapTapKey, 1.0f + value / 100.0f);
}

void ArtefactManager::UpdateSupervisorBoost(float value, int level) {
    ApplyCurrentLevel(ArtefactType::SUPERVISOR_ASSISTANT, level);
    Keep(superviorBoost, SupervisorKey, 1.0f + value / 100.0f);
}

void ArtefactManager::UpdateLuckBoost(float value, int level) {
    ApplyCurrentLevel(ArtefactType::LUCK_EXPEDITION, level);
    // A value of 5 gives 0.05, which ExcavationController::ChooseTry adds to its base chance.
    Keep(luckBoost, LuckKey, value / 100.0f);
}

void RegisterArtefactManagerTypes() {
    Engine::TypeRegistry::Global()
        .Add<ArtefactManager, Engine::Behaviour>("ArtefactManager")
        .Field("speedBoost", &ArtefactManager::speedBoost)
        .Field("profitBoost", &ArtefactManager::profitBoost)
        .Field("expeditionSpeedBoost", &ArtefactManager::expeditionSpeedBoost)
        .Field("upgradeCostBoost", &ArtefactManager::upgradeCostBoost)
        .Field("taptapBoost", &ArtefactManager::taptapBoost)
        .Field("superviorBoost", &ArtefactManager::superviorBoost)
        .Field("luckBoost", &ArtefactManager::luckBoost)
        .Field("_artifacts", &ArtefactManager::_artifacts);
}

}  // namespace Dunmere
