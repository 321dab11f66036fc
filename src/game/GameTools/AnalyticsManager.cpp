/*
 * Turns calls about game progress into analytics events. Each operation fills its own parameter
 * set and passes it, with an event name and a float value, to AnalyticsCenter. Upgrade events
 * share SendLevelEvent and simple map events share SendMapEvent, while the rest fill their sets
 * directly because their keys differ. The sets are members that live on between calls, so an
 * operation must set all its keys each time or an old value would be sent again.
 */
#include "game/GameTools/AnalyticsManager.h"

#include <cctype>

#include "game/Boot/GameState.h"
#include "platform/engine/Runtime.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"

namespace Dunmere {

namespace {

using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;

// Returns a reference into the live game state, so use it at once rather than keeping it across a
// map change.
const std::string& CurrentMap() {
    return Game().game.sceneName;
}

}  // namespace

std::string ArtefactTypeKey(ArtefactType type) {
    std::string key;
    // A linear search that stops at the first match; a type missing from the table leaves the key
    // empty.
    for (const auto& [candidate, name] : Engine::EnumNames<ArtefactType>::Names()) {
        if (candidate == type) {
            key = name;
            break;
        }
    }
    for (char& c : key) {
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

void AnalyticsManager::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
}

// The level is sent twice, as an int parameter and as the event's float value. OnUpgradeSpeed(5,
// 12.5f) sends "speed_upgrade" with the value 5.0 and the parameters speed_lvl 5, time 12.5 and
// the current map.
void AnalyticsManager::SendLevelEvent(Parameters& parameters, const char* event,
                                      const char* levelKey, int value, float time) {
    parameters.Set(levelKey, value);
    parameters.Set("time", time);
    parameters.Set("map", CurrentMap());
    AnalyticsCenter::SendGamePlayEvent(event, static_cast<float>(value), parameters);
}

// Takes the map from the caller instead of reading the current one, as the event may concern
// another map.
void AnalyticsManager::SendMapEvent(Parameters& parameters, const char* event, float time,
                                    const std::string& map) {
    parameters.Set("time", time);
    parameters.Set("map", map);
    AnalyticsCenter::SendGamePlayEvent(event, 1.0f, parameters);
}

void AnalyticsManager::OnUpgradeSpeed(int value, float time) {
    SendLevelEvent(_speedDict, "speed_upgrade", "speed_lvl", value, time);
}

void AnalyticsManager::OnUpgradeProfit(int value, float time) {
    SendLevelEvent(_profitDict, "profit_upgrade", "profit_lvl", value, time);
}

void AnalyticsManager::OnUpgradeWorker(int value, float time) {
    SendLevelEvent(_workerDict, "worker_upgrade", "worker_lvl", value, time);
}

void AnalyticsManager::OnUpgradeExplorer(int value, float time) {
    SendLevelEvent(_explorerDict, "explorer_upgrade", "explorer_lvl", value, time);
}

void AnalyticsManager::OnUpgradeBase(int value, float time) {
    SendLevelEvent(_baseDict, "base_upgrade", "base_lvl", value, time);
}

// Does not go through SendLevelEvent, which would add a "map" parameter.
void AnalyticsManager::OnPlayerLevelUp(int value, float time) {
    _levelDict.Set("player_lvl", value);
    _levelDict.Set("time", time);
    AnalyticsCenter::SendGamePlayEvent("player_level_up", static_cast<float>(value), _levelDict);
}

// The value travels only as the event's value and is not among the parameters.
void AnalyticsManager::OnLoadNewMap(int value, float time) {
    _newMapDict.Set("time", time);
    _newMapDict.Set("map", CurrentMap());
    AnalyticsCenter::SendGamePlayEvent("leave_map", static_cast<float>(value), _newMapDict);
}

void AnalyticsManager::OnScreenTapTap(float value) {
    _taptapDict.Set("value", value);
    AnalyticsCenter::SendGamePlayEvent("tap_per_minute", value, _taptapDict);
}

void AnalyticsManager::OnMapSwitch(const std::string& value, float time) {
    // The helper takes the time before the map, the reverse of this method's order.
    SendMapEvent(_mapSwitchDict, "map_switch", time, value);
}

void AnalyticsManager::OnExcavationStart(const std::string& map, float time) {
    SendMapEvent(_excavationDict, "excavation_start", time, map);
}

// The event's value is 1 whatever the artefact's level, which goes only into the parameters.
void AnalyticsManager::OnLootArtefact(ArtefactType type, int level, const std::string& map,
                                      float time) {
    _artefactDict.Set("time", time);
    _artefactDict.Set("map", map);
    _artefactDict.Set("type", ArtefactTypeKey(type));
    _artefactDict.Set("artefact_lvl", level);
    AnalyticsCenter::SendGamePlayEvent("artefact_loot", 1.0f, _artefactDict);
}

void AnalyticsManager::OnLootMapPiece(const std::string& map, float time, int number) {
    _mapPieceDict.Set("time", time);
    _mapPieceDict.Set("map", map);
    _mapPieceDict.Set("num_collected", number);
    AnalyticsCenter::SendGamePlayEvent("map_piece_loot", 1.0f, _mapPieceDict);
}

void AnalyticsManager::OnLootAllMapPieces(const std::string& map, float time) {
    SendMapEvent(_mapCompleteDict, "map_pieces_complete", time, map);
}

}  // namespace Dunmere
