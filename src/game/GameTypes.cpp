#include "game/GameTypes.h"

#include "sdk/SdkTypes.h"

void RegisterGameTypes() {
    Vorlin::RegisterSdkTypes();
}
