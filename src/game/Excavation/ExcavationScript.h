#pragma once
// An excavation site: a resource point dug by its own explorer. For now it keeps only the id its
// map gives it when it is enabled (the id keys its saved dig); the dig itself, its timer and the
// taps on its explorer come with the excavation sites.
#include <glm/glm.hpp>

#include "game/World/RessourceScript.h"

namespace Dunmere {

class ExcavationScript final : public RessourceScript {
  public:
    // The id given in enabling order: the same on every start.
    int id = 0;

    void Init(int uniqueId) { id = uniqueId; }
    // Once per frame from the resources manager.
    void Tick() {}
    // Whether a tap at this screen point hit the site's explorer.
    bool IsOnExplorer(glm::vec3 /*screenPosition*/) { return false; }
};

}  // namespace Dunmere
