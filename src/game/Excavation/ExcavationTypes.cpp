/*
 * Gathers the separate registration functions of the excavation types into one call, so that a
 * caller needs a single name. It keeps no state; the text names and fields of each type are set in
 * the functions it calls.
 */
#include "game/Excavation/ExcavationTypes.h"

#include "game/Excavation/Artefact.h"
#include "game/Excavation/ArtefactController.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/Excavation/BaseArtefactScript.h"
#include "game/Excavation/DiscoverButtonUI.h"
#include "game/Excavation/ExcavationController.h"
#include "game/Excavation/ExcavationPanelUI.h"
#include "game/Excavation/ExcavationScript.h"
#include "game/Excavation/WorldAnchoredUI.h"

namespace Dunmere {

void RegisterExcavationTypes() {
    RegisterArtefactTypes();
    RegisterArtefactFigureTypes();
    RegisterArtefactManagerTypes();
    RegisterArtefactControllerTypes();
    RegisterExcavationScriptTypes();
    RegisterDiscoverButtonTypes();
    RegisterExcavationControllerTypes();
    RegisterExcavationPanelTypes();
    RegisterWorldAnchoredUITypes();
}

}  // namespace Dunmere
