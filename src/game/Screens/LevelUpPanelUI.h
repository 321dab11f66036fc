#pragma once
// The player level's view (a scene component on an active object): the level label ("Level 3"),
// the progress bar, the level-up button and the reward panel with its two amounts. Its three
// actions are bound in the scene (the level-up button, collect, watch) and hand over to the
// map's LevelManager.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class LevelUpPanelUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> _levelText;
    Engine::Ref<Engine::GameObject> _levelUpButton;
    // A filled image: its fill amount shows the progress.
    Engine::Ref<Engine::UI::Image> _fillImage;
    Engine::Ref<Engine::UI::Text> _incomeText;
    Engine::Ref<Engine::UI::Text> _rewardedIncomeText;
    Engine::Ref<Engine::GameObject> _levelUpPanel;

    // "Level " followed by the value.
    void UpdateLevelText(const std::string& value);
    void UpdateLevelFill(float value);
    void IsLevelUpButton(bool value);
    void UpdateCoinText(std::string value);
    void UpdateRewardCoinText(std::string value);
    void ShowLevelUpPanel();
    void HideLevelUpPanel();
    [[nodiscard]] bool IsLevelUpPanelShown() const;

    void OpenLevelUpPanel();
    void LoseRewarded();
    void WatchRewarded();
};

void RegisterLevelUpPanelUIType();

}  // namespace Dunmere
