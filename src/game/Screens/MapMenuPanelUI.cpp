/*
 * Drives the map menu from two numbers, the active scene's build index and the saved
 * lastUnlockedMapIndex. UpdateUI turns them into a state for each button through
 * MapButtonStateFor, and Apply passes that state to a preset, which writes its look through Look.
 * Nothing here watches for changes, so the looks are as fresh as the last UpdateUI call; ShowPanel
 * makes one each time the menu opens.
 */
#include "game/Screens/MapMenuPanelUI.h"

#include "game/Boot/GameManager.h"
#include "game/Boot/GameState.h"
#include "game/Economy/OfflineEarnings.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/Managers.h"
#include "platform/engine/Scene.h"

namespace Dunmere {

// The current map is tested first, so it reads Selected even if its index lies above the unlocked
// one. With current 1 and last unlocked 2, index 1 is Selected, 2 is Unlocked and 3 is Locked.
MapButtonState MapButtonStateFor(int sceneIndex, int currentIndex, int lastUnlockedMapIndex) {
    if (sceneIndex == currentIndex) {
        return MapButtonState::Selected;
    }
    if (lastUnlockedMapIndex < sceneIndex) {
        return MapButtonState::Locked;
    }
    return MapButtonState::Unlocked;
}

// Each reference is tested separately, so a button with parts left unassigned still updates the
// rest. _locked and _unlocked get opposite values and are never both shown by this call.
void MapButtonUI::Look(bool interactable, bool locked, const Engine::Color& colour,
                       const char* caption) {
    if (_button) {
        _button->SetInteractable(interactable);
    }
    if (_locked) {
        _locked->SetActive(locked);
    }
    if (_unlocked) {
        _unlocked->SetActive(!locked);
    }
    if (_contour) {
        _contour->SetColor(colour);
    }
    if (_buttonText) {
        _buttonText->SetText(caption);
    }
}

void MapButtonUI::OnSelected() {
    Look(false, false, _selectedColor, CurrentText);
}

void MapButtonUI::OnUnlocked() {
    Look(true, false, _unlockedColor, UnlockedText);
}

void MapButtonUI::OnLocked() {
    Look(false, true, _lockedColor, LockedText);
}

void MapButtonUI::Apply(MapButtonState state) {
    switch (state) {
        case MapButtonState::Selected:
            OnSelected();
            break;
        case MapButtonState::Unlocked:
            OnUnlocked();
            break;
        case MapButtonState::Locked:
            OnLocked();
            break;
    }
}

void MapButtonUI::LoadAssignedMap() {
    // The report goes out before LoadMap, while sceneName still holds the value from before the
    // switch. Without an OfflineEarnings the elapsed time is sent as 0.
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        auto* earnings = TryFind<OfflineEarnings>();
        analytics->OnMapSwitch(Game().game.sceneName,
                               earnings != nullptr ? earnings->GetElapsedTime() : 0.0f);
    }
    GameManager::LoadMap(sceneIndex);
}

void MapMenuPanelUI::ShowPanel() {
    // Refreshed before the panel is activated, so it does not appear with looks from an earlier
    // opening.
    UpdateUI();
    if (_mapPanel) {
        _mapPanel->SetActive(true);
    }
}

void MapMenuPanelUI::HidePanel() {
    if (_mapPanel) {
        _mapPanel->SetActive(false);
    }
}

void MapMenuPanelUI::UpdateUI() {
    const int current = Engine::SceneManager::GetActiveScene().buildIndex();
    const int reached = Game().game.lastUnlockedMapIndex;
    for (const auto& button : _mapButtons) {
        if (button) {
            button->Apply(MapButtonStateFor(button->sceneIndex, current, reached));
        }
    }
}

}  // namespace Dunmere
