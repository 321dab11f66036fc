#pragma once
// The button views of the upgrade bar: each shows its upgrader's level ("Lvl 3") and price, is
// enabled while the upgrade can be bought (with its "upgrade" message), and hands the button's
// click to its upgrader. BaseUpgraderButtonUI is the common view; the profit, speed and worker
// views find their upgrader through the service locator. The worker view also shows the camp's
// upgrade button in its place while the camp is full; the explorer's view is ScoutUpgraderButtonUI
// (ScoutUpgrader.h).
//
//   Button onClick (scene data): {"target": {"ref": <view>}, "method": "OnUpgrade"}
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class BaseUpgraderButtonUI : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> _priceText;
    Engine::Ref<Engine::UI::Text> _levelText;
    Engine::Ref<Engine::UI::Button> _upgraderButton;
    // Shown while the upgrade can be bought.
    Engine::Ref<Engine::GameObject> _upgradeMessage;
    // The free-offer badge, and what is shown instead of it.
    Engine::Ref<Engine::GameObject> _offer;
    Engine::Ref<Engine::GameObject> _notOffer;

    // The button's action (bound in the scene); empty here.
    virtual void OnUpgrade() {}
    virtual void ShowBaseUpgradeButton() {}
    // The explorer's view: its leave-map button (usable, shown, its price) and its exploring
    // indicator. The other views have none of these and ignore them.
    virtual void IsNewMapButtonInteractable(bool /*value*/) {}
    virtual void IsNewMapButtonShown(bool /*value*/) {}
    virtual void UpdateNewMapPriceText(std::string /*value*/) {}
    virtual void IsScouting(bool /*value*/) {}

    // Level label: "Lvl " followed by the value.
    void UpdateLevelText(const std::string& value);
    void UpdatePriceText(const std::string& value);
    // Button interactable and the upgrade message shown, both as the value.
    void CanUpgrade(bool value);
    // Shows or hides the button's own object.
    void CanShowUpgraderButton(bool isShown);
    void CanShowUpgradeMessage(bool isShown);
    void ShowOffer();
    void HideOffer();
};

class ProfitUpgraderButtonUI final : public BaseUpgraderButtonUI {
  public:
    void OnUpgrade() override;
};

class SpeedUpgraderButtonUI final : public BaseUpgraderButtonUI {
  public:
    void OnUpgrade() override;
};

class WorkerUpgraderButtonUI final : public BaseUpgraderButtonUI {
  public:
    // The camp upgrade button's object (it carries the CampUpgradeButton).
    Engine::Ref<Engine::GameObject> _baseUpgradeButton;

    void OnUpgrade() override;
    // Shows the camp button and refreshes its labels.
    void ShowBaseUpgradeButton() override;
};

void RegisterUpgraderButtonUITypes();

}  // namespace Dunmere
