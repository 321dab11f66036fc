#pragma once
// The two pop-up boosts, twins that differ only in their key, their ad location and their
// events: PopUpProfitBoost (ProfitBoost / ProfitBoostEnd, bound to the profit multiplier) and
// PopUpSpeedBoost (SpeedBoost / SpeedBoostEnd, bound to the speed multiplier). A rewarded ad
// watched through the boost's pop-up button (PopUpBoostManager offers the buttons by turns)
// starts the boost or lengthens it by _boostTimeInSec; the shop sells time for them too
// (ActivateBoostIAP). A boost that runs already is only lengthened: its start event is raised
// once per start.
//
//   Find<PopUpProfitBoost>()->ActivateBoostIAP(599.0f);   // a pack bought in the shop
//
// Saved, game-wide: "pop_up_profit_boost_remaining_time" and "pop_up_speed_boost_remaining_time"
// (seconds left), written when time is added, when the boost ends (0), on pause and quit, and
// when the map scene ends. Boost time runs with the game's scaled time only.
#include "game/Economy/SavedBoostTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

// What the twins share; each names its key, location and events.
class PopUpBoost : public SavedBoostTime {
  public:
    // --- fields, in declared order ---
    // Seconds one ad adds; set on the map.
    float _boostTimeInSec = 0.0f;
    // Seconds of boost left; saved.
    float _boostRemainingTimer = 0.0f;
    // The timer display, shown while the boost runs.
    Engine::Ref<Engine::GameObject> _boostTimer;
    // The pop-up button.
    Engine::Ref<Engine::GameObject> _boostButton;
    bool _hasBoost = false;
    bool _isWatchingReward = false;

    // Map start (16th and 17th in the map's order).
    void Init();
    // Once per frame from the game manager: the time runs down; the boost ends on the first
    // frame its time is below 0.
    void Tick();
    // The pop-up button: a rewarded ad whose reward is ActivateBoost.
    void WatchRewarded();
    // The reward: starts the boost (when it does not run), hides the pop-up, adds _boostTimeInSec.
    void ActivateBoost();
    // Time bought in the shop, added the same way.
    void ActivateBoostIAP(float time);
    // Restarts the boost from the saved time (at start and on resume); a used-up time ends it.
    void CheckOfflineBoost() override;
    void OnBoostEnd();
    [[nodiscard]] bool HasBoost() const { return _hasBoost; }

    [[nodiscard]] virtual const char* RemainingTimeKey() const = 0;
    [[nodiscard]] virtual const char* RewardedLocation() const = 0;

  protected:
    PopUpBoost() = default;
    // The boost's own start and end events.
    [[nodiscard]] virtual const Engine::Signal<>& StartEvent() const = 0;
    [[nodiscard]] virtual const Engine::Signal<>& EndEvent() const = 0;

  private:
    void AddTime(float seconds);
    void SaveRemainingTime() const override;
};

class PopUpProfitBoost final : public PopUpBoost {
  public:
    static constexpr const char* Key = "pop_up_profit_boost_remaining_time";
    static constexpr const char* Location = "Pop Up Profit Boost";

    Engine::Signal<> ProfitBoost;
    Engine::Signal<> ProfitBoostEnd;

    [[nodiscard]] const char* RemainingTimeKey() const override { return Key; }
    [[nodiscard]] const char* RewardedLocation() const override { return Location; }

  protected:
    [[nodiscard]] const Engine::Signal<>& StartEvent() const override { return ProfitBoost; }
    [[nodiscard]] const Engine::Signal<>& EndEvent() const override { return ProfitBoostEnd; }
};

class PopUpSpeedBoost final : public PopUpBoost {
  public:
    static constexpr const char* Key = "pop_up_speed_boost_remaining_time";
    static constexpr const char* Location = "Pop Up Speed Boost";

    Engine::Signal<> SpeedBoost;
    Engine::Signal<> SpeedBoostEnd;

    [[nodiscard]] const char* RemainingTimeKey() const override { return Key; }
    [[nodiscard]] const char* RewardedLocation() const override { return Location; }

  protected:
    [[nodiscard]] const Engine::Signal<>& StartEvent() const override { return SpeedBoost; }
    [[nodiscard]] const Engine::Signal<>& EndEvent() const override { return SpeedBoostEnd; }
};

void RegisterPopUpBoostTypes();

}  // namespace Dunmere
