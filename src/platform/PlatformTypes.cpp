#include "platform/PlatformTypes.h"

#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/graphics/GraphicsTypes.h"
#include "platform/engine/ui/UI.h"
#include "platform/engine/video/VideoPlayer.h"
#include "platform/engine/world/WorldTypes.h"
#include "platform/vendors/AdMediationSimulator.h"
#include "platform/vendors/StorePurchasingSimulator.h"

namespace Engine {

void RegisterEngineTypes() {
    // The host engine's components.
    UI::RegisterTypes();
    RegisterGraphicsTypes();
    RegisterWorldTypes();
    RegisterAudioTypes();
    RegisterVideoTypes();
    // The vendor simulators' settings assets. (The console has no registered type.)
    Platform::RegisterAdMediationSimulatorTypes();
    Platform::RegisterStorePurchasingSimulatorTypes();
}

}  // namespace Engine
