/*
 * Calls the registration function of the SDK and then that of each feature area, from one entry
 * point and without state of its own. A new type in an area belongs in that area's function; this
 * list grows only with a new area.
 */
#include "game/GameTypes.h"

#include "game/Boot/GameManager.h"
#include "game/Economy/EconomyTypes.h"
#include "game/Excavation/ExcavationTypes.h"
#include "game/GameTools/GameToolsTypes.h"
#include "game/GameTools/LevelGenerator/LevelGeneratorTypes.h"
#include "game/Screens/ScreensTypes.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/Upgrades/UpgradesTypes.h"
#include "game/View/Effects/EffectsTypes.h"
#include "game/View/ViewTypes.h"
#include "game/World/WorldTypes.h"
#include "sdk/SdkTypes.h"

void RegisterGameTypes() {
    Vorlin::RegisterSdkTypes();
    // Each feature folder registers its own types.
    Dunmere::RegisterBootTypes();
    Dunmere::RegisterEconomyTypes();
    Dunmere::RegisterGameToolsTypes();
    // In the Vorlin namespace like the SDK's call above, but its header lies in the game's
    // folders, so it is listed here.
    Vorlin::Services::GameTools::LevelGenerator::RegisterLevelGeneratorTypes();
    Dunmere::RegisterWorldTypes();
    Dunmere::RegisterExcavationTypes();
    Dunmere::RegisterUpgradesTypes();
    Dunmere::RegisterScreensTypes();
    Dunmere::RegisterViewTypes();
    Dunmere::RegisterTutorialTypes();
    Dunmere::RegisterEffectsTypes();
}
