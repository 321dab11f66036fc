#include "harness/sdk/SdkTest.h"

#include <utility>

#include "platform/console/ConsoleLogger.h"
#include "platform/vendors/AdMediationNetwork.h"
#include "platform/vendors/AdvertisingId.h"
#include "platform/vendors/Analytics/AmplitudeSdk.h"
#include "platform/vendors/Analytics/FacebookAppEvents.h"
#include "platform/vendors/Analytics/GameAnalyticsSdk.h"
#include "platform/vendors/Analytics/TenjinSdk.h"
#include "platform/vendors/GeolocationBridge.h"
#include "platform/vendors/RateUsPopUp.h"
#include "platform/vendors/SocialNetwork.h"
#include "platform/vendors/StorePage.h"
#include "platform/vendors/StorePurchasing.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/Services/ServiceState.h"

namespace TestHarness {

using Vorlin::Services::GamingCloud::WorkspaceSettings;

void SdkTest::ResetProcessState() {
    // Read first and put back last, so the environment in force outlives the registered resets.
    const auto environment = WorkspaceSettings::GetEnvironment();
    Vorlin::Tools::ResetServiceState();
    WorkspaceSettings::SetBuildEnvironmentForTests(environment);
}

void SdkTest::ResetEverything() {
    ResetProcessState();
    // ResetProcessState has just carried the current environment over, so an override set by a
    // test ends only here; this has to come after it.
    WorkspaceSettings::ResetBuildEnvironment();
    Platform::Vendors::ResetGeolocation();
    Platform::Vendors::ResetAdNetwork();
    Platform::Vendors::ResetAdvertisingId();
    Platform::Vendors::ResetStore();
    Platform::Vendors::ResetRateUs();
    Platform::Vendors::ResetSocial();
    Platform::Vendors::ResetFacebookEvents();
    Platform::Vendors::ResetTenjin();
    Platform::Vendors::ResetGameAnalytics();
    Platform::Vendors::ResetAmplitude();
    Platform::Vendors::ResetStorePage();
    Platform::ConsoleLogger::Reset();
}

void SdkTest::SetUp() {
    ResetEverything();
    EngineTest::SetUp();
}

void SdkTest::TearDown() {
    EngineTest::TearDown();
    ResetEverything();
}

void SdkTest::Restart(EngineOptions options) {
    StopRuntime();
    ResetProcessState();
    StartRuntime(std::move(options));
}

}  // namespace TestHarness
