/*
 * Passes requests for the catalogue to AchievementsCatalogue::Get, choosing its flags, and picks
 * single achievements out of the result. GetOne works on the player's catalogue and calls itself
 * again when the id is not found.
 */
#include "sdk/retention/Achievements/AchievementsSDK.h"

#include <stdexcept>

#include "sdk/retention/Achievements/Achievement.h"
#include "sdk/retention/Achievements/AchievementsCatalogue.h"

namespace Vorlin::Services::Achievements {

using Platform::Promise;

Promise<AchievementsCataloguePtr> AchievementsSDK::Init(bool isAdmin) {
    return AchievementsCatalogue::Get(isAdmin, false, true);
}

Promise<AchievementsCataloguePtr> AchievementsSDK::GetAll(bool isAdmin, bool forceReset) {
    return AchievementsCatalogue::Get(isAdmin, forceReset, false);
}

Promise<AchievementPtr> AchievementsSDK::GetOne(const std::string& achievementId, bool forceReset) {
    // The false for isInit means a cached catalogue answers without waiting for the file.
    return AchievementsCatalogue::Get(false, forceReset, false)
        .Then([achievementId,
               forceReset](const AchievementsCataloguePtr& catalogue) -> Promise<AchievementPtr> {
            if (AchievementPtr found =
                    catalogue ? catalogue->GetAchievement(achievementId) : AchievementPtr()) {
                return Promise<AchievementPtr>::Resolved(found);
            }
            // The second call passes true, so the recursion ends after one retry: a second miss
            // falls through to the rejection.
            if (!forceReset) {
                return GetOne(achievementId, true);
            }
            return Promise<AchievementPtr>::Rejected(
                std::runtime_error("Achievement " + achievementId + " not found"));
        });
}

}  // namespace Vorlin::Services::Achievements
