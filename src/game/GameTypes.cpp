#include "game/GameTypes.h"

#include "game/Boot/GameManager.h"
#include "game/Economy/EconomyTypes.h"
#include "game/GameTools/GameToolsTypes.h"
#include "game/GameTools/PoolScript.h"
#include "sdk/SdkTypes.h"

void RegisterGameTypes() {
    Vorlin::RegisterSdkTypes();
    Dunmere::RegisterBootTypes();
    Dunmere::RegisterEconomyTypes();
    Dunmere::RegisterGameToolsTypes();
    Dunmere::RegisterPoolTypes();
}
