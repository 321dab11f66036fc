#pragma once
// OfflineEarnings: what a map pays for the time the player was away (a scene component, one per
// map scene), and the player's total play time in minutes.
//
// At Init (eleventh in the game manager's order), and on each return to the foreground, the
// reward is worked out once (ReturnReward): five seconds' worth of the map's income per whole
// minute away, between _minOfflineMinutes and _maxOfflineMinutes, offered on the welcome-back
// panel, or three times as much for a rewarded ad ("Welcome Back"). Saved, game-wide:
//   "is_first_login"  bool      the reward was worked out since the game last went to the back
//   "session_time"    float     play minutes of earlier runs
//   "login_time"      DateTime  local time of the last background, quit or reward
#include <cstdint>

#include "game/Economy/BigInteger.h"
#include "game/Economy/WelcomeBackPanelUI.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/graphics/ParticleSystem.h"

namespace Dunmere {

// The reward for an absence: minutes below minMinutes (or NaN or negative ones) pay 0; others,
// capped at maxMinutes, are cut to whole minutes in 32 bits (saturating, never wrapping), times
// 5 seconds of the rate, in big integers.
[[nodiscard]] BigInteger OfflineReward(double awayMinutes, double minMinutes, double maxMinutes,
                                       const BigInteger& coinsPerSecond);

class OfflineEarnings final : public Engine::Behaviour {
  public:
    static constexpr const char* IsFirstLoginKey = "is_first_login";
    static constexpr const char* SessionTimeKey = "session_time";
    static constexpr const char* LoginTimeKey = "login_time";
    static constexpr const char* RewardedLocation = "Welcome Back";

    // --- fields, in declared order (the first three set in the scene; the effect optional) ---
    Engine::Ref<Engine::ParticleSystem> _coinFX;
    double _minOfflineMinutes = 0.0;
    double _maxOfflineMinutes = 0.0;
    Engine::Ref<WelcomeBackPanelUI> _welcomeBackPanelUi;
    BigInteger _coinsToAdd;
    bool _isWatchingReward = false;
    float totalTime = 0.0f;
    float _totalTimeInSession = 0.0f;
    bool _isFirstLogin = false;

    // Finds the panel, reads the flag and the earlier play time, then ReturnReward.
    // std::logic_error (naming the object and fields) when the minimum is above the maximum or
    // a bound is not a number, and when the map has no welcome-back panel.
    void Init();
    [[nodiscard]] bool initialized() const { return initialized_; }

    // Works out and offers the reward, once per stay in the foreground (see the file comment).
    void ReturnReward();
    // Collect: pays the reward on offer, hides the panel, plays the effect.
    void LoseRewarded();
    // Triple: a rewarded ad; its reward pays three times the reward on offer.
    void WatchRewarded();
    // Total play minutes: those of earlier runs and those of this run with the focus.
    [[nodiscard]] float GetElapsedTime();
    void UpdateLoginStatus();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void PayReward(const BigInteger& amount);
    static void StoreLoginTime();

    bool initialized_ = false;
};

// Registers OfflineEarnings with the engine (idempotent).
void RegisterOfflineEarningsType();

}  // namespace Dunmere
