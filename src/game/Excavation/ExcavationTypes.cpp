#include "game/Excavation/ExcavationTypes.h"

#include "game/Excavation/Artefact.h"
#include "game/Excavation/ArtefactController.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/Excavation/BaseArtefactScript.h"

namespace Dunmere {

void RegisterExcavationTypes() {
    RegisterArtefactTypes();
    RegisterArtefactFigureTypes();
    RegisterArtefactManagerTypes();
    RegisterArtefactControllerTypes();
}

}  // namespace Dunmere
