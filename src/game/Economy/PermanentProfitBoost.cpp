/*
 * Runs a countdown of boost seconds that carries over between maps and tells listeners when it
 * starts and ends. CheckOfflineBoost reads the saved time and restarts or closes the boost; a
 * watched ad reaches AddBoostTime, and Tick uses the time up. _hasBoost keeps the start and end
 * events paired, and listeners must be bound before Init, which may already raise ProfitBoost.
 */
#include "game/Economy/PermanentProfitBoost.h"

#include <algorithm>

#include "game/Economy/BoostArithmetic.h"
#include "game/Economy/BoostReward.h"
#include "game/GameTools/ConfigurationError.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

}  // namespace

void PermanentProfitBoost::Init() {
    if (_boostTimes.empty()) {
        throw ConfigurationError(*this, "_boostTimes", "holds no offer");
    }
    if (std::any_of(_boostTimes.begin(), _boostTimes.end(),
                    [](int minutes) { return minutes <= 0; })) {
        throw ConfigurationError(*this, "_boostTimes", "holds an offer of no time");
    }
    _hasBoost = false;
    initialized_ = true;
    PatchData();
    CheckOfflineBoost();
    // The button as the series stands (its first offer on a map started without a boost).
    CanAddBoost();
}

void PermanentProfitBoost::PatchData() {
    // A saved index outside the series (an edited save) reads as its nearest end.
    const int size = static_cast<int>(_boostTimes.size());
    // The upper bound is the size itself, not the last index, because that value means the series
    // is used up: with three offers a saved 5 becomes 3 and the button is hidden.
    _boostTimeIndex = std::clamp(DataSave::Get<int>(TimeIdKey, 0), 0, size);
}

void PermanentProfitBoost::CheckOfflineBoost() {
    if (!initialized_ || !DataSave::Exist(RemainingTimeKey)) {
        return;
    }
    _boostRemainingTimer = DataSave::Get<float>(RemainingTimeKey, 0.0f);
    PatchData();
    // Not a number reads as used up.
    if (!(_boostRemainingTimer > 0.0f)) {
        // Read before OnBoostEnd clears it: ProfitBoostEnd goes out only if a start was announced,
        // so a map opening with 0 seconds saved raises nothing.
        const bool wasRunning = _hasBoost;
        OnBoostEnd();
        if (wasRunning) {
            ProfitBoostEnd.Emit();
        }
        return;
    }
    StartBoost();
    CanAddBoost();
}

void PermanentProfitBoost::StartBoost() {
    // Adding time to a running boost, or resuming one, must not announce it again, or listeners
    // would see two starts for one end.
    if (!_hasBoost) {
        _hasBoost = true;
        ProfitBoost.Emit();
    }
    if (_boostTimer) {
        _boostTimer->SetActive(true);
    }
}

void PermanentProfitBoost::WatchRewarded() {
    BoostReward::Watch(*this, RewardedLocation, &PermanentProfitBoost::AddBoostTime);
}

void PermanentProfitBoost::AddBoostTime() {
    if (_boostTimeIndex < 0 || _boostTimeIndex >= static_cast<int>(_boostTimes.size())) {
        CanAddBoost();
        return;
    }
    StartBoost();
    // The offer is added to what is left, so 100 s and a 10-minute offer make 699 s. The index
    // moves on only after it has picked this offer.
    _boostRemainingTimer +=
        BoostOfferSeconds(_boostTimes[static_cast<std::size_t>(_boostTimeIndex)]);
    SaveRemainingTime();
    _boostTimeIndex += 1;
    DataSave::Set<int>(TimeIdKey, _boostTimeIndex);
    CanAddBoost();
}

void PermanentProfitBoost::CanAddBoost() {
    if (_boostTimeIndex >= static_cast<int>(_boostTimes.size())) {
        if (_boostButton) {
            _boostButton->SetActive(false);
        }
        return;
    }
    ShowOffer(_boostTimes[static_cast<std::size_t>(std::max(_boostTimeIndex, 0))]);
}

void PermanentProfitBoost::ShowOffer(int minutes) {
    if (_boostButton) {
        _boostButton->SetActive(true);
    }
    if (_boostButtonText) {
        _boostButtonText->SetText(BoostOfferText(minutes));
    }
}

void PermanentProfitBoost::Tick() {
    if (!_hasBoost) {
        return;
    }
    // Tested before this frame's time is taken off: with 0.01 s left and frames of 0.02 s the
    // timer reaches -0.01, and the boost ends on the next Tick.
    if (_boostRemainingTimer < 0.0f) {
        OnBoostEnd();
        ProfitBoostEnd.Emit();
        return;
    }
    _boostRemainingTimer -= Engine::Time::deltaTime();
}

// Raises no event itself; callers emit ProfitBoostEnd after it, when HasBoost is already false.
void PermanentProfitBoost::OnBoostEnd() {
    _boostTimeIndex = 0;
    _boostRemainingTimer = 0.0f;
    _hasBoost = false;
    if (_boostTimer) {
        _boostTimer->SetActive(false);
    }
    if (!_boostTimes.empty()) {
        ShowOffer(_boostTimes.front());
    }
    DataSave::Set<int>(TimeIdKey, 0);
    // An ended boost leaves 0 behind, so that no later start restores time already used.
    SaveRemainingTime();
}

void PermanentProfitBoost::SaveRemainingTime() const {
    DataSave::Set<float>(RemainingTimeKey, _boostRemainingTimer);
}

void RegisterPermanentProfitBoostType() {
    Engine::TypeRegistry::Global()
        .Add<PermanentProfitBoost, Engine::Behaviour>("PermanentProfitBoost")
        .Field("_boostTimes", &PermanentProfitBoost::_boostTimes)
        .Field("_boostTimer", &PermanentProfitBoost::_boostTimer)
        .Field("_boostButton", &PermanentProfitBoost::_boostButton)
        .Field("_boostButtonText", &PermanentProfitBoost::_boostButtonText)
        .Method("WatchRewarded", &PermanentProfitBoost::WatchRewarded)
        .Method("AddBoostTime", &PermanentProfitBoost::AddBoostTime);
}

}  // namespace Dunmere
