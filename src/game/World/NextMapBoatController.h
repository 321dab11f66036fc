#pragma once
// The boat that leaves for the next map: it shows how many map pieces are found, unlocks when all
// are, and departs once the camera has flown to it.
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class NextMapBoatController final : public Engine::Behaviour {
  public:
    void UpdateLockedLevelText(int collected, int total) {
        (void)collected;
        (void)total;
    }
    void LootMapPiece() {}
    void BoatUnlocked() {}
    void BoatDeparture() {}
};

}  // namespace Dunmere
