#include "game/World/NextMapBoatController.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

void NextMapBoatController::UpdateLockedLevelText(int collected, int total) {
    if (_lockedLevelText) {
        _lockedLevelText->SetText(std::to_string(collected) + "/" + std::to_string(total));
    }
}

void NextMapBoatController::LootMapPiece() {
    if (_mapPieceMark) {
        _mapPieceMark->SetActive(true);
        markSecondsLeft_ = PieceMarkSeconds;
    }
}

void NextMapBoatController::BoatUnlocked() {
    unlocked_ = true;
    if (_lockedObject) {
        _lockedObject->SetActive(false);
    }
    if (_unlockedObject) {
        _unlockedObject->SetActive(true);
    }
}

void NextMapBoatController::BoatDeparture() {
    // Stand-in until the boats land: they fly the camera out and load the next map.
    Engine::Debug::Log("BoatDeparture: the boat would leave for the next map now");
}

void NextMapBoatController::Update() {
    if (markSecondsLeft_ <= 0.0f) {
        return;
    }
    markSecondsLeft_ -= Engine::Time::deltaTime();
    if (markSecondsLeft_ <= 0.0f && _mapPieceMark) {
        _mapPieceMark->SetActive(false);
    }
}

void RegisterNextMapBoatTypes() {
    Engine::TypeRegistry::Global()
        .Add<NextMapBoatController, Engine::Behaviour>("NextMapBoatController")
        .Field("_lockedLevelText", &NextMapBoatController::_lockedLevelText)
        .Field("_lockedObject", &NextMapBoatController::_lockedObject)
        .Field("_unlockedObject", &NextMapBoatController::_unlockedObject)
        .Field("_mapPieceMark", &NextMapBoatController::_mapPieceMark);
}

}  // namespace Dunmere
