/*
 * Runs one upgrade from its price list to its purchase, paid with coins or with a rewarded ad.
 * Start builds the price track and sets started_, which the other steps check before they use it.
 * Update then compares coins with the price every fifth frame, enables or disables the button, and
 * starts or withdraws an offer. buttonState decides what a level costs: in Normal OnUpgrade takes
 * coins, in Reward it takes none. Offers and ads finish later through coroutines and callbacks,
 * which look at the state again before they act.
 */
#include "game/Upgrades/BaseUpgrader.h"

#include <string>

#include "game/Boot/GameState.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Economy/OfflineEarnings.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/FeedbackHaptic/FeedbackHapticHandler.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/TimeScale.h"
#include "game/Upgrades/BaseUpgraderButtonUI.h"
#include "game/World/RessourcesManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::GameTools::FeedbackHaptic::FeedbackHapticHandler;
using Vorlin::Services::GameTools::FeedbackHaptic::FeedbackHapticType;
using Vorlin::Services::Monetization::MonetizationManager;

bool InFirstTutorial() {
    return Game().tutorial._isTuto;
}

}  // namespace

// For scene "map0" and suffix "_speed" the map key is "map0_speed". An older level of 7 is copied
// there, replacing any level already stored, the older key is cleared and 7 is returned. The next
// map finds no older key and reads its own, or defaultLevel.
int PatchUpgradeLevel(const char* olderKey, const char* mapSuffix, int defaultLevel) {
    const std::string mapKey = Game().game.sceneName + mapSuffix;
    if (DataSave::Exist(olderKey)) {
        // A save from before levels were kept per map: the first map started takes it over.
        const int level = DataSave::Get<int>(olderKey, defaultLevel);
        DataSave::Set(mapKey, level);
        DataSave::Clear(olderKey);
        return level;
    }
    return DataSave::Get<int>(mapKey, defaultLevel);
}

void BaseUpgrader::Start() {
    // Throwing here leaves started_ false, so Update and the tap handling do nothing for an
    // upgrader without a button.
    if (!_baseUpgraderButtonUi) {
        throw ConfigurationError(*this, "_baseUpgraderButtonUi", "is not set");
    }
    // 1, 2. The cost boost's listener and the managers. The resources and artefact managers
    // may be missing on a map without a world (no enabled mine, no cost boost then).
    _artefactManager = TryFind<ArtefactManager>();
    // A boost signal that arrives before started_ is set is ignored by UpdateCurrentPrice, and
    // nothing is lost: Restore below reads the current boost itself.
    if (_artefactManager) {
        costBoost_ = _artefactManager->OnUpgradeCostBoost.Connect([this] { UpdateCurrentPrice(); });
    }
    _ressourcesManager = TryFind<RessourcesManager>();
    _currencyManager = Find<CurrencyManager>();
    // 3.
    GetPrices();
    // 4.
    track_ = UpgradeTrack(_prices, _levelMax);
    track_.Restore(restoredLevel_, CostBoost());
    // Set only once the prices, the track and the level are in place, and before UpdateUI, which
    // would otherwise return without drawing.
    started_ = true;
    // 5, 6.
    UpdateUI();
    // CheckUpgrade returns at once during the first tutorial, so the button has to be disabled
    // here or it would keep the state the scene gave it.
    if (InFirstTutorial()) {
        CanUpgrade(false);
    } else {
        CheckUpgrade();
    }
}

void BaseUpgrader::GetPrices() {
    if (!_priceScriptable) {
        throw ConfigurationError(*this, "_priceScriptable", "is not set");
    }
    const auto& columns = _priceScriptable->prices;
    // The size test comes first so that the column index is valid when the list is read.
    if (columns.size() <= kEconomyColumn || columns[kEconomyColumn].list.empty()) {
        throw ConfigurationError(*this, "_priceScriptable", "has no prices in column 3");
    }
    _prices.clear();
    const auto& texts = columns[kEconomyColumn].list;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // One unreadable price stops the setup instead of being skipped, since leaving it out
        // would move every later price one place forward.
        auto price = BigInteger::TryParse(texts[i]);
        if (!price) {
            throw ConfigurationError(
                *this, "_priceScriptable",
                "price " + std::to_string(i) + " (\"" + texts[i] + "\") is not a coin amount");
        }
        _prices.push_back(*price);
    }
}

float BaseUpgrader::CostBoost() const {
    return _artefactManager ? _artefactManager->upgradeCostBoost : 1.0f;
}

bool BaseUpgrader::HasEnabledMine() const {
    return _ressourcesManager && _ressourcesManager->EnabledMineCount() > 0;
}

void BaseUpgrader::Update() {
    if (!started_) {
        return;
    }
    _frameCounter += 1;
    // At a count of 10 the check runs and at 11 to 14 it does not, so a change in coins can take
    // up to five frames to reach the button.
    if (_frameCounter % 5 == 0) {
        CheckUpgrade();
    }
}

void BaseUpgrader::CheckUpgrade() {
    if (!started_ || InFirstTutorial()) {
        return;
    }
    // These two conditions come before coins and offers: at the top level or without an enabled
    // mine the button is disabled even in state Reward.
    if (isLevelMax() || !HasEnabledMine()) {
        CanUpgrade(false);
        return;
    }
    // Coins equal to the price are enough: 100 coins pay a price of 100. If the player can pay
    // during an offer, the offer is withdrawn; if the coins fall short in Normal, the button is
    // disabled and an offer may start.
    if (_currencyManager->coins >= currentPrice()) {
        if (buttonState == ButtonState::Normal) {
            CanUpgrade(true);
        } else {
            CheckDisableOffer();
        }
    } else if (buttonState == ButtonState::Normal) {
        CanUpgrade(false);
        CheckActivateOffer();
    }
    // In state Reward with the coins short the button stays enabled for the free upgrade.
}

// Reward is excluded although OnUpgrade would accept it, so that a free level comes from the ad
// callback and not from a plain tap.
bool BaseUpgrader::CanBuy() const {
    return started_ && buttonState == ButtonState::Normal && _currencyManager &&
           track_.CanPay(_currencyManager->coins);
}

// True tells the caller to go on with the purchase. In state Reward the tap is spent on starting
// the ad and gives false; the level arrives later through GrantFreeUpgrade.
bool BaseUpgrader::AcceptTap() {
    if (!started_) {
        return false;
    }
    if (buttonState == ButtonState::Reward) {
        if (const char* location = RewardedLocation()) {
            WatchRewarded(location);
        }
        return false;
    }
    return CanBuy();
}

// The shared offer goes to an upgrader whose randomValue equals the drawn one and which has an ad
// location. _inRoutine keeps the check five frames later from starting a second wait.
void BaseUpgrader::CheckActivateOffer() {
    const CarteOfferStatics& offer = Game().offer;
    if (offer.canShowOffer && offer.randomValue == randomValue && !_inRoutine &&
        RewardedLocation() != nullptr) {
        StartCoroutine(ActivateOffer());
    }
}

Engine::Routine BaseUpgrader::ActivateOffer() {
    // 1.
    _inRoutine = true;
    // Coins are not compared again after the wait. If the player can pay by then, the next
    // CheckUpgrade finds state Reward and begins to withdraw the offer.
    co_await Engine::WaitForSeconds{2.0f};
    // 2. An upgrader that reached its top meanwhile takes no offer.
    if (!isLevelMax()) {
        buttonState = ButtonState::Reward;
        UpdateUI();
        // The shortage that led to the offer had disabled the button, and CheckUpgrade leaves it
        // alone in state Reward while coins are short, so it is enabled here.
        CanUpgrade(true);
    }
    _inRoutine = false;
}

void BaseUpgrader::CheckDisableOffer() {
    // The affordability check asks every fifth frame; one withdrawal under way is enough (a
    // second would end in the same state).
    if (buttonState == ButtonState::Reward && Game().offer.canShowOffer &&
        !withdrawal_.IsRunning()) {
        withdrawal_ = StartCoroutine(DisableOffer());
    }
}

Engine::Routine BaseUpgrader::DisableOffer() {
    // 1.
    _inRoutine = true;
    // While this second runs, _inRoutine blocks a new offer even if the present one is used and
    // the state is back to Normal.
    co_await Engine::WaitForSeconds{1.0f};
    _inRoutine = false;
    // 2. Unless the offer was used meanwhile (a later offer is not this one's to withdraw).
    if (buttonState != ButtonState::Reward) {
        co_return;
    }
    buttonState = ButtonState::Normal;
    UpdateUI();
    // The flag is shared by the upgraders, so CheckActivateOffer starts no further offer on any of
    // them until it is set again.
    Game().offer.canShowOffer = false;
}

void BaseUpgrader::WatchRewarded(const std::string& location) {
    // 1.
    if (_isWatchingReward) {
        return;
    }
    // 2. The game stops while the ad runs.
    _isWatchingReward = true;
    Engine::Time::SetTimeScale(0.0f);
    // 3.
    const Engine::Ref<BaseUpgrader> self(this);
    auto shown = MonetizationManager::Instance().DisplayRewarded(
        location,
        [self] {
            RestoreTimeScale();
            if (BaseUpgrader* upgrader = self.get()) {
                upgrader->GrantFreeUpgrade();
            }
        },
        true);
    // 5, 6.
    shown.Then(
        [self](bool /*shown*/) {
            // Repeated here because the reward callback may not have run, and time would then stay
            // stopped.
            RestoreTimeScale();
            if (BaseUpgrader* upgrader = self.get()) {
                upgrader->_isWatchingReward = false;
            }
        },
        [self](const std::exception_ptr& error) {
            Engine::Debug::LogException(error);
            if (BaseUpgrader* upgrader = self.get()) {
                upgrader->_isWatchingReward = false;
            }
            RestoreTimeScale();
        });
}

void BaseUpgrader::GrantFreeUpgrade() {
    if (!started_) {
        return;
    }
    if (isLevelMax()) {
        // The base would refuse the level: no event, no effect, no level; the offer is over.
        buttonState = ButtonState::Normal;
        Game().offer.canShowOffer = false;
        UpdateUI();
        return;
    }
    // 4. The ad was watched: the level is free whatever became of the offer meanwhile.
    buttonState = ButtonState::Reward;
    // Runs before the level is raised, so the effect is applied while level() still gives the old
    // value: 4 on the way from 4 to 5.
    ApplyUpgradeEffect();
    // The qualified name runs this class's version even where a derived class has its own, as the
    // effect has been applied already. State Reward makes it skip the payment and return to
    // Normal.
    BaseUpgrader::OnUpgrade();
    Game().offer.canShowOffer = false;
    UpdateUI();
    // Stored last, so that the save receives the raised level.
    StoreUpgradeLevel();
}

// The top level is tested before the payment, so no coins are taken for a level that cannot be
// given. When SpendCoins returns false, the level and the state stay as they were. Redrawing and
// storing are left to the caller, as GrantFreeUpgrade shows.
void BaseUpgrader::OnUpgrade() {
    // 1.
    if (!started_ || isLevelMax()) {
        return;
    }
    // 2.
    if (buttonState == ButtonState::Reward) {
        buttonState = ButtonState::Normal;
    } else if (!_currencyManager->SpendCoins(currentPrice())) {
        return;
    }
    // 3, 4.
    track_.LevelUp(CostBoost());
    // 5.
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactLight);
}

void BaseUpgrader::UpdateUI() {
    if (!started_ || !_baseUpgraderButtonUi) {
        return;
    }
    if (buttonState == ButtonState::Normal) {
        _baseUpgraderButtonUi->HideOffer();
    } else {
        _baseUpgraderButtonUi->ShowOffer();
    }
    _baseUpgraderButtonUi->UpdateLevelText(std::to_string(level()));
    _baseUpgraderButtonUi->UpdatePriceText(track_.PriceLabel());
}

void BaseUpgrader::CanUpgrade(bool isInteractable) {
    if (_baseUpgraderButtonUi) {
        _baseUpgraderButtonUi->CanUpgrade(isInteractable);
    }
}

BigInteger BaseUpgrader::GetCurrentPrice() const {
    return track_.GetCurrentPrice();
}

// Recomputes the price for a changed boost and redraws it, with the level unchanged. The button
// itself follows at the next CheckUpgrade.
void BaseUpgrader::UpdateCurrentPrice() {
    if (!started_) {
        return;
    }
    track_.UpdateCurrentPrice(CostBoost());
    UpdateUI();
}

// Gives 0 on a map without OfflineEarnings, which a caller cannot tell from no time played.
float BaseUpgrader::PlayMinutes() {
    auto* earnings = TryFind<OfflineEarnings>();
    return earnings != nullptr ? earnings->GetElapsedTime() : 0.0f;
}

void RegisterBaseUpgraderType() {
    Engine::TypeRegistry::Global()
        .Add<BaseUpgrader, Engine::Behaviour>("BaseUpgrader")
        .Field("randomValue", &BaseUpgrader::randomValue)
        .Field("_levelMax", &BaseUpgrader::_levelMax)
        .Field("_baseUpgraderButtonUi", &BaseUpgrader::_baseUpgraderButtonUi)
        .Field("_priceScriptable", &BaseUpgrader::_priceScriptable)
        .Method("OnUpgrade", &BaseUpgrader::OnUpgrade)
        .Method("UpdateCurrentPrice", &BaseUpgrader::UpdateCurrentPrice);
}

}  // namespace Dunmere
