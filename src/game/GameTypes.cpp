#include "game/GameTypes.h"

#include "game/Excavation/ArtefactManager.h"
#include "game/GameTools/PoolScript.h"
#include "game/World/DepositScript.h"
#include "game/World/RessourceScript.h"
#include "game/World/RessourcesManager.h"
#include "sdk/SdkTypes.h"

void RegisterGameTypes() {
    Vorlin::RegisterSdkTypes();
    Dunmere::RegisterPoolTypes();
    Dunmere::RegisterRessourceTypes();
    Dunmere::RegisterRessourcesManagerTypes();
    Dunmere::RegisterDepositTypes();
    Dunmere::RegisterArtefactManagerTypes();
}
