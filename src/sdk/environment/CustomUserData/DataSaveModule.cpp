/*
 * Moves a module between its fields and the persistent cache: Cache writes what ToJSON returns,
 * Restore feeds a cached object back through Init. Both go through the virtual methods, so the
 * base bodies throw when a class leaves them out.
 */
#include "sdk/environment/CustomUserData/DataSaveModule.h"

#include <stdexcept>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/CustomUserData/UserDataSaver.h"

namespace Vorlin::Services::CustomUserData {

using DevTools::Cache::DataCache;
using Libs::JSON::JSONObjectRef;

void DataSaveModule::Init(const JSONObjectRef&) {
    throw std::logic_error("not implemented");
}

JSONObjectRef DataSaveModule::ToJSON() const {
    throw std::logic_error("not implemented");
}

std::string DataSaveModule::GetPageIndex(std::string_view) const {
    throw std::logic_error("not implemented");
}

Platform::Promise<bool> DataSaveModule::CustomInit() {
    return Platform::Promise<bool>::Resolved(true);
}

void DataSaveModule::Save() const {
    UserDataSaver::Cache(*this);
}

void DataSaveModule::Cache(std::string_view key) const {
    DataCache::CacheJSONObject(key, ToJSON(), Delay, TimeUnit, KeepOnLogout);
}

void DataSaveModule::Restore(std::string_view key, bool forceReset) {
    const JSONObjectRef stored = DataCache::GetJSONObject(key, forceReset);
    if (!stored) {
        return;
    }
    // Reset comes after the null check, so a missing or expired entry leaves the current state
    // alone, and before Init, which may only add to it.
    Reset();
    Init(stored);
}

}  // namespace Vorlin::Services::CustomUserData
