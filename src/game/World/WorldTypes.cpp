#include "game/World/WorldTypes.h"

#include "game/World/DepositScript.h"
#include "game/World/RessourceScript.h"
#include "game/World/RessourcesManager.h"

namespace Dunmere {

void RegisterWorldTypes() {
    RegisterRessourceTypes();
    RegisterRessourcesManagerTypes();
    RegisterDepositTypes();
}

}  // namespace Dunmere
