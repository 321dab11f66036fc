#pragma once
// The achievement records by name, and the shared handles they are held through, for headers
// that name them without needing their definitions.
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Achievements {

class Achievement;
class AchievementThreshold;
class AchievementsCatalogue;
class AchievementReward;

using AchievementPtr = Libs::JSON::JSONRef<Achievement>;
using AchievementThresholdPtr = Libs::JSON::JSONRef<AchievementThreshold>;
using AchievementsCataloguePtr = Libs::JSON::JSONRef<AchievementsCatalogue>;
using AchievementRewardPtr = Libs::JSON::JSONRef<AchievementReward>;

}  // namespace Vorlin::Services::Achievements
