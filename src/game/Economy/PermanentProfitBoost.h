#pragma once
// PermanentProfitBoost: the profit boost with its own offer button on the map's screen. Each
// rewarded ad watched through the button ("Profit Perma Boost") adds the next duration of
// _boostTimes (in minutes, less one second: a 10-minute offer adds 599 s) until the series is
// used up and the button goes; when the boost ends the series starts again at its first offer.
// The boost only raises its events (ProfitBoost when it starts, ProfitBoostEnd when it ends): the
// game manager binds them to its profit multiplier before Init.
//
// Saved, game-wide: "profit_boost_time_id" (the next offer) and "profit_boost_remaining_time"
// (seconds left), written when time is added, when the boost ends (0), on pause and quit, and
// when the map scene ends, so that the next map (or run) restarts the boost from where it stood.
// Boost time runs with the game's scaled time only.
#include <vector>

#include "game/Economy/SavedBoostTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class PermanentProfitBoost final : public SavedBoostTime {
  public:
    static constexpr const char* TimeIdKey = "profit_boost_time_id";
    static constexpr const char* RemainingTimeKey = "profit_boost_remaining_time";
    static constexpr const char* RewardedLocation = "Profit Perma Boost";

    // --- fields, in declared order ---
    // Minutes added by the first, second, third... ad of a boost; set on the map.
    std::vector<int> _boostTimes;
    // The next offer's index in _boostTimes; saved.
    int _boostTimeIndex = 0;
    // Seconds of boost left; saved.
    float _boostRemainingTimer = 0.0f;
    // The timer display, shown while the boost runs.
    Engine::Ref<Engine::GameObject> _boostTimer;
    // The offer button and its text ("+10min").
    Engine::Ref<Engine::GameObject> _boostButton;
    Engine::Ref<Engine::UI::Text> _boostButtonText;
    bool _hasBoost = false;
    bool _isWatchingReward = false;

    Engine::Signal<> ProfitBoost;
    Engine::Signal<> ProfitBoostEnd;

    // Map start (14th in the map's order). A map without offers (_boostTimes empty) is an error
    // of the map.
    void Init();
    // Once per frame from the game manager: the boost's time runs down; it ends on the first
    // frame its time is below 0.
    void Tick();
    // The offer button: a rewarded ad whose reward is AddBoostTime.
    void WatchRewarded();
    // The reward: starts the boost (when it does not run) and adds the current offer's time.
    void AddBoostTime();
    void PatchData();
    // Restarts the boost from the saved time (at start and on resume); a used-up time ends it.
    void CheckOfflineBoost() override;
    void OnBoostEnd();
    // Shows the offer button with the next offer, or hides it once the series is used up.
    void CanAddBoost();

    [[nodiscard]] bool HasBoost() const { return _hasBoost; }

  private:
    void SaveRemainingTime() const override;
    void ShowOffer(int minutes);
    // Marks the boost as running (telling the listeners when it was not) and shows its timer.
    void StartBoost();
};

void RegisterPermanentProfitBoostType();

}  // namespace Dunmere
