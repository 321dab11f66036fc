/*
 * Turns news about map pieces and the departure into animator triggers, label text and shown or
 * hidden objects, and works out which scene follows the active one. A visual reference that is not
 * set just has its step skipped. BoatDeparture only fires its trigger; the scene changes in the
 * separate call to LoadNextMap. HasNextMap and LoadNextMap compute the index from the same inputs,
 * so they agree on whether there is a map to go to.
 */
#include "game/World/NextMapBoatController.h"

#include <algorithm>
#include <string>

#include "game/Boot/GameManager.h"
#include "game/Boot/MapLoader.h"
#include "game/GameTools/Managers.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

std::optional<int> NextMapIndex(int index, int count) {
    // With a count of 4, index 1 gives 2, but index 2 gives none because 3 is not below 3. A
    // negative index gives none as well.
    if (index < 0 || index + 1 >= count - 1) {
        return std::nullopt;
    }
    return index + 1;
}

namespace {

// The build as far as departures see it: the scenes that are not maps (the SDK's interstitial,
// the developer scenes) come after the maps, and only the first of them stands in for the
// build's last scene.
int DepartureBuildCount() {
    // With 6 scenes in the build and MapsEnd() at 3, the count is 4, and index 3 becomes the last
    // scene, which NextMapIndex does not return.
    return std::min(Engine::SceneManager::sceneCountInBuildSettings(), MapLoader::MapsEnd() + 1);
}

}  // namespace

bool NextMapBoatController::HasNextMap() {
    return NextMapIndex(Engine::SceneManager::GetActiveScene().buildIndex(), DepartureBuildCount())
        .has_value();
}

void NextMapBoatController::Fire(int trigger) {
    if (_animator) {
        _animator->SetTrigger(trigger);
    }
}

void NextMapBoatController::UpdateLockedLevelText(int collected, int total) {
    if (_lockedLevelText) {
        _lockedLevelText->SetText("MAPS " + std::to_string(collected) + "/" +
                                  std::to_string(total));
    }
}

void NextMapBoatController::LootMapPiece() {
    Fire(Pop);
    if (_mapPieceMark) {
        _mapPieceMark->SetActive(true);
        // Another piece within this time starts the countdown afresh. Without a mark it stays at 0
        // and Update has nothing to do.
        markSecondsLeft_ = PieceMarkSeconds;
    }
}

void NextMapBoatController::BoatUnlocked() {
    unlocked_ = true;
    Fire(Unlock);
    if (_lockedObject) {
        _lockedObject->SetActive(false);
    }
    if (_unlockedObject) {
        _unlockedObject->SetActive(true);
    }
}

void NextMapBoatController::BoatDeparture() {
    Fire(Departure);
}

void NextMapBoatController::LoadNextMap() {
    const std::optional<int> next =
        NextMapIndex(Engine::SceneManager::GetActiveScene().buildIndex(), DepartureBuildCount());
    if (!next) {
        Engine::Debug::Log("LoadNextMap: this is the last map of the build");
        return;
    }
    GameManager::LoadMap(*next);
    if (auto* scout = TryFind<ScoutUpgrader>()) {
        scout->OnLeaveMap();
    }
}

void NextMapBoatController::Update() {
    if (markSecondsLeft_ <= 0.0f) {
        return;
    }
    markSecondsLeft_ -= Engine::Time::deltaTime();
    // The countdown crosses zero in a single frame, so the mark is hidden once and later frames
    // return early.
    if (markSecondsLeft_ <= 0.0f && _mapPieceMark) {
        _mapPieceMark->SetActive(false);
    }
}

void RegisterNextMapBoatTypes() {
    Engine::TypeRegistry::Global()
        .Add<NextMapBoatController, Engine::Behaviour>("NextMapBoatController")
        .Field("_animator", &NextMapBoatController::_animator)
        .Field("_lockedLevelText", &NextMapBoatController::_lockedLevelText)
        .Field("_lockedObject", &NextMapBoatController::_lockedObject)
        .Field("_unlockedObject", &NextMapBoatController::_unlockedObject)
        .Field("_mapPieceMark", &NextMapBoatController::_mapPieceMark)
        .Method("LootMapPiece", &NextMapBoatController::LootMapPiece)
        .Method("BoatUnlocked", &NextMapBoatController::BoatUnlocked)
        .Method("BoatDeparture", &NextMapBoatController::BoatDeparture)
        .Method("LoadNextMap", &NextMapBoatController::LoadNextMap);
}

}  // namespace Dunmere
