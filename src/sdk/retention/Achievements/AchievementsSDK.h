#pragma once
// AchievementsSDK: the front that hands out the achievements catalogue: the start-up load, the
// later loads and the lookup of one achievement. The achievements service (progress and claims)
// works on the catalogue these resolve.
//
//   AchievementsSDK::GetOne("digs", false).Then([](const AchievementPtr& digs) { ... });
#include <string>

#include "platform/promise/Promise.h"
#include "sdk/retention/Achievements/AchievementRefs.h"

namespace Vorlin::Services::Achievements {

class AchievementsSDK {
  public:
    AchievementsSDK() = delete;

    // The start-up load: the stored achievements merged with the shipped file, keeping the
    // player's counts.
    [[nodiscard]] static Platform::Promise<AchievementsCataloguePtr> Init(bool isAdmin);
    [[nodiscard]] static Platform::Promise<AchievementsCataloguePtr> GetAll(bool isAdmin,
                                                                            bool forceReset);
    // The player catalogue's own achievement under that id; an id it lacks reloads once
    // (bypassing the catalogue in memory) and then rejects with "Achievement <id> not found".
    [[nodiscard]] static Platform::Promise<AchievementPtr> GetOne(const std::string& achievementId,
                                                                  bool forceReset);
};

}  // namespace Vorlin::Services::Achievements
