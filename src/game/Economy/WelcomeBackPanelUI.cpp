/*
 * Switches the welcome-back panel on and off, writes its two income texts and passes its button
 * presses to OfflineEarnings. It holds no amounts or state of its own: the texts arrive ready to
 * display, and whether the panel is open is read from the panel object. Panel and text references
 * that are not set are skipped.
 */
#include "game/Economy/WelcomeBackPanelUI.h"

#include "game/Economy/OfflineEarnings.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/Services/ServiceLocator.h"

namespace Dunmere {

void WelcomeBackPanelUI::ShowPanel() {
    if (_offlineIncomePanel) {
        _offlineIncomePanel->SetActive(true);
    }
}

void WelcomeBackPanelUI::HidePanel() {
    if (_offlineIncomePanel) {
        _offlineIncomePanel->SetActive(false);
    }
}

// An unset panel counts as not shown. activeSelf is the panel's own switch, which is the one
// ShowPanel and HidePanel set.
bool WelcomeBackPanelUI::IsShown() const {
    return _offlineIncomePanel && _offlineIncomePanel->activeSelf();
}

void WelcomeBackPanelUI::UpdateCoinText(std::string text) {
    if (_offlineIncomeText) {
        _offlineIncomeText->SetText(std::move(text));
    }
}

void WelcomeBackPanelUI::UpdateRewardCoinText(std::string text) {
    if (_rewardedIncomeText) {
        _rewardedIncomeText->SetText(std::move(text));
    }
}

void WelcomeBackPanelUI::LoseRewarded() {
    // Looked up at each press, so the panel keeps no reference to the service.
    Vorlin::Tools::ServiceLocator::GetService<OfflineEarnings>(false)->LoseRewarded();
}

void WelcomeBackPanelUI::WatchRewarded() {
    Vorlin::Tools::ServiceLocator::GetService<OfflineEarnings>(false)->WatchRewarded();
}

void RegisterWelcomeBackPanelUIType() {
    Engine::TypeRegistry::Global()
        .Add<WelcomeBackPanelUI, Engine::Behaviour>("WelcomeBackPanelUI")
        .Field("_offlineIncomeText", &WelcomeBackPanelUI::_offlineIncomeText)
        .Field("_rewardedIncomeText", &WelcomeBackPanelUI::_rewardedIncomeText)
        .Field("_offlineIncomePanel", &WelcomeBackPanelUI::_offlineIncomePanel)
        .Method("ShowPanel", &WelcomeBackPanelUI::ShowPanel)
        .Method("HidePanel", &WelcomeBackPanelUI::HidePanel)
        .Method("LoseRewarded", &WelcomeBackPanelUI::LoseRewarded)
        .Method("WatchRewarded", &WelcomeBackPanelUI::WatchRewarded);
}

}  // namespace Dunmere
