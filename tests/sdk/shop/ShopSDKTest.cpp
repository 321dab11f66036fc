// Deselecting the application resets the shop's stored catalogues once the shop has registered.
#include <gtest/gtest.h>

#include "../environment/EnvironmentTest.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/shop/ShopSDK.h"

namespace {

using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;
using Vorlin::Services::GamingCloud::ApplicationController;
using Vorlin::Services::Shop::ShopSDK;

using ShopSDKTest = EnvironmentTests::EnvironmentTest;

TEST_F(ShopSDKTest, DeselectingTheApplicationForgetsTheCatalogues) {
    for (const char* key : {ShopSDK::CATALOGUE_KEY, ShopSDK::ADMIN_CATALOGUE_KEY, "OTHER"}) {
        DataCache::CacheValueText(key, "x", -1, TIME_UNIT::Milliseconds);
    }
    ShopSDK::Register();
    ApplicationController::DeselectApplication();
    EXPECT_FALSE(DataCache::HasDataKey(ShopSDK::CATALOGUE_KEY));
    EXPECT_FALSE(DataCache::HasDataKey(ShopSDK::ADMIN_CATALOGUE_KEY));
    EXPECT_TRUE(DataCache::HasDataKey("OTHER"));
}

}  // namespace
