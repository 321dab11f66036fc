#pragma once
// What an opened excavation yields (a map piece, an artefact level or coins), the instant
// excavations bought in the shop, the map pieces of the map and the rating prompt.
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class ExcavationController final : public Engine::Behaviour {
  public:
    // Every map piece of this map is collected: the boat may leave.
    bool canLeaveMap = false;
    int numInstantExcavation = 0;

    // Map start (last in the start-up order).
    void Init() {}
    // A site's loot was opened: choose and show its result.
    void OnExcavationEnd() {}
    // Instant excavations bought: count them and show the first result.
    void ActivateInstantExcavation(int value) { (void)value; }
};

}  // namespace Dunmere
