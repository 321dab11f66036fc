/*
 * Gathers the economy's type registrations behind one call, so that startup code needs a single
 * entry point. The table assets come first, followed by the components, among them the
 * CurrencyManager that refers to those assets in its fields.
 */
#include "game/Economy/EconomyTypes.h"

#include "game/Economy/CurrencyManager.h"
#include "game/Economy/CurrencyText.h"
#include "game/Economy/EconomyTables.h"
#include "game/Economy/LevelManager.h"
#include "game/Economy/OfflineEarnings.h"
#include "game/Economy/PermanentProfitBoost.h"
#include "game/Economy/PopUpBoostManager.h"
#include "game/Economy/PopUpBoosts.h"
#include "game/Economy/WelcomeBackPanelUI.h"

namespace Dunmere {

void RegisterEconomyTypes() {
    RegisterEconomyTableTypes();
    RegisterCurrencyManagerType();
    RegisterCurrencyTextType();
    RegisterWelcomeBackPanelUIType();
    RegisterOfflineEarningsType();
    RegisterLevelManagerType();
    RegisterPermanentProfitBoostType();
    RegisterPopUpBoostTypes();
    RegisterPopUpBoostManagerType();
}

}  // namespace Dunmere
