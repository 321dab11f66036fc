/*
 * Runs a store restore as an asynchronous request: the wait screen goes up, the request starts,
 * and whichever callback answers takes the screen down. The callbacks capture nothing, so they do
 * not depend on this button still existing.
 */
#include "game/Screens/RestorePurchaseButtonUI.h"

#include <exception>
#include <vector>

#include "game/GameTools/Managers.h"
#include "game/Screens/SettingsButtonUI.h"
#include "game/Screens/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace Dunmere {

namespace {

using Vorlin::Services::Monetization::IAPProduct;
using Vorlin::Services::Monetization::MonetizationManager;

void HideWait() {
    // The answer may arrive after the run has ended; there is then no current runtime to search
    // for a UIManager.
    if (Engine::Runtime::Current() == nullptr) {
        return;
    }
    if (auto* ui = TryFind<UIManager>()) {
        ui->HideIAPLoading();
    }
}

}  // namespace

void RestorePurchaseButtonUI::RestorePurchase() {
    if (auto* ui = TryFind<UIManager>()) {
        ui->ShowIAPLoading();
    }
    MonetizationManager::Instance().RestorePurchase().Done(
        [](const std::vector<IAPProduct>& products) {
            for (const IAPProduct& product : products) {
                Engine::Debug::Log("Restore found " + product.Name());
            }
            HideWait();
        },
        [](const std::exception_ptr& error) {
            // A failure is logged and must also hide the wait screen, or it would stay up.
            Engine::Debug::LogException(error);
            HideWait();
        });
    // Outside the callbacks, so the drawer closes whatever the outcome.
    if (auto* settings = TryFind<SettingsButtonUI>()) {
        settings->CloseSettings();
    }
}

}  // namespace Dunmere
