/*
 * Passes each button's click to its boost, looked up anew at every call, so nothing is cached and
 * a click without a boost is ignored. The pop-up buttons share all their code but Boost(), which
 * picks the type to look up.
 */
#include "game/Screens/BoostButtonsUI.h"

#include "game/Economy/PermanentProfitBoost.h"
#include "game/Economy/PopUpBoosts.h"
#include "game/GameTools/Managers.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

void PermaProfitBoostButtonUI::WatchRewarded() {
    if (auto* boost = TryFind<PermanentProfitBoost>()) {
        boost->WatchRewarded();
    }
}

void PopUpBoostButtonUI::WatchRewarded() {
    if (PopUpBoost* boost = Boost()) {
        boost->WatchRewarded();
    }
}

void PopUpBoostButtonUI::Disable() {
    gameObject()->SetActive(false);
}

bool PopUpBoostButtonUI::CanShowPopUp() const {
    const PopUpBoost* boost = Boost();
    // A missing boost answers like a running one, so no button is offered whose click would do
    // nothing.
    return boost != nullptr && !boost->HasBoost();
}

void PopUpBoostButtonUI::Show() {
    // An animator starts in its default state each time its object comes alive.
    gameObject()->SetActive(true);
}

PopUpBoost* PopUpProfitBoostButtonUI::Boost() const {
    return TryFind<PopUpProfitBoost>();
}

PopUpBoost* PopUpSpeedBoostButtonUI::Boost() const {
    return TryFind<PopUpSpeedBoost>();
}

}  // namespace Dunmere
