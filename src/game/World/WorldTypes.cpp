/*
 * Gathers the map world's separate registration functions behind one call, so a caller needs only
 * this function and not the header of each type.
 */
#include "game/World/WorldTypes.h"

#include "game/World/BoatController.h"
#include "game/World/CampScript.h"
#include "game/World/DepositScript.h"
#include "game/World/FogManager.h"
#include "game/World/NextMapBoatController.h"
#include "game/World/RessourceScript.h"
#include "game/World/RessourcesManager.h"
#include "game/World/ScoutBehaviour.h"
#include "game/World/VIPController.h"
#include "game/World/WorkerBehaviour.h"
#include "game/World/WorkerFX.h"
#include "game/World/WorkersController.h"

namespace Dunmere {

// Keeps no guard of its own: a repeated call runs the whole list again, so it is harmless only
// while every function called here tolerates repetition.
void RegisterWorldTypes() {
    RegisterRessourceTypes();
    RegisterRessourcesManagerTypes();
    RegisterDepositTypes();
    RegisterWorkersControllerTypes();
    RegisterCampTypes();
    RegisterWorkerTypes();
    RegisterWorkerFXTypes();
    RegisterNextMapBoatTypes();
    RegisterBoatTypes();
    RegisterVIPTypes();
    RegisterScoutTypes();
    RegisterFogTypes();
}

}  // namespace Dunmere
