/*
 * Stands between the level-up widgets and LevelManager. The update, show and hide methods only
 * write to the widgets, while OpenLevelUpPanel, LoseRewarded and WatchRewarded pass a request on
 * to the manager and touch no widget themselves. A widget that is not set, or a manager that is
 * not found, makes the call do nothing.
 */
#include "game/Screens/LevelUpPanelUI.h"

#include <utility>

#include "game/Economy/LevelManager.h"
#include "game/GameTools/Managers.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

namespace {

void SetText(const Engine::Ref<Engine::UI::Text>& label, std::string text) {
    if (label) {
        label->SetText(std::move(text));
    }
}

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

// The value "7" shows as "Level 7"; the caller passes only the number's text.
void LevelUpPanelUI::UpdateLevelText(const std::string& value) {
    SetText(_levelText, "Level " + value);
}

void LevelUpPanelUI::UpdateLevelFill(float value) {
    if (_fillImage) {
        // Passed on as given, with no clamping here.
        _fillImage->SetFillAmount(value);
    }
}

// Sets rather than asks, despite its name: true shows the level-up button and false hides it.
void LevelUpPanelUI::IsLevelUpButton(bool value) {
    Show(_levelUpButton, value);
}

void LevelUpPanelUI::UpdateCoinText(std::string value) {
    SetText(_incomeText, std::move(value));
}

void LevelUpPanelUI::UpdateRewardCoinText(std::string value) {
    SetText(_rewardedIncomeText, std::move(value));
}

void LevelUpPanelUI::ShowLevelUpPanel() {
    Show(_levelUpPanel, true);
}

void LevelUpPanelUI::HideLevelUpPanel() {
    Show(_levelUpPanel, false);
}

// Reads the panel object's own active state, so it is also right when something else switched the
// panel; false without a panel.
bool LevelUpPanelUI::IsLevelUpPanelShown() const {
    return _levelUpPanel && _levelUpPanel->activeSelf();
}

// Leaves the decision to LevelManager; ShowLevelUpPanel is the call that just turns the panel on.
void LevelUpPanelUI::OpenLevelUpPanel() {
    if (auto* level = TryFind<LevelManager>()) {
        level->OpenLevelUpPanel();
    }
}

void LevelUpPanelUI::LoseRewarded() {
    if (auto* level = TryFind<LevelManager>()) {
        level->LoseRewarded();
    }
}

void LevelUpPanelUI::WatchRewarded() {
    if (auto* level = TryFind<LevelManager>()) {
        level->WatchRewarded();
    }
}

// Binds each field and method to the name it is looked up by. Renaming a member in C++ is free as
// long as its string stays; changing a string breaks data that uses it. The update methods are not
// listed, so they can be called from code but not by name.
void RegisterLevelUpPanelUIType() {
    Engine::TypeRegistry::Global()
        .Add<LevelUpPanelUI, Engine::Behaviour>("LevelUpPanelUI")
        .Field("_levelText", &LevelUpPanelUI::_levelText)
        .Field("_levelUpButton", &LevelUpPanelUI::_levelUpButton)
        .Field("_fillImage", &LevelUpPanelUI::_fillImage)
        .Field("_incomeText", &LevelUpPanelUI::_incomeText)
        .Field("_rewardedIncomeText", &LevelUpPanelUI::_rewardedIncomeText)
        .Field("_levelUpPanel", &LevelUpPanelUI::_levelUpPanel)
        .Method("ShowLevelUpPanel", &LevelUpPanelUI::ShowLevelUpPanel)
        .Method("HideLevelUpPanel", &LevelUpPanelUI::HideLevelUpPanel)
        .Method("OpenLevelUpPanel", &LevelUpPanelUI::OpenLevelUpPanel)
        .Method("LoseRewarded", &LevelUpPanelUI::LoseRewarded)
        .Method("WatchRewarded", &LevelUpPanelUI::WatchRewarded);
}

}  // namespace Dunmere
