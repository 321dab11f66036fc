#include "game/Excavation/ExcavationTypes.h"

#include "game/Excavation/ArtefactManager.h"

namespace Dunmere {

void RegisterExcavationTypes() {
    RegisterArtefactManagerTypes();
}

}  // namespace Dunmere
