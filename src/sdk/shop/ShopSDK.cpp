#include "sdk/shop/ShopSDK.h"

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"

namespace Vorlin::Services::Shop {

void ShopSDK::Reset() {
    DevTools::Cache::DataCache::RemoveOne(CATALOGUE_KEY);
    DevTools::Cache::DataCache::RemoveOne(ADMIN_CATALOGUE_KEY);
    Tools::Runtime::StreamingAssets::RemoveFile(CATALOGUE_FILE);
}

void ShopSDK::Register() {
    GamingCloud::ApplicationController::SetDeselectHook(&ShopSDK::Reset);
}

}  // namespace Vorlin::Services::Shop
