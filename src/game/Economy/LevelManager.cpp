/*
 * Turns deliveries into experience, experience into levels, and a level gained into coins. Init
 * loads the saved numbers and must succeed before AddXP and the panel's handlers act; AddXP then
 * gathers points until the level-up button is raised. OpenLevelUpPanel fixes the reward in
 * _coinsToAdd, and either LoseRewarded or WatchRewarded pays it through PayAndLevelUp, which calls
 * LevelUp. The arithmetic sits in free functions that touch neither the save nor the scene.
 */
#include "game/Economy/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "game/Boot/GameManager.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Economy/OfflineEarnings.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/TimeScale.h"
#include "game/Screens/LevelUpPanelUI.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "game/Upgrades/Upgraders.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::Monetization::MonetizationManager;

// An upgrader's GetCurrentPrice; a map without it counts as nothing to pay.
template <class T>
BigInteger PriceOf() {
    const T* upgrader = TryFind<T>();
    return upgrader != nullptr && upgrader->started() ? upgrader->GetCurrentPrice() : BigInteger();
}

}  // namespace

// The limit is tested before the point is added: with allXP 25 it is 56.25, so 56 still becomes
// 57, and 57 stays.
int XpAfterDelivery(int currentXP, int allXP) {
    return 2.25f * static_cast<float>(allXP) > static_cast<float>(currentXP) ? currentXP + 1
                                                                             : currentXP;
}

// 45 points against a requirement of 20 leave 25, which already meets the next requirement of 25,
// so the button can stay up for a second level in a row.
int XpAfterLevelUp(int currentXP, int allXP) {
    const int left = currentXP - allXP;
    return left > 0 ? left : 0;
}

int XpToNextLevel(int level, int previousXP) {
    if (level == 1) {
        return LevelManager::FirstRequirement;
    }
    // The limit is checked in float, so a value too large for int is never cast. From 25 this
    // gives 31.25, rounded up to 32; from 194 it gives 243, which the limit cuts to 200.
    const float grown = std::ceil(1.25f * static_cast<float>(previousXP));
    return grown >= static_cast<float>(LevelManager::MaxRequirement) ? LevelManager::MaxRequirement
                                                                     : static_cast<int>(grown);
}

float XpFill(int currentXP, int allXP) {
    return allXP > 0 ? static_cast<float>(currentXP) / static_cast<float>(allXP) : 0.0f;
}

BigInteger RewardBasePrice(const BigInteger& explorer, const BigInteger& speed,
                           const BigInteger& profit, const BigInteger& worker) {
    const BigInteger* prices[] = {&speed, &profit, &worker};
    const BigInteger* best = &explorer;
    // Stays 0 when no price is below explorer, so explorer 50 with the others at 80 or more
    // returns the speed price. With explorer 100, speed 80, profit 60 and worker 60, the strict
    // comparison settles on profit.
    int chosen = 0;
    for (int i = 0; i < 3; ++i) {
        if (*prices[i] < *best) {
            best = prices[i];
            chosen = i;
        }
    }
    return *prices[chosen];
}

BigInteger LevelUpReward(const BigInteger& basePrice) {
    // GMP's quotient truncates toward zero.
    return BigInteger(mpz_class(basePrice.value() / 2));
}

void LevelManager::Init() {
    // 1.
    _currentLevel = DataSave::Get<int>(CurrentLevelKey, 1);
    currentXP = DataSave::Get<int>(CurrentXpKey, 0);
    allXP = DataSave::Get<int>(XpToNextLevelKey, FirstRequirement);
    if (allXP < 1 || currentXP < 0) {
        // A damaged save: a requirement of nothing would keep the button up for ever.
        Engine::Debug::LogWarning("LevelManager: the stored experience (" +
                                  std::to_string(currentXP) + " of " + std::to_string(allXP) +
                                  ") is not usable; the level's requirement starts again");
        // CalculateXpToNextLevel(1) returns 20 whatever allXP holds, so a bad requirement becomes
        // 20, while one above 20 is kept when only currentXP was negative.
        allXP = std::max(allXP, CalculateXpToNextLevel(1));
        currentXP = std::max(currentXP, 0);
    }
    // 2.
    _levelUpPanelUi = Engine::Ref<LevelUpPanelUI>(TryFind<LevelUpPanelUI>());
    if (!_levelUpPanelUi) {
        throw std::logic_error("LevelManager '" + name() +
                               "': the map has no LevelUpPanelUI for _levelUpPanelUi");
    }
    // Set only once the panel is known, because OpenLevelUpPanel and PayAndLevelUp use
    // _levelUpPanelUi without testing it.
    initialized_ = true;
    ShowLevel();
}

void LevelManager::ShowLevel() {
    if (!_levelUpPanelUi) {
        return;
    }
    _levelUpPanelUi->UpdateLevelText(std::to_string(_currentLevel));
    _levelUpPanelUi->UpdateLevelFill(XpFill(currentXP, allXP));
    _levelUpPanelUi->IsLevelUpButton(currentXP >= allXP);
}

void LevelManager::AddXP() {
    if (!initialized_) {
        return;
    }
    currentXP = XpAfterDelivery(currentXP, allXP);
    if (currentXP >= allXP && _levelUpPanelUi) {
        _levelUpPanelUi->IsLevelUpButton(true);
    }
    if (_levelUpPanelUi) {
        _levelUpPanelUi->UpdateLevelFill(XpFill(currentXP, allXP));
    }
    DataSave::Set(CurrentXpKey, currentXP);
}

BigInteger LevelManager::NextUpgradePrice() {
    return RewardBasePrice(PriceOf<ScoutUpgrader>(), PriceOf<SpeedUpgrader>(),
                           PriceOf<ProfitUpgrader>(), PriceOf<WorkerUpgrader>());
}

void LevelManager::OpenLevelUpPanel() {
    if (!initialized_) {
        return;
    }
    // The offer is fixed when the panel opens; both ways of collecting use this stored amount, so
    // a price that moves meanwhile does not change what is paid.
    _coinsToAdd = LevelUpReward(NextUpgradePrice());
    _levelUpPanelUi->UpdateCoinText(CurrencyManager::GetSuffix(_coinsToAdd.ToString()));
    _levelUpPanelUi->UpdateRewardCoinText(
        CurrencyManager::GetSuffix((BigInteger(3) * _coinsToAdd).ToString()));
    _levelUpPanelUi->ShowLevelUpPanel();
}

void LevelManager::PayAndLevelUp(const BigInteger& amount) {
    Find<CurrencyManager>()->AddCoins(amount);
    _levelUpPanelUi->HideLevelUpPanel();
    LevelUp();
    if (_coinFX) {
        _coinFX->Play();
    }
    _levelUpPanelUi->IsLevelUpButton(currentXP >= allXP);
}

void LevelManager::LoseRewarded() {
    if (!initialized_ || _isWatchingReward) {
        return;
    }
    PayAndLevelUp(_coinsToAdd);
    GameManager::DisplayInterstitial(InterstitialLocation);
}

void LevelManager::WatchRewarded() {
    if (!initialized_ || _isWatchingReward) {
        return;
    }
    _isWatchingReward = true;
    // The callbacks may run after this object is gone, so they hold a Ref and test get() instead
    // of capturing this.
    const Engine::Ref<LevelManager> self(this);
    auto shown = MonetizationManager::Instance().DisplayRewarded(
        RewardedLocation,
        [self] {
            if (LevelManager* level = self.get()) {
                level->PayAndLevelUp(BigInteger(3) * level->_coinsToAdd);
            }
        },
        true);
    // Payment rests on the reward callback alone, so the bool is ignored. Both outcomes clear the
    // flag, or collecting would stay blocked, and both restore the time scale even when the object
    // is gone.
    shown.Then(
        [self](bool /*shown*/) {
            RestoreTimeScale();
            if (LevelManager* level = self.get()) {
                level->_isWatchingReward = false;
            }
        },
        [self](const std::exception_ptr& error) {
            Engine::Debug::LogException(error);
            if (LevelManager* level = self.get()) {
                level->_isWatchingReward = false;
            }
            RestoreTimeScale();
        });
}

void LevelManager::LevelUp() {
    // 1.
    _currentLevel += 1;
    // Needs the old allXP, the requirement just met, so it must run before allXP is replaced
    // further down.
    currentXP = XpAfterLevelUp(currentXP, allXP);
    // 2.
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        auto* earnings = TryFind<OfflineEarnings>();
        analytics->OnPlayerLevelUp(_currentLevel,
                                   earnings != nullptr ? earnings->GetElapsedTime() : 0.0f);
    }
    // 3.
    allXP = CalculateXpToNextLevel(_currentLevel);
    ShowLevel();
    // 4.
    DataSave::Set(XpToNextLevelKey, allXP);
    DataSave::Set(CurrentXpKey, currentXP);
    DataSave::Set(CurrentLevelKey, _currentLevel);
}

int LevelManager::CalculateXpToNextLevel(int level) const {
    // allXP serves as the previous requirement, so the answer depends on when this is called: once
    // allXP holds the new value, a second call would grow it again.
    return XpToNextLevel(level, allXP);
}

void RegisterLevelManagerType() {
    Engine::TypeRegistry::Global()
        .Add<LevelManager, Engine::Behaviour>("LevelManager")
        .Field("_coinFX", &LevelManager::_coinFX)
        .Method("AddXP", &LevelManager::AddXP)
        .Method("OpenLevelUpPanel", &LevelManager::OpenLevelUpPanel)
        .Method("LoseRewarded", &LevelManager::LoseRewarded)
        .Method("WatchRewarded", &LevelManager::WatchRewarded)
        .Method("LevelUp", &LevelManager::LevelUp);
}

}  // namespace Dunmere
