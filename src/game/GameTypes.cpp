#include "game/GameTypes.h"

#include "game/GameTools/PoolScript.h"
#include "sdk/SdkTypes.h"

void RegisterGameTypes() {
    Vorlin::RegisterSdkTypes();
    Dunmere::RegisterPoolTypes();
}
