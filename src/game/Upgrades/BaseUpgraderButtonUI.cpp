/*
 * Pushes an upgrader's state into its widgets and sends the button's click back to the upgrader.
 * The setters hold no state of their own: an upgrader calls them whenever its level, price or
 * affordability changes. Each one checks its widget reference first, so a scene may leave a widget
 * unset. The click handlers look their upgrader up at the tap, so a view keeps no pointer to it.
 */
#include "game/Upgrades/BaseUpgraderButtonUI.h"

#include "game/GameTools/Managers.h"
#include "game/Upgrades/CampUpgradeButton.h"
#include "game/Upgrades/Upgraders.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

void BaseUpgraderButtonUI::UpdateLevelText(const std::string& value) {
    if (_levelText) {
        _levelText->SetText("Lvl " + value);
    }
}

void BaseUpgraderButtonUI::UpdatePriceText(const std::string& value) {
    if (_priceText) {
        _priceText->SetText(value);
    }
}

// Button and message are checked separately, so a view without a button still shows or hides its
// message.
void BaseUpgraderButtonUI::CanUpgrade(bool value) {
    if (_upgraderButton) {
        _upgraderButton->SetInteractable(value);
    }
    CanShowUpgradeMessage(value);
}

void BaseUpgraderButtonUI::CanShowUpgraderButton(bool isShown) {
    if (_upgraderButton) {
        _upgraderButton->gameObject()->SetActive(isShown);
    }
}

void BaseUpgraderButtonUI::CanShowUpgradeMessage(bool isShown) {
    if (_upgradeMessage) {
        _upgradeMessage->SetActive(isShown);
    }
}

// Badge and replacement are switched as a pair here and in HideOffer, so one of them shows at a
// time.
void BaseUpgraderButtonUI::ShowOffer() {
    if (_offer) {
        _offer->SetActive(true);
    }
    if (_notOffer) {
        _notOffer->SetActive(false);
    }
}

void BaseUpgraderButtonUI::HideOffer() {
    if (_offer) {
        _offer->SetActive(false);
    }
    if (_notOffer) {
        _notOffer->SetActive(true);
    }
}

void ProfitUpgraderButtonUI::OnUpgrade() {
    Find<ProfitUpgrader>()->OnUpgrade();
}

void SpeedUpgraderButtonUI::OnUpgrade() {
    Find<SpeedUpgrader>()->OnUpgrade();
}

void WorkerUpgraderButtonUI::OnUpgrade() {
    Find<WorkerUpgrader>()->OnUpgrade();
}

// The camp's level and price may have changed while the button was hidden, so its labels are read
// again each time it is shown.
void WorkerUpgraderButtonUI::ShowBaseUpgradeButton() {
    if (!_baseUpgradeButton) {
        return;
    }
    _baseUpgradeButton->SetActive(true);
    if (auto* camp = _baseUpgradeButton->GetComponent<CampUpgradeButton>()) {
        camp->UpdateUI();
    }
}

namespace {

// Registers a view that adds no scene fields of its own; the worker view has one and is registered
// in full below.
template <class View>
void AddView(const char* name) {
    Engine::TypeRegistry::Global().Add<View, BaseUpgraderButtonUI>(name).Method("OnUpgrade",
                                                                                &View::OnUpgrade);
}

}  // namespace

// The strings are the names scene data uses for types, fields and click methods, so renaming one
// breaks the scenes that refer to it.
void RegisterUpgraderButtonUITypes() {
    Engine::TypeRegistry::Global()
        .Add<BaseUpgraderButtonUI, Engine::Behaviour>("BaseUpgraderButtonUI")
        .Field("_priceText", &BaseUpgraderButtonUI::_priceText)
        .Field("_levelText", &BaseUpgraderButtonUI::_levelText)
        .Field("_upgraderButton", &BaseUpgraderButtonUI::_upgraderButton)
        .Field("_upgradeMessage", &BaseUpgraderButtonUI::_upgradeMessage)
        .Field("_offer", &BaseUpgraderButtonUI::_offer)
        .Field("_notOffer", &BaseUpgraderButtonUI::_notOffer);
    AddView<ProfitUpgraderButtonUI>("ProfitUpgraderButtonUI");
    AddView<SpeedUpgraderButtonUI>("SpeedUpgraderButtonUI");
    Engine::TypeRegistry::Global()
        .Add<WorkerUpgraderButtonUI, BaseUpgraderButtonUI>("WorkerUpgraderButtonUI")
        .Field("_baseUpgradeButton", &WorkerUpgraderButtonUI::_baseUpgradeButton)
        .Method("OnUpgrade", &WorkerUpgraderButtonUI::OnUpgrade);
}

}  // namespace Dunmere
