#include "game/Excavation/ArtefactManager.h"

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

void ArtefactManager::Init() {
    speedBoost = DataSave::Get(SpeedKey, 1.0f);
    profitBoost = DataSave::Get(ProfitKey, 1.0f);
    expeditionSpeedBoost = DataSave::Get(ExpeditionSpeedKey, 0.0f);
    upgradeCostBoost = DataSave::Get(UpgradeCostKey, 1.0f);
    taptapBoost = DataSave::Get(TapTapKey, 1.0f);
    superviorBoost = DataSave::Get(SupervisorKey, 1.0f);
    luckBoost = DataSave::Get(LuckKey, 0.0f);
}

void ArtefactManager::UpdateSpeedBoost(float value, int /*level*/) {
    Keep(speedBoost, SpeedKey, 1.0f + value / 100.0f);
}

void ArtefactManager::UpdateProfitBoost(float value, int /*level*/) {
    profitBoost = 1.0f + value / 100.0f;
    OnUpgradeProfitBoost.Emit();
    DataSave::Set(ProfitKey, profitBoost);
}

void ArtefactManager::UpdateExpeditionSpeedBoost(float value, int /*level*/) {
    Keep(expeditionSpeedBoost, ExpeditionSpeedKey, value);
}

void ArtefactManager::UpdateUpgradeCostBoost(float value, int /*level*/) {
    upgradeCostBoost = 1.0f - value / 100.0f;
    OnUpgradeCostBoost.Emit();
    DataSave::Set(UpgradeCostKey, upgradeCostBoost);
}

void ArtefactManager::UpdateTapTapBoost(float value, int /*level*/) {
    Keep(taptapBoost, TapTapKey, 1.0f + value / 100.0f);
}

void ArtefactManager::UpdateSupervisorBoost(float value, int /*level*/) {
    Keep(superviorBoost, SupervisorKey, 1.0f + value / 100.0f);
}

void ArtefactManager::UpdateLuckBoost(float value, int /*level*/) {
    Keep(luckBoost, LuckKey, value / 100.0f);
}

void RegisterArtefactManagerTypes() {
    Engine::TypeRegistry::Global().Add<ArtefactManager, Engine::Behaviour>("ArtefactManager");
}

}  // namespace Dunmere
