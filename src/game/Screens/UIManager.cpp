/*
 * Switches parts of a map's screen on and off in two ways: single objects are activated or
 * deactivated, while whole layers stay active and change only their canvas group's alpha and
 * input. Both ways skip a reference that is not set, so a screen may leave a part out. Init
 * applies the progression flags at map start, and later unlocks call the same Show methods.
 */
#include "game/Screens/UIManager.h"

#include "game/Boot/GameState.h"
#include "game/Economy/WelcomeBackPanelUI.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/LevelUpPanelUI.h"
#include "game/Screens/MapMenuPanelUI.h"
#include "game/Screens/VIPPanelUI.h"

namespace Dunmere {

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// The three settings change together because alpha alone would leave an invisible layer that still
// takes taps. With isHide true the group gets alpha 0 and no input, with false alpha 1 and input.
void Hide(const Engine::Ref<Engine::UI::CanvasGroup>& group, bool isHide) {
    if (group) {
        group->SetAlpha(isHide ? 0.0f : 1.0f);
        group->SetInteractable(!isHide);
        group->SetBlocksRaycasts(!isHide);
    }
}

}  // namespace

// A flag that is false hides nothing: the button then stays as the scene has it.
void UIManager::Init() {
    if (Game().game.hasAscended) {
        ShowMapButton();
        ShowShopButton();
    }
    if (Game().game.hasArtifact) {
        ShowArtifactButton();
    }
}

void UIManager::ShowMapButton() {
    Show(_mapButton, true);
}

void UIManager::ShowShopButton() {
    Show(_shopButton, true);
}

void UIManager::ShowArtifactButton() {
    Show(_artifactButton, true);
}

void UIManager::ShowArtifactPastille() {
    Show(_artifactButtonPastille, true);
}

void UIManager::HideArtifactPastille() {
    Show(_artifactButtonPastille, false);
}

void UIManager::ShowIAPLoading() {
    Show(_iapLoadingScreen, true);
}

void UIManager::HideIAPLoading() {
    Show(_iapLoadingScreen, false);
}

void UIManager::CloseAllPopUp() {
    if (auto* level = TryFind<LevelUpPanelUI>()) {
        level->HideLevelUpPanel();
    }
    if (auto* welcomeBack = TryFind<WelcomeBackPanelUI>()) {
        welcomeBack->HidePanel();
    }
    if (auto* mapMenu = TryFind<MapMenuPanelUI>()) {
        mapMenu->HidePanel();
    }
    if (auto* vip = TryFind<VIPPanelUI>()) {
        vip->HideVIPPanel();
    }
}

void UIManager::HidePopUp(bool isHide) {
    Hide(_popUpCanvasGroup, isHide);
}

void UIManager::HideCoinsUI(bool isHide) {
    Hide(_coinsCanvasGroup, isHide);
}

void UIManager::HideLeftButtons(bool isHide) {
    Hide(_inGameCanvasGroup, isHide);
}

void UIManager::HideUpgrades(bool isHide) {
    Hide(_upgradeCanvasGroup, isHide);
}

void UIManager::HideLevelUI(bool isHide) {
    Hide(_levelCanvasGroup, isHide);
}

void UIManager::HideUI() {
    Hide(_uiCanvasGroup, true);
}

}  // namespace Dunmere
