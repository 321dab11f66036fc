/*
 * Registers the engine's types and then those of the SDK's modules, in one fixed sequence of plain
 * calls: toolkit, environment, services and last the analytics sample. It holds no state and
 * returns nothing, so the order of the calls is the whole of its logic. A new module takes part by
 * adding its header and its call here, placed after the types it refers to.
 */
#include "sdk/SdkTypes.h"

#include "platform/PlatformTypes.h"
#include "sdk/environment/Localisation/LocalizedTextBehaviour.h"
#include "sdk/environment/Ranking/RankLine.h"
#include "sdk/environment/SDK/VorlinSplashscreen.h"
#include "sdk/environment/Workspace/ApplicationSettings.h"
#include "sdk/services/ABTesting/ABTesting.h"
#include "sdk/services/Analytics/AnalyticsProviderConfig.h"
#include "sdk/services/Analytics/AnalyticsTestScript.h"
#include "sdk/services/CrossPromotion/CrossPromotionManager.h"
#include "sdk/services/GDPR/GDPRTypes.h"
#include "sdk/services/Hub/AppLineBehaviour.h"
#include "sdk/services/Monetization/Ads/BannerBackgroundBehaviour.h"
#include "sdk/services/Monetization/MonetizationConfig.h"
#include "sdk/services/Staff/VorlinerChecker.h"
#include "sdk/toolkit/Components/ComponentTypes.h"
#include "sdk/toolkit/Events/ListenerRef.h"
#include "sdk/toolkit/Runtime/ASceneController.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin {

// There is no guard against a second run here: a repeated call goes through the whole list again,
// so each function called from it has to tolerate being repeated. An exception from one of them
// would leave the modules after it unregistered.
void RegisterSdkTypes() {
    Engine::RegisterEngineTypes();

    // Toolkit.
    Tools::RegisterLoggingTypes();
    Tools::RegisterEventTypes();
    Tools::Runtime::RegisterRuntimeTypes();
    Tools::RegisterComponentTypes();
    Tools::Runtime::RegisterSceneControllerTypes();

    // Environment.
    Services::GamingCloud::RegisterApplicationSettingsType();
    Services::Localization::RegisterLocalisationTypes();
    RegisterSplashscreenTypes();
    Services::GamingCloud::RegisterRankingTypes();

    // Services. The consent types come before the monetization settings that hold a GDPRConfig.
    Services::ExternalServices::GDPR::RegisterGDPRTypes();
    Services::Monetization::RegisterMonetizationTypes();
    Services::Monetization::Ads::RegisterAdsTypes();
    Services::ExternalServices::Analytics::RegisterAnalyticsTypes();
    Services::ExternalServices::VorlinerChecker::RegisterVorlinerCheckerTypes();
    Services::MetaGame::CrossPromotion::RegisterCrossPromotionTypes();
    Services::MetaGame::Hub::RegisterHubTypes();
    PKM::ABTesting::RegisterABTestingTypes();

    // The analytics sample scene's component.
    Shell::Template::Analytics::RegisterAnalyticsSampleTypes();
}

}  // namespace Vorlin
