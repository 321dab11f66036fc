// What the program's start-up wires into the SDK: the analytics front's first-session step, the
// shop's reset on deselection and the shop's steps of the services' start-up.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ProgramTest.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/GamingCloud/User.h"
#include "sdk/environment/SDK/SDK.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Cloud/Zentrics/AmazonZentrics.h"
#include "sdk/services/Cloud/Zentrics/GoogleZentrics.h"
#include "sdk/shop/ShopController.h"
#include "sdk/shop/ShopSDK.h"

namespace {

using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
using Vorlin::Services::GamingCloud::ApplicationController;
using Vorlin::Services::GamingCloud::UserDataInfos;
using Vorlin::Services::Shop::ShopSDK;

using StartupWiringTest = AppTests::ProgramTest;

// Reads the stored value back through the cache, so after a Reboot it shows what the data folder
// kept and not what was left in memory.
std::string FirstVersionPlayed() {
    return DataCache::GetValue(UserDataInfos::FIRST_VERSION_PLAYED, nullptr).ToText();
}

// Two starts share one data folder: the first stores 1.4.0, and the second, as 1.5.0, must find it
// and leave it alone.
TEST_F(StartupWiringTest, AnalyticsRecordsTheFirstVersionPlayedOnceAndKeepsIt) {
    Boot();
    runtime().application().version = "1.4.0";
    // Starting the program alone records nothing; starting analytics does.
    EXPECT_FALSE(DataCache::HasDataKey(UserDataInfos::FIRST_VERSION_PLAYED));
    // The version is set before this call because Init is the step that records it.
    AnalyticsCenter::Init();
    EXPECT_EQ(FirstVersionPlayed(), "1.4.0");
    EXPECT_TRUE(UserDataInfos::Instance().IsFirstSession);
    Step();

    // The next start, on the same data folder, of a newer version keeps the first one.
    Reboot();
    // Set again because the restart makes a new runtime, which does not carry over the version
    // given to the earlier one.
    runtime().application().version = "1.5.0";
    AnalyticsCenter::Init();
    EXPECT_EQ(FirstVersionPlayed(), "1.4.0");
    EXPECT_FALSE(UserDataInfos::Instance().IsFirstSession);
}

TEST_F(StartupWiringTest, TheAnalyticsFrontHasTheEventPipelinesTwoBackEnds) {
    using Vorlin::Services::ExternalServices::Analytics::PROVIDERS;
    Boot();
    AnalyticsCenter::Init();
    // The cast gives null for a missing provider as well as for one of another type, so one check
    // covers both.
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
    // A second entry, unrelated to the shop, shows that deselecting removes the catalogue alone
    // and does not empty the whole cache.
    DataCache::CacheValueText("OTHER", "kept", -1, TIME_UNIT::Milliseconds);
    ApplicationController::DeselectApplication();
    EXPECT_FALSE(DataCache::HasDataKey(ShopSDK::CATALOGUE_KEY));
    EXPECT_TRUE(DataCache::HasDataKey("OTHER"));
}

TEST_F(StartupWiringTest, TheServicesStartUpLoadsTheShopAndHandsOutTheStartingPackOnce) {
    using Vorlin::Services::Shop::ShopController;
    using Vorlin::Services::Shop::ShopProductPtr;
    Boot();
    // The flag is shared with the callback, so it stays valid even if the reply comes after this
    // test has returned. The failure handler does nothing: a rejected start leaves the flag false
    // and shows up as a failed wait.
    auto started = std::make_shared<bool>(false);
    Vorlin::SDK::InitServices().Done([started](bool) { *started = true; },
                                     [](const std::exception_ptr&) {});
    ASSERT_TRUE(StepUntilReplied([started] { return *started; }));
    EXPECT_TRUE(DataCache::HasDataKey(ShopSDK::CATALOGUE_KEY));
    // Starts at -1 so that a quantity of 0 still counts as a reply. The wait uses EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    auto quantity = [this] {
        auto held = std::make_shared<int>(-1);
        ShopController::GetProduct("boosts", "speed_boost")
            .Done([held](const ShopProductPtr& product) { *held = product->Quantity; },
                  [](const std::exception_ptr&) {});
        EXPECT_TRUE(StepUntilReplied([held] { return *held >= 0; }));
        return *held;
    };
    EXPECT_EQ(quantity(), 1) << "the shipped starting pack";
}

}  // namespace
