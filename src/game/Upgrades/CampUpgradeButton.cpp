/*
 * Sells the camp's next level. UpdateUI copies the price from the camp into _currentPrice, Update
 * compares the coins with that copy, and a tap pays the same copy, so UpdateUI must run again
 * whenever the camp's price changes. A paid tap raises the camp's temporaryLevel, starts the
 * level-up and hands the place back to the worker button.
 */
#include "game/Upgrades/CampUpgradeButton.h"

#include "game/Economy/CurrencyManager.h"
#include "game/GameTools/FeedbackHaptic/FeedbackHapticHandler.h"
#include "game/GameTools/Managers.h"
#include "game/Upgrades/Upgraders.h"
#include "game/World/CampScript.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

namespace {

using Vorlin::Services::GameTools::FeedbackHaptic::FeedbackHapticHandler;
using Vorlin::Services::GameTools::FeedbackHaptic::FeedbackHapticType;

}  // namespace

// Looked up on each call and null when the scene has no camp; callers check for that.
CampScript* CampUpgradeButton::Camp() const {
    return TryFind<CampScript>();
}

void CampUpgradeButton::Start() {
    _currencyManager = Find<CurrencyManager>();
    if (_baseUpgradeButton) {
        _button = _baseUpgradeButton->GetComponent<Engine::UI::Button>();
    }
    // Without a camp, or with its top level already bought, the labels and the price stay as they
    // are.
    if (const CampScript* camp = Camp();
        camp != nullptr && camp->temporaryLevel < camp->_maxLevel) {
        UpdateUI();
    }
}

// Works on frames 5, 10, 15 and so on; the counter also advances while the currency manager is
// still unset.
void CampUpgradeButton::Update() {
    _framesCounter += 1;
    if (_framesCounter % 5 != 0 || !_currencyManager) {
        return;
    }
    const bool affordable = _currencyManager->coins >= _currentPrice;
    if (_button) {
        _button->SetInteractable(affordable);
    }
    if (_upgradeMessage) {
        _upgradeMessage->SetActive(affordable);
    }
}

void CampUpgradeButton::UpdateUI() {
    const CampScript* camp = Camp();
    if (camp == nullptr) {
        return;
    }
    if (_baseCurrentLevelText) {
        // currentLevel counts from 0: at currentLevel 0 the labels read "Lvl 1" and "Lvl 2".
        _baseCurrentLevelText->SetText("Lvl " + std::to_string(camp->currentLevel + 1));
    }
    if (_baseNextLevelText) {
        _baseNextLevelText->SetText("Lvl " + std::to_string(camp->currentLevel + 2));
    }
    if (_populationText) {
        _populationText->SetText(std::to_string(camp->GetPopulationIncrease()));
    }
    // The camp's prices are checked when the map starts; a text that is no amount prices 0 here.
    _currentPrice = BigInteger::TryParse(camp->GetCurrentPrice()).value_or(BigInteger(0));
    UpdatePriceText(CurrencyManager::GetSuffix(_currentPrice.ToString()));
}

void CampUpgradeButton::UpdatePriceText(std::string value) {
    if (_priceText) {
        _priceText->SetText(std::move(value));
    }
}

void CampUpgradeButton::OnUpgrade() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactLight);
    PayCoins();
}

void CampUpgradeButton::PayCoins() {
    CampScript* camp = Camp();
    // Tested before any payment, so a tap at the top level costs nothing.
    if (camp == nullptr || camp->IsLevelMax()) {
        return;
    }
    // Covers a tap handled before Start has filled the member.
    if (!_currencyManager) {
        _currencyManager = Find<CurrencyManager>();
    }
    // A refused payment ends the tap here, with the camp's level and both buttons unchanged.
    if (!_currencyManager->SpendCoins(_currentPrice)) {
        return;
    }
    // The bought level counts before the camera sets out: a camera already at the camp lands at
    // once and runs LevelUp inside StartBaseLevelUp, which brings temporaryLevel back to the
    // camp's level (raising it afterwards would grant a level that was never bought).
    camp->temporaryLevel += 1;
    camp->StartBaseLevelUp();
    if (_baseUpgradeButton) {
        _baseUpgradeButton->SetActive(false);
    }
    // Comes after temporaryLevel is raised, so the worker button returns with the bought level
    // already counted.
    if (auto* worker = TryFind<WorkerUpgrader>()) {
        worker->ShowWorkerUpgradeButton();
    }
}

void RegisterCampUpgradeButtonType() {
    Engine::TypeRegistry::Global()
        .Add<CampUpgradeButton, Engine::Behaviour>("CampUpgradeButton")
        .Field("_baseCurrentLevelText", &CampUpgradeButton::_baseCurrentLevelText)
        .Field("_baseNextLevelText", &CampUpgradeButton::_baseNextLevelText)
        .Field("_populationText", &CampUpgradeButton::_populationText)
        .Field("_priceText", &CampUpgradeButton::_priceText)
        .Field("_baseUpgradeButton", &CampUpgradeButton::_baseUpgradeButton)
        .Field("_upgradeMessage", &CampUpgradeButton::_upgradeMessage)
        .Method("UpdateUI", &CampUpgradeButton::UpdateUI)
        .Method("OnUpgrade", &CampUpgradeButton::OnUpgrade)
        .Method("UpdatePriceText", &CampUpgradeButton::UpdatePriceText);
}

}  // namespace Dunmere
