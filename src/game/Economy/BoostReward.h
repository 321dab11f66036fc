#pragma once
// The rewarded advertisement the three timed boosts offer, watched the same way by each: one ad
// at a time per boost (its _isWatchingReward mark), the boost's reward operation as the ad's
// reward, the loading screen allowed; whatever the ad's end, the time scale is 1 again and the
// mark cleared, so a refused or failed ad leaves the button usable. The boost itself is given
// only by the reward operation, and only while the boost's object still lives.
#include <exception>

#include "game/GameTools/TimeScale.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace Dunmere::BoostReward {

template <class Boost>
void Watch(Boost& boost, const char* location, void (Boost::*reward)()) {
    if (boost._isWatchingReward) {
        return;
    }
    boost._isWatchingReward = true;
    const Engine::Ref<Boost> self(&boost);
    Vorlin::Services::Monetization::MonetizationManager::Instance()
        .DisplayRewarded(
            location,
            [self, reward] {
                if (Boost* live = self.get()) {
                    (live->*reward)();
                }
            },
            true)
        .Done(
            [self](bool /*shown*/) {
                RestoreTimeScale();
                if (Boost* live = self.get()) {
                    live->_isWatchingReward = false;
                }
            },
            [self](const std::exception_ptr& error) {
                Engine::Debug::LogException(error);
                if (Boost* live = self.get()) {
                    live->_isWatchingReward = false;
                }
                RestoreTimeScale();
            });
}

}  // namespace Dunmere::BoostReward
