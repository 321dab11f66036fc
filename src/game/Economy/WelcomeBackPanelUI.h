#pragma once
// WelcomeBackPanelUI: the welcome-back panel of a map (a scene component on an active object;
// the panel itself, _offlineIncomePanel, is shown and hidden). Its two buttons are bound in the
// scene to LoseRewarded (collect) and WatchRewarded (triple for a rewarded ad), which hand over
// to the map's OfflineEarnings.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class WelcomeBackPanelUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> _offlineIncomeText;
    Engine::Ref<Engine::UI::Text> _rewardedIncomeText;
    Engine::Ref<Engine::GameObject> _offlineIncomePanel;

    void ShowPanel();
    void HidePanel();
    [[nodiscard]] bool IsShown() const;
    void UpdateCoinText(std::string text);
    void UpdateRewardCoinText(std::string text);
    void LoseRewarded();
    void WatchRewarded();
};

// Registers WelcomeBackPanelUI with the engine (idempotent).
void RegisterWelcomeBackPanelUIType();

}  // namespace Dunmere
