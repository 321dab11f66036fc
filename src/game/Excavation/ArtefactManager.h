#pragma once
// The permanent boosts the artefacts give, kept game-wide in the save store and read by the rest
// of the game: the workers' speed, profit and tap power, the upgrade prices, the VIP's reward,
// the dig time and the artefact chance.
//
//   const float price = base * artefacts->upgradeCostBoost;
//   artefacts->OnUpgradeCostBoost.Connect([this] { UpdatePrice(); }).Release();
//
// Each update lets the map figures of its type play the new level first (the first figure of the
// type; every luck figure), then sets the boost, raises its event where it has one and saves it.
#include <vector>

#include "game/Excavation/ArtefactType.h"
#include "game/Excavation/BaseArtefactScript.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

class ArtefactManager final : public Engine::Behaviour {
  public:
    static constexpr const char* SpeedKey = "artifact_speed_boost";
    static constexpr const char* ProfitKey = "artifact_profit_boost";
    static constexpr const char* ExpeditionSpeedKey = "artifact_expedition_speed_boost";
    static constexpr const char* UpgradeCostKey = "artifact_upgrade_cost_boost";
    static constexpr const char* TapTapKey = "artifact_tap_tap_boost";
    static constexpr const char* SupervisorKey = "artifact_supervisor_boost";
    static constexpr const char* LuckKey = "artifact_luck_boost";

    float speedBoost = 1.0f;
    float profitBoost = 1.0f;
    // Seconds taken off every dig.
    float expeditionSpeedBoost = 0.0f;
    float upgradeCostBoost = 1.0f;
    float taptapBoost = 1.0f;
    float superviorBoost = 1.0f;
    float luckBoost = 0.0f;

    // The map figures (editor-set).
    std::vector<Engine::Ref<BaseArtefactScript>> _artifacts;

    // The upgrade prices changed (raised after upgradeCostBoost is set).
    Engine::Signal<> OnUpgradeCostBoost;
    // The profit boost changed (raised after profitBoost is set).
    Engine::Signal<> OnUpgradeProfitBoost;

    // Reads the seven boosts and starts the map figures (fifth in the map's start-up order).
    void Init();

    // The figures of a type play a level: the first one of the type, every one for
    // LUCK_EXPEDITION; none when the map has no figure of it. A value outside the enumeration is
    // refused with std::out_of_range naming "Type".
    void ApplyCurrentLevel(ArtefactType type, int level);

    // One per boost: the artefact's value at its new level, and that level.
    void UpdateSpeedBoost(float value, int level);
    void UpdateProfitBoost(float value, int level);
    void UpdateExpeditionSpeedBoost(float value, int level);
    void UpdateUpgradeCostBoost(float value, int level);
    void UpdateTapTapBoost(float value, int level);
    void UpdateSupervisorBoost(float value, int level);
    void UpdateLuckBoost(float value, int level);
};

void RegisterArtefactManagerTypes();

}  // namespace Dunmere
