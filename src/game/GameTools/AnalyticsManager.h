#pragma once
// AnalyticsManager: the game's progress as game-play events of the analytics front. One event per
// operation, each with a reused parameter set of its own, filled in a fixed order and sent with
// AnalyticsCenter::SendGamePlayEvent. "time" is the total play minutes the caller passes; "map"
// is the current map's key prefix (read at every call, so an event after a map change names the
// new map) or the map the caller names.
//
//   auto* analytics = Vorlin::Tools::ServiceLocator::GetService<AnalyticsManager>(false);
//   analytics->OnUpgradeSpeed(level, offlineEarnings->GetElapsedTime());
//
// It lives in the bootstrap scene and keeps its object across scene loads. Main thread only.
#include <string>
#include <string_view>

#include "game/Excavation/ArtefactType.h"
#include "platform/engine/Behaviour.h"
#include "sdk/services/Analytics/AnalyticsParameters.h"

namespace Dunmere {

class AnalyticsManager final : public Engine::Behaviour {
  public:
    using Parameters = Vorlin::Services::ExternalServices::Analytics::AnalyticsParameters;

    void Awake() override;

    // "speed_upgrade": "speed_lvl", "time", "map".
    void OnUpgradeSpeed(int value, float time);
    // "profit_upgrade": "profit_lvl", "time", "map".
    void OnUpgradeProfit(int value, float time);
    // "worker_upgrade": "worker_lvl", "time", "map".
    void OnUpgradeWorker(int value, float time);
    // "explorer_upgrade": "explorer_lvl", "time", "map".
    void OnUpgradeExplorer(int value, float time);
    // "base_upgrade": "base_lvl", "time", "map".
    void OnUpgradeBase(int value, float time);
    // "player_level_up": "player_lvl", "time" (no map).
    void OnPlayerLevelUp(int value, float time);
    // "leave_map" with the value given: "time", "map".
    void OnLoadNewMap(int value, float time);
    // "tap_per_minute": "value" only.
    void OnScreenTapTap(float value);
    // "map_switch" 1: "time", "map" (the map being left).
    void OnMapSwitch(const std::string& value, float time);
    // "excavation_start" 1: "time", "map".
    void OnExcavationStart(const std::string& map, float time);
    // "artefact_loot" 1: "time", "map", "type" (the type's name in lower case), "artefact_lvl".
    // The artefact's own overload (with the artefact record) forwards its type and current
    // level here.
    void OnLootArtefact(ArtefactType type, int level, const std::string& map, float time);
    // "map_piece_loot" 1: "time", "map", "num_collected".
    void OnLootMapPiece(const std::string& map, float time, int number);
    // "map_pieces_complete" 1: "time", "map".
    void OnLootAllMapPieces(const std::string& map, float time);

    // Set in the scene and by the developer console; the excavation sites read it.
    bool isDebug = false;

  private:
    // Sets "<levelKey>" (int), "time" and "map" (the current map) and sends the event.
    static void SendLevelEvent(Parameters& parameters, const char* event, const char* levelKey,
                               int value, float time);
    // Sets "time" and "map" and sends the event with the value 1.
    static void SendMapEvent(Parameters& parameters, const char* event, float time,
                             const std::string& map);

    Parameters _workerDict;
    Parameters _explorerDict;
    Parameters _profitDict;
    Parameters _speedDict;
    Parameters _baseDict;
    Parameters _levelDict;
    Parameters _newMapDict;
    Parameters _mapSwitchDict;
    Parameters _taptapDict;
    Parameters _excavationDict;
    Parameters _artefactDict;
    Parameters _mapPieceDict;
    Parameters _mapCompleteDict;
};

// The lower-case name of an artefact type ("speed_worker"); empty for a value without a name.
[[nodiscard]] std::string ArtefactTypeKey(ArtefactType type);

}  // namespace Dunmere
