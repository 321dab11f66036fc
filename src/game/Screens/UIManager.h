#pragma once
// The root of a map's screen: shows the buttons that progression unlocks (map menu, shop,
// artefacts) and the artefact badge, shows and hides the purchase loading screen, closes every
// pop-up at once, and hides whole layers of the screen by making them transparent and inert.
//
//   ui->ShowArtifactPastille();      // an artefact was collected
//   ui->ShowIAPLoading();            // a purchase is under way
//   UIManager::CloseAllPopUp();      // a tutorial step takes the screen
//   ui->HideUI();                    // the camera's leave-map flight
//
// Once shown the progression buttons stay for the rest of the map scene; the next map scene
// starts with its authored screen and shows them again through Init.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Dunmere {

class UIManager final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> _mapButton;
    Engine::Ref<Engine::GameObject> _shopButton;
    Engine::Ref<Engine::GameObject> _artifactButton;
    Engine::Ref<Engine::GameObject> _artifactButtonPastille;
    Engine::Ref<Engine::GameObject> _iapLoadingScreen;
    // The whole screen, the pop-ups, the coins, the player level, the buttons on the left and
    // the upgrade bar.
    Engine::Ref<Engine::UI::CanvasGroup> _uiCanvasGroup;
    Engine::Ref<Engine::UI::CanvasGroup> _popUpCanvasGroup;
    Engine::Ref<Engine::UI::CanvasGroup> _coinsCanvasGroup;
    Engine::Ref<Engine::UI::CanvasGroup> _levelCanvasGroup;
    Engine::Ref<Engine::UI::CanvasGroup> _inGameCanvasGroup;
    Engine::Ref<Engine::UI::CanvasGroup> _upgradeCanvasGroup;

    // Map start (second in the start-up order): the map and shop buttons once the player has
    // ascended, the artefact button once the strong-worker artefact is owned.
    void Init();
    void ShowMapButton();
    void ShowShopButton();
    void ShowArtifactButton();
    void ShowArtifactPastille();
    void HideArtifactPastille();
    void ShowIAPLoading();
    void HideIAPLoading();
    // Hides the level-up panel, the welcome-back panel, the map menu and the VIP panel of the
    // active map, in this order (each where the map has it).
    static void CloseAllPopUp();
    // true: the layer transparent and inert (taps go through it); false: shown and usable.
    void HidePopUp(bool isHide);
    void HideCoinsUI(bool isHide);
    void HideLeftButtons(bool isHide);
    void HideUpgrades(bool isHide);
    void HideLevelUI(bool isHide);
    // The whole screen transparent and inert; nothing here shows it again.
    void HideUI();
};

}  // namespace Dunmere
