#pragma once
// UserDataSaver: a registry of named save modules (see SaveModules.h), each cached in the
// persistent data cache under "USER_DATA_" + its name and synchronised with the backend as a
// whole over the save store's routes. The module named "default" is a free-form object that
// the Set*/Get* shortcuts read and write.
//
//   auto score = UserDataSaver::AddModule<ScoreSaveModule>("score");   // restored from cache
//   score->SetScore(120);                                                // cached at once
//   UserDataSaver::SetInt("tutorial_step", 3);                           // memory only ...
//   UserDataSaver::Cache();                                              // ... until cached
//   UserDataSaver::Push();          // {"custom_user_data": {"default": {...}, "score": {...}}}
//   UserDataSaver::Pull().Then([](bool) { ... });
//
// Push and Pull go through the request layer with the player's account, so the offline account
// mode refuses them on the device. Main thread only.
#include <concepts>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/environment/CustomUserData/DataSaveModule.h"
#include "sdk/environment/CustomUserData/SaveModules.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::CustomUserData {

// A module asked for as another type than the one registered under its name.
class InvalidModuleCast : public std::logic_error {
  public:
    explicit InvalidModuleCast(std::string_view key);
};

class UserDataSaver {
  public:
    UserDataSaver() = delete;

    using APIResponseRef = DevTools::Request::APIResponseRef;
    using Registry = std::vector<std::pair<std::string, DataSaveModuleRef>>;

    static constexpr const char* PullRoute = "/custom_user_data/get";
    static constexpr const char* PushRoute = "/custom_user_data/send";
    static constexpr const char* KEY_CACHE = "USER_DATA";
    static constexpr const char* GLOBAL_KEY = "default";
    static constexpr const char* NO_CUSTOM_USER_DATA = "No Custom User Data";

    // The registered modules by name, in registration order.
    [[nodiscard]] static const Registry& Modules();

    // Registers a new T under the name when it is free, restoring it from the cache at once;
    // returns the module of that name. Throws InvalidModuleCast when it is not a T.
    template <std::derived_from<DataSaveModule> T>
    static Libs::JSON::JSONRef<T> AddModule(std::string_view key) {
        DataSaveModuleRef module = Find(key);
        if (!module) {
            module = std::make_shared<T>();
            Register(key, module);
            module->Restore(GetCacheKey(key), false);
        }
        auto typed = module.template As<T>();
        if (!typed) {
            throw InvalidModuleCast(key);
        }
        return typed;
    }
    // The module of that name as a T; null when there is none or it is not a T.
    template <std::derived_from<DataSaveModule> T>
    [[nodiscard]] static Libs::JSON::JSONRef<T> GetModule(std::string_view key) {
        return Find(key).template As<T>();
    }
    // The free-form module ("default"), registered on first use.
    static GlobalSaveModuleRef GetGlobalSave();

    // Members of the free-form module (memory only until it is cached).
    static void SetString(std::string_view key, const std::string& value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetNode(std::string_view key, const Libs::JSON::JSONNodeRef& value);
    [[nodiscard]] static std::string GetString(std::string_view key,
                                               const std::string& defaultValue);
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue);
    [[nodiscard]] static Libs::JSON::JSONNodeRef GetNode(
        std::string_view key, const Libs::JSON::JSONNodeRef& defaultValue);
    [[nodiscard]] static bool GlobalDataHasKey(std::string_view key);
    static void DeleteGlobalData(std::string_view key);
    // Empties the free-form module.
    static void DeleteGlobalData();

    // Caches every module / that module when registered / the module of that name when
    // registered / each named one.
    static void Cache();
    static void Cache(const DataSaveModule& module);
    static void Cache(std::string_view key);
    static void Cache(const std::vector<std::string>& keys);
    // Restores every module / the module of that name when registered.
    static void RestoreFromCache(bool forceReset);
    static void RestoreFromCache(std::string_view key, bool forceReset);
    // Resets the module of that name when registered (its cache entry stays).
    static void Reset(std::string_view key);

    // Caches the modules and posts {"custom_user_data": {name: module}}: all of them, one, or
    // the registered ones among the names.
    static Platform::Promise<APIResponseRef> Push();
    static Platform::Promise<APIResponseRef> Push(std::string_view key);
    static Platform::Promise<APIResponseRef> Push(const std::vector<std::string>& keys);
    // Asks for every registered module ({"containers_id": [names]}), loads the answered ones
    // (the other members are ignored), caches every module and runs each one's CustomInit.
    // Resolves true once all of them succeeded; rejects with "No Custom User Data" when the
    // reply holds none, and names the modules whose CustomInit failed.
    static Platform::Promise<bool> Pull();

    // Loads the registered modules from an object keyed by module name.
    static void Init(const Libs::JSON::JSONObjectRef& json);
    // The modules keyed by name: all of them, or the registered ones among the names.
    [[nodiscard]] static Libs::JSON::JSONObjectRef ToJSON();
    [[nodiscard]] static Libs::JSON::JSONObjectRef ToJSON(const std::vector<std::string>& keys);

    // "USER_DATA_" + the name.
    [[nodiscard]] static std::string GetCacheKey(std::string_view key);

    // The road of Push and Pull to the backend: route and parameters in, the reply out. By
    // default (and after ResetBackend) the request layer's player post, which needs the
    // player's account. Tests set their own roads.
    using BackendRoute = std::function<Platform::Promise<APIResponseRef>(
        const std::string& route, const Libs::JSON::JSONObjectRef& parameters)>;
    static void SetBackendRoute(BackendRoute route);
    static void ResetBackend();

    // Back to a fresh process: no module registered, the default road.
    static void ResetForNewProcess();

  private:
    [[nodiscard]] static DataSaveModuleRef Find(std::string_view key);
    static void Register(std::string_view key, const DataSaveModuleRef& module);
    static Platform::Promise<APIResponseRef> Post(const std::string& route,
                                                  const Libs::JSON::JSONObjectRef& parameters);
};

}  // namespace Vorlin::Services::CustomUserData
