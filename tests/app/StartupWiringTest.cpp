// What the program's start-up wires into the SDK: the analytics front's first-session step and
// the shop's reset on deselection.
#include <string>

#include <gtest/gtest.h>

#include "ProgramTest.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/GamingCloud/User.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Cloud/Zentrics/AmazonZentrics.h"
#include "sdk/services/Cloud/Zentrics/GoogleZentrics.h"
#include "sdk/shop/ShopSDK.h"

namespace {

using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
using Vorlin::Services::GamingCloud::ApplicationController;
using Vorlin::Services::GamingCloud::UserDataInfos;
using Vorlin::Services::Shop::ShopSDK;

using StartupWiringTest = AppTests::ProgramTest;

std::string FirstVersionPlayed() {
    return DataCache::GetValue(UserDataInfos::FIRST_VERSION_PLAYED, nullptr).ToText();
}

TEST_F(StartupWiringTest, AnalyticsRecordsTheFirstVersionPlayedOnceAndKeepsIt) {
    Boot();
    runtime().application().version = "1.4.0";
    // Starting the program alone records nothing; starting analytics does.
    EXPECT_FALSE(DataCache::HasDataKey(UserDataInfos::FIRST_VERSION_PLAYED));
    AnalyticsCenter::Init();
    EXPECT_EQ(FirstVersionPlayed(), "1.4.0");
    EXPECT_TRUE(UserDataInfos::Instance().IsFirstSession);
    Step();

    // The next start, on the same data folder, of a newer version keeps the first one.
    Reboot();
    runtime().application().version = "1.5.0";
    AnalyticsCenter::Init();
    EXPECT_EQ(FirstVersionPlayed(), "1.4.0");
    EXPECT_FALSE(UserDataInfos::Instance().IsFirstSession);
}

TEST_F(StartupWiringTest, TheAnalyticsFrontHasTheEventPipelinesTwoBackEnds) {
    using Vorlin::Services::ExternalServices::Analytics::PROVIDERS;
    Boot();
    AnalyticsCenter::Init();
    EXPECT_NE(dynamic_cast<Vorlin::Cloud::Sdk::Amazon::AmazonZentrics*>(
                  AnalyticsCenter::GetProvider(PROVIDERS::AWS)),
              nullptr);
    EXPECT_NE(dynamic_cast<Vorlin::Cloud::Sdk::Google::GoogleZentrics*>(
                  AnalyticsCenter::GetProvider(PROVIDERS::GCP)),
              nullptr);
}

TEST_F(StartupWiringTest, DeselectingTheApplicationResetsTheShopCatalogue) {
    Boot();
    DataCache::CacheValueText(ShopSDK::CATALOGUE_KEY, "[]", -1, TIME_UNIT::Milliseconds);
    DataCache::CacheValueText("OTHER", "kept", -1, TIME_UNIT::Milliseconds);
    ApplicationController::DeselectApplication();
    EXPECT_FALSE(DataCache::HasDataKey(ShopSDK::CATALOGUE_KEY));
    EXPECT_TRUE(DataCache::HasDataKey("OTHER"));
}

}  // namespace
