/*
 * Counts boost seconds down frame by frame and keeps them in the save across maps and pauses. Init
 * validates the map's setting and then restores saved time through CheckOfflineBoost; after that,
 * rewarded ads and shop purchases both go through AddTime, while Tick spends the time and ends the
 * boost. _hasBoost decides whether a start event is due, so listeners get one start for each run,
 * however often time is added.
 */
#include "game/Economy/PopUpBoosts.h"

#include <cmath>

#include "game/Economy/BoostReward.h"
#include "game/GameTools/ConfigurationError.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

}  // namespace

void PopUpBoost::Init() {
    // Written as a negated comparison because NaN fails every comparison and so is rejected here
    // too; infinity needs its own test, since it would never run down.
    if (!(_boostTimeInSec >= 0.0f) || std::isinf(_boostTimeInSec)) {
        throw ConfigurationError(*this, "_boostTimeInSec",
                                 "must be a number of seconds, 0 or more");
    }
    _hasBoost = false;
    // Must come before CheckOfflineBoost, which returns at once while this is false.
    initialized_ = true;
    CheckOfflineBoost();
}

void PopUpBoost::CheckOfflineBoost() {
    if (!initialized_ || !DataSave::Exist(RemainingTimeKey())) {
        return;
    }
    _boostRemainingTimer = DataSave::Get<float>(RemainingTimeKey(), 0.0f);
    // Not a number reads as used up.
    if (!(_boostRemainingTimer > 0.0f)) {
        // Read before OnBoostEnd clears the flag. During Init it is false, so used-up time found
        // at map start raises no end event.
        const bool wasRunning = _hasBoost;
        OnBoostEnd();
        if (wasRunning) {
            EndEvent().Emit();
        }
        return;
    }
    if (!_hasBoost) {
        _hasBoost = true;
        StartEvent().Emit();
    }
    if (_boostTimer) {
        _boostTimer->SetActive(true);
    }
}

void PopUpBoost::WatchRewarded() {
    BoostReward::Watch(*this, RewardedLocation(), &PopUpBoost::ActivateBoost);
}

void PopUpBoost::ActivateBoost() {
    AddTime(_boostTimeInSec);
}

void PopUpBoost::ActivateBoostIAP(float time) {
    if (!(time >= 0.0f) || std::isinf(time)) {
        Engine::Debug::LogError(std::string(RewardedLocation()) +
                                ": boost time bought must be seconds, 0 or more; not added");
        return;
    }
    AddTime(time);
}

// With 20 seconds left, adding 30 gives 50. The start event goes out before the seconds are added,
// so its listeners still see the old remaining time.
void PopUpBoost::AddTime(float seconds) {
    if (!_hasBoost) {
        _hasBoost = true;
        StartEvent().Emit();
    }
    if (_boostTimer) {
        _boostTimer->SetActive(true);
    }
    if (_boostButton) {
        _boostButton->SetActive(false);
    }
    _boostRemainingTimer += seconds;
    SaveRemainingTime();
}

void PopUpBoost::Tick() {
    if (!_hasBoost) {
        return;
    }
    // Tested before this frame's time is taken off: 0.01 seconds left and a 0.02 second frame give
    // -0.01, and the boost ends on the next Tick.
    if (_boostRemainingTimer < 0.0f) {
        OnBoostEnd();
        // Raised after OnBoostEnd, so listeners already find HasBoost false.
        EndEvent().Emit();
        return;
    }
    _boostRemainingTimer -= Engine::Time::deltaTime();
}

void PopUpBoost::OnBoostEnd() {
    _hasBoost = false;
    _boostRemainingTimer = 0.0f;
    if (_boostTimer) {
        _boostTimer->SetActive(false);
    }
    // An ended boost leaves 0 behind, so that no later start restores time already used.
    if (initialized_) {
        SaveRemainingTime();
    }
}

void PopUpBoost::SaveRemainingTime() const {
    DataSave::Set<float>(RemainingTimeKey(), _boostRemainingTimer);
}

void RegisterPopUpBoostTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<PopUpBoost, Engine::Behaviour>("PopUpBoost")
        .Field("_boostTimeInSec", &PopUpBoost::_boostTimeInSec)
        .Field("_boostTimer", &PopUpBoost::_boostTimer)
        .Field("_boostButton", &PopUpBoost::_boostButton)
        .Method("WatchRewarded", &PopUpBoost::WatchRewarded)
        .Method("ActivateBoost", &PopUpBoost::ActivateBoost)
        .Method("ActivateBoostIAP", &PopUpBoost::ActivateBoostIAP);
    registry.Add<PopUpProfitBoost, PopUpBoost>("PopUpProfitBoost");
    registry.Add<PopUpSpeedBoost, PopUpBoost>("PopUpSpeedBoost");
}

}  // namespace Dunmere
