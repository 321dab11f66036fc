#pragma once
// DataSaveModule: base of the save modules of the user-data saver. A module is a small JSON
// record of a fixed shape, kept in the persistent data cache under its own key with its own
// lifetime, and synchronised with the backend by UserDataSaver as a whole.
//
// A module class overrides Init and ToJSON (the base ones throw "not implemented") and Reset,
// which puts the module in its empty state; its constructor hands the base its cache lifetime
// and calls its own Reset (a base constructor cannot reach the override).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/promise/Promise.h"
#include "sdk/environment/Cache/CachedData.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::CustomUserData {

using DevTools::Cache::TIME_UNIT;

class DataSaveModule : public Libs::JSON::JSONBasedClass {
  public:
    using JSONBasedClass::Init;
    // Throw std::logic_error("not implemented"): a module class overrides Init and ToJSON.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    [[nodiscard]] std::string GetPageIndex(std::string_view pageIndexKey) const override;

    // Back to the module's empty state (the base has no state).
    virtual void Reset() {}
    // The module's own work after a pull has loaded it; the base resolves true at once.
    [[nodiscard]] virtual Platform::Promise<bool> CustomInit();

    // Caches the module under the name it is registered with (nothing when unregistered).
    void Save() const;
    // Writes ToJSON() to the cache entry key with the module's lifetime.
    void Cache(std::string_view key) const;
    // Reads the cache entry key; without a valid entry the module keeps its state, else it is
    // reset and reads the entry's object (the cache's own object, not a copy).
    void Restore(std::string_view key, bool forceReset);

    // Cache lifetime: Delay units of TimeUnit (negative: never expires).
    std::int64_t Delay = -1;
    TIME_UNIT TimeUnit = TIME_UNIT::Milliseconds;
    // The cache entry survives a wipe of the cache.
    bool KeepOnLogout = false;

  protected:
    DataSaveModule(std::int64_t delay, TIME_UNIT timeUnit, bool keepOnLogout)
        : Delay(delay), TimeUnit(timeUnit), KeepOnLogout(keepOnLogout) {}
};

using DataSaveModuleRef = Libs::JSON::JSONRef<DataSaveModule>;

}  // namespace Vorlin::Services::CustomUserData
