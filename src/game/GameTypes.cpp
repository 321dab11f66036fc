#include "game/GameTypes.h"

#include "game/Economy/EconomyTypes.h"
#include "sdk/SdkTypes.h"

void RegisterGameTypes() {
    Vorlin::RegisterSdkTypes();
    Dunmere::RegisterEconomyTypes();
}
