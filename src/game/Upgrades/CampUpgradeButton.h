#pragma once
// CampUpgradeButton: the camp's upgrade button, shown in the worker button's place while the
// camp is full (the component sits on that button's object, so it ticks only while shown). It
// shows the camp's level and the next one ("Lvl 1" -> "Lvl 2", levels counted from 1), the
// next level's worker capacity and the price; every fifth frame it is enabled when the coins
// cover the price. A purchase pays through CurrencyManager::SpendCoins, starts the camp's
// level-up, hides the button, applies the new capacity at once (temporaryLevel) and brings the
// worker button back.
//
//   Button onClick (scene data): {"target": {"ref": <this>}, "method": "OnUpgrade"}
#include <string>

#include "game/Economy/BigInteger.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class CampScript;
class CurrencyManager;

class CampUpgradeButton final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> _baseCurrentLevelText;
    Engine::Ref<Engine::UI::Text> _baseNextLevelText;
    Engine::Ref<Engine::UI::Text> _populationText;
    Engine::Ref<Engine::UI::Text> _priceText;
    // The object that carries the camp button.
    Engine::Ref<Engine::GameObject> _baseUpgradeButton;
    // Shown while the upgrade can be bought.
    Engine::Ref<Engine::GameObject> _upgradeMessage;
    // Found on _baseUpgradeButton at start.
    Engine::Ref<Engine::UI::Button> _button;
    int _framesCounter = 0;
    BigInteger _currentPrice;
    Engine::Ref<CurrencyManager> _currencyManager;
    // Not used.
    bool _isWatchingReward = false;
    bool _hasWatchedReward = false;

    void Start() override;
    // Every fifth frame while shown: enabled when the coins cover the price.
    void Update() override;
    // The labels and the price, from the camp.
    void UpdateUI();
    // The button's action (bound in the scene).
    void OnUpgrade();
    void UpdatePriceText(std::string value);

  private:
    [[nodiscard]] CampScript* Camp() const;
    void PayCoins();
};

void RegisterCampUpgradeButtonType();

}  // namespace Dunmere
