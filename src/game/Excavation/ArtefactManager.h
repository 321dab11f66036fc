#pragma once
// The permanent boosts the artefacts give, kept game-wide in the save store and read by the rest
// of the game: the workers' speed, profit and tap power, the upgrade prices, the VIP's reward,
// the dig time and the artefact chance.
//
//   const float price = base * artefacts->upgradeCostBoost;
//   artefacts->OnUpgradeCostBoost.Connect([this] { UpdatePrice(); }).Release();
//
// The map figures that show each artefact's level join with the artefacts themselves.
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

    // The upgrade prices changed (raised after upgradeCostBoost is set).
    Engine::Signal<> OnUpgradeCostBoost;
    // The profit boost changed (raised after profitBoost is set).
    Engine::Signal<> OnUpgradeProfitBoost;

    // Reads the seven boosts (fifth in the map's start-up order).
    void Init();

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
