/*
 * Gathers five registration functions into one call, which runs them in a fixed order from the
 * button views to the carte offer manager.
 */
#include "game/Upgrades/UpgradesTypes.h"

#include "game/Upgrades/BaseUpgraderButtonUI.h"
#include "game/Upgrades/CampUpgradeButton.h"
#include "game/Upgrades/CarteOfferManager.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "game/Upgrades/Upgraders.h"

namespace Dunmere {

void RegisterUpgradesTypes() {
    RegisterUpgraderButtonUITypes();
    RegisterUpgraderTypes();
    RegisterCampUpgradeButtonType();
    RegisterScoutUpgraderTypes();
    RegisterCarteOfferManagerType();
}

}  // namespace Dunmere
