/*
 * Describes the screen components to the global type registry, giving each a type name, a base
 * type, and the fields and methods reachable by name. Scene data refers to these strings, as in a
 * button's onClick entry with its "method" name, so renaming a C++ member is harmless to scenes
 * while its string stays, and changing a string breaks the scenes that use it. The calls form one
 * flat list in which a base type comes before the types derived from it. Members left out are
 * reached from C++ only.
 */
#include "game/Screens/ScreensTypes.h"

#include "game/Screens/ArtefactUI.h"
#include "game/Screens/ArtifactButtonUI.h"
#include "game/Screens/ArtifactPanelUI.h"
#include "game/Screens/BoostButtonsUI.h"
#include "game/Screens/ExploreNewMapButton.h"
#include "game/Screens/InAppPurchasePriceTextSetter.h"
#include "game/Screens/LevelUpPanelUI.h"
#include "game/Screens/MapMenuPanelUI.h"
#include "game/Screens/PermaProfitBoostTextUI.h"
#include "game/Screens/RestorePurchaseButtonUI.h"
#include "game/Screens/SettingsButtonUI.h"
#include "game/Screens/ShopPanelUI.h"
#include "game/Screens/UIManager.h"
#include "game/Screens/VIPPanelUI.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

void RegisterScreensTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    // The button, pastille and loading-screen methods take their registered names straight from
    // the C++ members. Code such as the shop and the restore button calls ShowIAPLoading and
    // HideIAPLoading directly, without going through these names.
    registry.Add<UIManager, Engine::Behaviour>("UIManager")
        .Field("_mapButton", &UIManager::_mapButton)
        .Field("_shopButton", &UIManager::_shopButton)
        .Field("_artifactButton", &UIManager::_artifactButton)
        .Field("_artifactButtonPastille", &UIManager::_artifactButtonPastille)
        .Field("_iapLoadingScreen", &UIManager::_iapLoadingScreen)
        .Field("_uiCanvasGroup", &UIManager::_uiCanvasGroup)
        .Field("_popUpCanvasGroup", &UIManager::_popUpCanvasGroup)
        .Field("_coinsCanvasGroup", &UIManager::_coinsCanvasGroup)
        .Field("_levelCanvasGroup", &UIManager::_levelCanvasGroup)
        .Field("_inGameCanvasGroup", &UIManager::_inGameCanvasGroup)
        .Field("_upgradeCanvasGroup", &UIManager::_upgradeCanvasGroup)
        .Method("ShowMapButton", &UIManager::ShowMapButton)
        .Method("ShowShopButton", &UIManager::ShowShopButton)
        .Method("ShowArtifactButton", &UIManager::ShowArtifactButton)
        .Method("ShowArtifactPastille", &UIManager::ShowArtifactPastille)
        .Method("HideArtifactPastille", &UIManager::HideArtifactPastille)
        .Method("ShowIAPLoading", &UIManager::ShowIAPLoading)
        .Method("HideIAPLoading", &UIManager::HideIAPLoading)
        .Method("HideUI", &UIManager::HideUI);
    registry.Add<ArtifactButtonUI, Engine::Behaviour>("ArtifactButtonUI")
        .Method("OpenArtifactPanel", &ArtifactButtonUI::OpenArtifactPanel);
    registry.Add<ArtifactPanelUI, Engine::Behaviour>("ArtifactPanelUI")
        .Field("_panel", &ArtifactPanelUI::_panel)
        .Method("ShowPanel", &ArtifactPanelUI::ShowPanel)
        .Method("HidePanel", &ArtifactPanelUI::HidePanel);
    // Fields only: this row offers no method to bind by name. Its field strings have no leading
    // underscore, unlike those of most types here, and must match the scene data exactly.
    registry.Add<ArtefactUI, Engine::Behaviour>("ArtefactUI")
        .Field("Image", &ArtefactUI::Image)
        .Field("TextTitle", &ArtefactUI::TextTitle)
        .Field("TextDescription", &ArtefactUI::TextDescription)
        .Field("TextValue", &ArtefactUI::TextValue)
        .Field("LevelSlider", &ArtefactUI::LevelSlider)
        .Field("UnknownImage", &ArtefactUI::UnknownImage);
    // This type is registered by its own function, declared in LevelUpPanelUI.h, so a new field or
    // bound method of the level-up panel is added there and not in this list.
    RegisterLevelUpPanelUIType();
    registry.Add<PermaProfitBoostButtonUI, Engine::Behaviour>("PermaProfitBoostButtonUI")
        .Method("WatchRewarded", &PermaProfitBoostButtonUI::WatchRewarded);
    // Has to precede the two pop-up button types below, which name it as their base. WatchRewarded
    // and Disable are listed here once for both.
    registry.Add<PopUpBoostButtonUI, Engine::Behaviour>("PopUpBoostButtonUI")
        .Method("WatchRewarded", &PopUpBoostButtonUI::WatchRewarded)
        .Method("Disable", &PopUpBoostButtonUI::Disable);
    registry.Add<PopUpProfitBoostButtonUI, PopUpBoostButtonUI>("PopUpProfitBoostButtonUI");
    registry.Add<PopUpSpeedBoostButtonUI, PopUpBoostButtonUI>("PopUpSpeedBoostButtonUI");
    // Only the label reference is exposed. _frameCounter is running state and UpdateTimer is
    // called by the component itself, so neither needs a name. The pop-up texts below add no
    // entries of their own and name this type as base.
    registry.Add<PermaProfitBoostTextUI, Engine::Behaviour>("PermaProfitBoostTextUI")
        .Field("_timeText", &PermaProfitBoostTextUI::_timeText);
    registry.Add<PopUpProfitBoostTextUI, PermaProfitBoostTextUI>("PopUpProfitBoostTextUI");
    registry.Add<PopUpSpeedBoostTextUI, PermaProfitBoostTextUI>("PopUpSpeedBoostTextUI");
    // LoadAssignedMap is the one method bound by name, as the button's click. OnSelected,
    // OnUnlocked and OnLocked stay out because MapMenuPanelUI picks the look through Apply. The
    // three colours and sceneIndex have defaults in the class; a button whose scene leaves
    // sceneIndex unset stands for build index 0.
    registry.Add<MapButtonUI, Engine::Behaviour>("MapButtonUI")
        .Field("_button", &MapButtonUI::_button)
        .Field("_locked", &MapButtonUI::_locked)
        .Field("_unlocked", &MapButtonUI::_unlocked)
        .Field("_contour", &MapButtonUI::_contour)
        .Field("_buttonText", &MapButtonUI::_buttonText)
        .Field("_lockedColor", &MapButtonUI::_lockedColor)
        .Field("_unlockedColor", &MapButtonUI::_unlockedColor)
        .Field("_selectedColor", &MapButtonUI::_selectedColor)
        .Field("sceneIndex", &MapButtonUI::sceneIndex)
        .Method("LoadAssignedMap", &MapButtonUI::LoadAssignedMap);
    // _mapButtons is a list of references to MapButtonUI, the type registered just above. A map
    // button missing from that list is not restyled by UpdateUI.
    registry.Add<MapMenuPanelUI, Engine::Behaviour>("MapMenuPanelUI")
        .Field("_mapPanel", &MapMenuPanelUI::_mapPanel)
        .Field("_mapButtons", &MapMenuPanelUI::_mapButtons)
        .Method("ShowPanel", &MapMenuPanelUI::ShowPanel)
        .Method("HidePanel", &MapMenuPanelUI::HidePanel)
        .Method("UpdateUI", &MapMenuPanelUI::UpdateUI);
    registry.Add<VIPPanelUI, Engine::Behaviour>("VIPPanelUI")
        .Field("_coinsText", &VIPPanelUI::_coinsText)
        .Field("_vipUIButton", &VIPPanelUI::_vipUIButton)
        .Field("_vipPanel", &VIPPanelUI::_vipPanel)
        .Method("ShowVIPButton", &VIPPanelUI::ShowVIPButton)
        .Method("HideVIPButton", &VIPPanelUI::HideVIPButton)
        .Method("ShowVIPPanel", &VIPPanelUI::ShowVIPPanel)
        .Method("HideVIPPanel", &VIPPanelUI::HideVIPPanel)
        .Method("OpenVIPPanel", &VIPPanelUI::OpenVIPPanel)
        .Method("WatchReward", &VIPPanelUI::WatchReward)
        .Method("LoseReward", &VIPPanelUI::LoseReward);
    registry.Add<ExploreNewMapButton, Engine::Behaviour>("ExploreNewMapButton")
        .Method("OnClick", &ExploreNewMapButton::OnClick);
    // The three Get methods take the pack name as a string argument, which the scene's button
    // supplies. It must equal a name in the ShopPacks table and be of the method's kind, or the
    // purchase is refused. The static table lookups are not registered.
    registry.Add<ShopPanelUI, Engine::Behaviour>("ShopPanelUI")
        .Field("_panel", &ShopPanelUI::_panel)
        .Method("ShowPanel", &ShopPanelUI::ShowPanel)
        .Method("HidePanel", &ShopPanelUI::HidePanel)
        .Method("GetInstantArtifact", &ShopPanelUI::GetInstantArtifact)
        .Method("GetSpeedBoost", &ShopPanelUI::GetSpeedBoost)
        .Method("GetProfitBoost", &ShopPanelUI::GetProfitBoost);
    registry.Add<InAppPurchasePriceTextSetter, Engine::Behaviour>("InAppPurchasePriceTextSetter")
        .Field("inAppBundle", &InAppPurchasePriceTextSetter::inAppBundle)
        .Method("SetText", &InAppPurchasePriceTextSetter::SetText);
    // Registered separately from InAppPurchasePriceTextSetter, with Behaviour as its base, so
    // inAppBundle and SetText are listed again here; nothing is taken over from the entry above.
    // _defaultPrice exists on this type alone.
    registry
        .Add<InAppPurchasePriceTextSetterPerso, Engine::Behaviour>(
            "InAppPurchasePriceTextSetterPerso")
        .Field("inAppBundle", &InAppPurchasePriceTextSetterPerso::inAppBundle)
        .Field("_defaultPrice", &InAppPurchasePriceTextSetterPerso::_defaultPrice)
        .Method("SetText", &InAppPurchasePriceTextSetterPerso::SetText);
    registry.Add<RestorePurchaseButtonUI, Engine::Behaviour>("RestorePurchaseButtonUI")
        .Method("RestorePurchase", &RestorePurchaseButtonUI::RestorePurchase);
    // _isOpen is exposed as a field, so scene data can set the starting state. It decides what the
    // first OpenCloseSettings does: with false it opens, with true it closes.
    registry.Add<SettingsButtonUI, Engine::Behaviour>("SettingsButtonUI")
        .Field("_animator", &SettingsButtonUI::_animator)
        .Field("_isOpen", &SettingsButtonUI::_isOpen)
        .Method("OpenCloseSettings", &SettingsButtonUI::OpenCloseSettings)
        .Method("OpenSettings", &SettingsButtonUI::OpenSettings)
        .Method("CloseSettings", &SettingsButtonUI::CloseSettings);
}

}  // namespace Dunmere
