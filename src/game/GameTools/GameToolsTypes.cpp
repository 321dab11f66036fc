/*
 * Registers the analytics component here and calls the registration functions of the haptic, pool
 * and sound tools for the rest.
 */
#include "game/GameTools/GameToolsTypes.h"

#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/FeedbackHaptic/FeedbackBehaviour.h"
#include "game/GameTools/PoolScript.h"
#include "game/GameTools/Sound/SoundManagerComponent.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

void RegisterGameToolsTypes() {
    // Only isDebug is exposed to scene data; the parameter sets are private working storage.
    Engine::TypeRegistry::Global()
        .Add<AnalyticsManager, Engine::Behaviour>("AnalyticsManager")
        .Field("isDebug", &AnalyticsManager::isDebug);
    Vorlin::Services::GameTools::FeedbackHaptic::RegisterFeedbackHapticTypes();
    RegisterPoolTypes();
    Vorlin::Services::GameTools::Sound::RegisterSoundTypes();
}

}  // namespace Dunmere
