/*
 * Measures how long the player was away, offers coins for it once per stay in the foreground, and
 * adds up play time. Going to the back or quitting stores the time and clears _isFirstLogin; Init
 * or a resume then runs ReturnReward, which sets the flag, fills _coinsToAdd and shows the panel.
 * LoseRewarded or WatchRewarded pays from that amount through PayReward, which empties it. The
 * flag, the stored time and the play minutes live in the save, so the cycle carries across runs.
 */
#include "game/Economy/OfflineEarnings.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "game/Boot/GameState.h"
#include "game/Economy/CurrencyManager.h"
#include "game/GameTools/TimeScale.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/environment/Save/DateTime.h"
#include "sdk/services/Monetization/MonetizationManager.h"
#include "sdk/toolkit/Runtime/GameTimer.h"
#include "sdk/toolkit/Services/ServiceLocator.h"

namespace Dunmere {
namespace {

using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::CustomUserData::DateTime;
using Vorlin::Services::Monetization::MonetizationManager;
using Vorlin::Tools::ServiceLocator;
using Vorlin::Tools::Runtime::GameTimer;

// The stored time of the last background, quit or reward; none when absent or unreadable.
std::optional<DateTime> StoredLoginTime() {
    if (!DataSave::Exist(OfflineEarnings::LoginTimeKey)) {
        return std::nullopt;
    }
    // A value that cannot be read counts as absent; ReturnReward then writes the current time over
    // it, so the next absence can be measured.
    try {
        return DataSave::Get<DateTime>(OfflineEarnings::LoginTimeKey);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("OfflineEarnings: the stored \"") +
                                OfflineEarnings::LoginTimeKey +
                                "\" cannot be read; no reward this time: " + error.what());
        return std::nullopt;
    }
}

}  // namespace

BigInteger OfflineReward(double awayMinutes, double minMinutes, double maxMinutes,
                         const BigInteger& coinsPerSecond) {
    // NaN compares false: it pays nothing, as a negative absence (a clock set back) does.
    if (!(awayMinutes >= 0.0) || !(awayMinutes >= minMinutes)) {
        return BigInteger();
    }
    const double paid = awayMinutes > maxMinutes ? maxMinutes : awayMinutes;
    // A negative maxMinutes would make paid negative, and casting that to an unsigned type is
    // undefined.
    if (!(paid >= 0.0)) {
        return BigInteger();
    }
    constexpr double kMaxMinutes = static_cast<double>(std::numeric_limits<std::uint32_t>::max());
    const std::uint32_t minutes = paid >= kMaxMinutes ? std::numeric_limits<std::uint32_t>::max()
                                                      : static_cast<std::uint32_t>(paid);
    // At 10 coins per second with bounds of 10 and 120 minutes, 12.9 minutes away count as 12 and
    // pay 12 * 5 * 10 = 600, while 300 minutes count as 120 and pay 6000.
    return BigInteger(static_cast<std::uint64_t>(minutes)) * BigInteger(5) * coinsPerSecond;
}

void OfflineEarnings::Init() {
    // NaN is tested by itself because a comparison with it is false and would let it through.
    if (std::isnan(_minOfflineMinutes) || std::isnan(_maxOfflineMinutes) ||
        _minOfflineMinutes > _maxOfflineMinutes) {
        throw std::logic_error("OfflineEarnings '" + name() + "': _minOfflineMinutes (" +
                               std::to_string(_minOfflineMinutes) +
                               ") must be a number not above _maxOfflineMinutes (" +
                               std::to_string(_maxOfflineMinutes) + ")");
    }
    try {
        _welcomeBackPanelUi = ServiceLocator::GetService<WelcomeBackPanelUI>(false);
    } catch (const Vorlin::Tools::ServiceNotFoundError&) {
        throw std::logic_error("OfflineEarnings '" + name() +
                               "': the map has no WelcomeBackPanelUI for _welcomeBackPanelUi");
    }
    _isFirstLogin = DataSave::Get<bool>(IsFirstLoginKey, false);
    totalTime = DataSave::Get<float>(SessionTimeKey, 0.0f);
    initialized_ = true;
    ReturnReward();
}

void OfflineEarnings::ReturnReward() {
    if (!initialized_) {
        return;
    }
    const TutorialFlags& tutorial = Game().tutorial;
    // Leaving here writes nothing: while a tutorial flag is set, _isFirstLogin and the stored time
    // stay as they are, so a later call in the same stay can still measure this absence.
    if (tutorial._isTuto || tutorial._isAscend || tutorial._isEcavation || _isFirstLogin) {
        return;
    }
    // One reading serves both as the end of this absence and as the time stored below, so no
    // interval between the two is lost or counted twice.
    const DateTime now = DateTime::Now();
    _isFirstLogin = true;
    DataSave::Set<bool>(IsFirstLoginKey, true);
    if (const std::optional<DateTime> loginTime = StoredLoginTime()) {
        const double awayMinutes =
            std::chrono::duration<double, std::ratio<60>>(now - *loginTime).count();
        if (awayMinutes >= _minOfflineMinutes) {
            const CurrencyManager* currency = ServiceLocator::GetService<CurrencyManager>(false);
            // Replaces an uncollected offer rather than adding to it; an absence shorter than the
            // minimum leaves the earlier offer alone.
            _coinsToAdd = OfflineReward(awayMinutes, _minOfflineMinutes, _maxOfflineMinutes,
                                        currency->coinsPerSeconds);
            // The reward can still be 0, with no income or less than one whole minute away, and
            // then no panel is shown.
            if (_coinsToAdd.Sign() > 0 && _welcomeBackPanelUi) {
                _welcomeBackPanelUi->ShowPanel();
                _welcomeBackPanelUi->UpdateCoinText(
                    CurrencyManager::GetSuffix(_coinsToAdd.ToString()));
                _welcomeBackPanelUi->UpdateRewardCoinText(
                    CurrencyManager::GetSuffix((BigInteger(3) * _coinsToAdd).ToString()));
            }
        }
    }
    DataSave::Set<DateTime>(LoginTimeKey, now);
}

void OfflineEarnings::PayReward(const BigInteger& amount) {
    // amount may refer to _coinsToAdd itself, as it does from LoseRewarded, so it must be used
    // before that member is cleared.
    ServiceLocator::GetService<CurrencyManager>(false)->AddCoins(amount);
    // Paid once: a second collect of the same offer pays nothing.
    _coinsToAdd = BigInteger();
    if (_welcomeBackPanelUi) {
        _welcomeBackPanelUi->HidePanel();
    }
    if (_coinFX) {
        _coinFX->Play();
    }
}

void OfflineEarnings::LoseRewarded() {
    if (_isWatchingReward) {
        return;
    }
    PayReward(_coinsToAdd);
}

void OfflineEarnings::WatchRewarded() {
    if (_isWatchingReward) {
        return;
    }
    // Until the ad has finished or failed, this blocks LoseRewarded and a second ad, so neither
    // can take the offer first.
    _isWatchingReward = true;
    const Engine::Ref<OfflineEarnings> self(this);
    auto shown = MonetizationManager::Instance().DisplayRewarded(
        RewardedLocation,
        [self] {
            if (OfflineEarnings* earnings = self.get()) {
                earnings->PayReward(BigInteger(3) * earnings->_coinsToAdd);
            }
        },
        true);
    shown.Then(
        [self](bool /*shown*/) {
            RestoreTimeScale();
            if (OfflineEarnings* earnings = self.get()) {
                earnings->_isWatchingReward = false;
            }
        },
        [self](const std::exception_ptr& error) {
            Engine::Debug::LogException(error);
            if (OfflineEarnings* earnings = self.get()) {
                earnings->_isWatchingReward = false;
            }
            RestoreTimeScale();
        });
}

float OfflineEarnings::GetElapsedTime() {
    _totalTimeInSession = GameTimer::GetTime() / 60.0f;
    // totalTime holds earlier runs only, so repeated calls do not add up: with 40 stored minutes
    // and 600 seconds of this run the result is 50 and the save keeps 40.
    DataSave::Set<float>(SessionTimeKey, totalTime);
    return totalTime + _totalTimeInSession;
}

void OfflineEarnings::UpdateLoginStatus() {
    _isFirstLogin = false;
    DataSave::Set<bool>(IsFirstLoginKey, false);
}

void OfflineEarnings::StoreLoginTime() {
    DataSave::Set<DateTime>(LoginTimeKey, DateTime::Now());
}

void OfflineEarnings::OnApplicationPause(bool paused) {
    // A pause before Init must not overwrite the stored time that Init has still to measure from.
    if (!initialized_) {
        return;
    }
    if (paused) {
        (void)GetElapsedTime();
        StoreLoginTime();
        UpdateLoginStatus();
    } else {
        ReturnReward();
    }
}

void OfflineEarnings::OnApplicationQuit() {
    if (!initialized_) {
        return;
    }
    StoreLoginTime();
    UpdateLoginStatus();
    // The run's minutes are folded into totalTime here; calling GetElapsedTime afterwards would
    // count them twice.
    totalTime = totalTime + GameTimer::GetTime() / 60.0f;
    DataSave::Set<float>(SessionTimeKey, totalTime);
}

void RegisterOfflineEarningsType() {
    Engine::TypeRegistry::Global()
        .Add<OfflineEarnings, Engine::Behaviour>("OfflineEarnings")
        .Field("_coinFX", &OfflineEarnings::_coinFX)
        .Field("_minOfflineMinutes", &OfflineEarnings::_minOfflineMinutes)
        .Field("_maxOfflineMinutes", &OfflineEarnings::_maxOfflineMinutes)
        .Method("ReturnReward", &OfflineEarnings::ReturnReward)
        .Method("LoseRewarded", &OfflineEarnings::LoseRewarded)
        .Method("WatchRewarded", &OfflineEarnings::WatchRewarded);
}

}  // namespace Dunmere
