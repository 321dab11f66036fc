#pragma once
// DataCache: the process-wide cache of JSON entries with lifetimes, kept in memory and mirrored
// as JSON text in the engine's saved settings, where the engine commits them at the end of the
// frame (and at once on save, pause and quit).
//
// Outside the production environment the stored key carries the environment's name
// ("STAGE_" + key), so that data of different backends never mixes; "WORKSPACE_SETTINGS" and
// "SYMBOLS" are stored without prefix. Keys written with keepOnLogout false are listed in the
// environment's keys index ("key_for_keys"), which RemoveAll wipes.
//
//   DataCache::CacheValue("coins", 5, -1, TIME_UNIT::Milliseconds);       // never expires
//   int coins = DataCache::GetValue("coins", 0).ToInt();
//   DataCache::CacheOne("PROFILE", profile, 2, TIME_UNIT::Hours);
//   auto again = DataCache::GetOne<Profile>("PROFILE");                  // the same record
//
// Any thread may call it: the memory map and the keys indexes take one lock, and saved settings
// are written on the engine's main thread (at once from it, else in the next frame).
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/environment/Cache/CachedData.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/JSON/DictionnaryExtensions.h"
#include "sdk/toolkit/JSON/JSON.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"

namespace Vorlin::Services::DevTools::Cache {

using GamingCloud::ENVIRONMENT;
// Absent: the build environment.
using OptionalEnvironment = std::optional<ENVIRONMENT>;

class DataCache {
  public:
    static constexpr const char* KEY_FOR_KEYS = "key_for_keys";

    template <class T>
    using RecordList = Tools::Extensions::JSONExtensions::RecordList<T>;

    // --- writing; a write replaces the entry and restarts its lifetime ---
    // Lifetime = time x unit milliseconds (saturating); negative never expires, 0 is never valid.
    static void CacheJSONArray(std::string_view key, const Libs::JSON::JSONArrayRef& array,
                               std::int64_t time, TIME_UNIT timeUnit, bool keepOnLogout = false,
                               OptionalEnvironment environment = std::nullopt);
    // A one-element array holding the object.
    static void CacheJSONObject(std::string_view key, const Libs::JSON::JSONObjectRef& jsonObj,
                                std::int64_t time, TIME_UNIT timeUnit, bool keepOnLogout = false,
                                OptionalEnvironment environment = std::nullopt);
    // The object {"value": value}.
    static void CacheValue(std::string_view key, const Libs::JSON::JSONNodeRef& value,
                           std::int64_t time, TIME_UNIT timeUnit, bool keepOnLogout = false,
                           OptionalEnvironment environment = std::nullopt);
    // CacheValue of the text as a JSON string.
    static void CacheValueText(std::string_view key, std::string_view text, std::int64_t time,
                               TIME_UNIT timeUnit, bool keepOnLogout = false,
                               OptionalEnvironment environment = std::nullopt);
    // An array holding the record itself (empty for a null record).
    template <class T>
    static void CacheOne(std::string_view key, const Libs::JSON::JSONRef<T>& obj, std::int64_t time,
                         TIME_UNIT timeUnit, bool keepOnLogout = false,
                         OptionalEnvironment environment = std::nullopt) {
        CacheList<T>(key, RecordList<T>{obj}, time, timeUnit, keepOnLogout, environment);
    }
    // An array holding the records themselves (null records dropped).
    template <class T>
    static void CacheList(std::string_view key, const RecordList<T>& list, std::int64_t time,
                          TIME_UNIT timeUnit, bool keepOnLogout = false,
                          OptionalEnvironment environment = std::nullopt) {
        CacheJSONArray(key, Tools::Extensions::JSONExtensions::SetIntoJSONArray(list), time,
                       timeUnit, keepOnLogout, environment);
    }
    // An absent list removes the entry instead.
    template <class T>
    static void CacheList(std::string_view key, const std::optional<RecordList<T>>& list,
                          std::int64_t time, TIME_UNIT timeUnit, bool keepOnLogout = false,
                          OptionalEnvironment environment = std::nullopt) {
        if (!list) {
            RemoveOne(key, environment);
            return;
        }
        CacheList<T>(key, *list, time, timeUnit, keepOnLogout, environment);
    }
    // A map of text to records or plain values, or of text to lists of records, as one object.
    template <class Map>
    static void CacheDictionary(std::string_view key, const Map& dictionary, std::int64_t time,
                                TIME_UNIT timeUnit, bool keepOnLogout = false,
                                OptionalEnvironment environment = std::nullopt) {
        CacheJSONObject(key, Tools::Extensions::DictionnaryExtensions::ConvertToJSON(dictionary),
                        time, timeUnit, keepOnLogout, environment);
    }
    template <class Map>
    static void CacheListedDictionary(std::string_view key, const Map& dictionary,
                                      std::int64_t time, TIME_UNIT timeUnit,
                                      bool keepOnLogout = false,
                                      OptionalEnvironment environment = std::nullopt) {
        CacheDictionary(key, dictionary, time, timeUnit, keepOnLogout, environment);
    }

    // --- reading; null (or the type's default) without a valid entry. forceReset has no
    // effect. ---
    // A copy of a valid entry's array; the entry's own array on the first read of a stored key in
    // the process. cachedData receives the entry found, valid or not (null when none).
    static Libs::JSON::JSONArrayRef GetJSONArray(std::string_view key, CachedDataRef& cachedData,
                                                 bool forceReset = false,
                                                 OptionalEnvironment environment = std::nullopt);
    static Libs::JSON::JSONArrayRef GetJSONArray(std::string_view key, bool forceReset = false,
                                                 OptionalEnvironment environment = std::nullopt);
    // Element 0 of a valid, non-empty entry: the cached object itself, or a record's ToJSON().
    static Libs::JSON::JSONObjectRef GetJSONObject(std::string_view key, CachedDataRef& cachedData,
                                                   bool forceReset = false,
                                                   OptionalEnvironment environment = std::nullopt);
    static Libs::JSON::JSONObjectRef GetJSONObject(std::string_view key, bool forceReset = false,
                                                   OptionalEnvironment environment = std::nullopt);
    // The "value" written by CacheValue, else defaultValue.
    static Libs::JSON::JSONNodeRef GetValue(std::string_view key,
                                            const Libs::JSON::JSONNodeRef& defaultValue,
                                            bool forceReset = false,
                                            OptionalEnvironment environment = std::nullopt);
    // The records held in a valid entry (converted from the stored JSON on first use).
    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    static std::optional<RecordList<T>> GetList(std::string_view key, CachedDataRef& cachedData,
                                                bool forceReset = false,
                                                OptionalEnvironment environment = std::nullopt) {
        std::lock_guard lock(Mutex());
        cachedData = Find(key, environment);
        if (!cachedData || !cachedData->IsValid()) {
            return std::nullopt;
        }
        (void)forceReset;
        return cachedData->ConvertToList<T>();
    }
    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    static std::optional<RecordList<T>> GetList(std::string_view key, bool forceReset = false,
                                                OptionalEnvironment environment = std::nullopt) {
        CachedDataRef cachedData;
        return GetList<T>(key, cachedData, forceReset, environment);
    }
    // Element 0 of a valid entry as the record held there.
    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    static Libs::JSON::JSONRef<T> GetOne(std::string_view key, CachedDataRef& cachedData,
                                         bool forceReset = false,
                                         OptionalEnvironment environment = std::nullopt) {
        std::lock_guard lock(Mutex());
        (void)GetList<T>(key, cachedData, forceReset, environment);
        if (!cachedData || !cachedData->IsValid()) {
            return {};
        }
        return cachedData->Extract<T>({});
    }
    template <Tools::Extensions::JSONExtensions::JSONRecord T>
    static Libs::JSON::JSONRef<T> GetOne(std::string_view key, bool forceReset = false,
                                         OptionalEnvironment environment = std::nullopt) {
        CachedDataRef cachedData;
        return GetOne<T>(key, cachedData, forceReset, environment);
    }
    // Records keyed by the members of the cached object (each built with its key as id).
    template <Tools::Extensions::JSONExtensions::JSONRecord T,
              class Map = std::map<std::string, Libs::JSON::JSONRef<T>>>
    static Map GetDictionary(std::string_view key, bool forceReset = false,
                             OptionalEnvironment environment = std::nullopt) {
        std::lock_guard lock(Mutex());
        return Tools::Extensions::JSONExtensions::ConvertIntoDictionary<T, Map>(
            GetJSONObject(key, forceReset, environment));
    }
    template <Tools::Extensions::JSONExtensions::JSONRecord T,
              class Map = std::map<std::string, RecordList<T>>>
    static Map GetListedDictionary(std::string_view key, bool forceReset = false,
                                   OptionalEnvironment environment = std::nullopt) {
        std::lock_guard lock(Mutex());
        return Tools::Extensions::JSONExtensions::ConvertIntoListedDictionary<T, Map>(
            GetJSONObject(key, forceReset, environment));
    }

    // Whether saved settings hold the stored key (memory is not consulted).
    [[nodiscard]] static bool HasDataKey(std::string_view key,
                                         OptionalEnvironment environment = std::nullopt);
    // Now, in whole milliseconds since 1970-01-01 UTC, on the engine's wall clock.
    [[nodiscard]] static double GetTimeStamp();

    // --- removing ---
    // Forgets the entry in memory and in the keys index, and deletes its stored key; a write of
    // it still waiting for the main thread then stores nothing.
    static void RemoveOne(std::string_view key, OptionalEnvironment environment = std::nullopt);
    // Removes every entry of the environment's keys index.
    static void RemoveAll(OptionalEnvironment environment = std::nullopt);
    // Empties the memory map only; later reads load again from saved settings.
    static void ClearLists();

    // Whether the keys index of the build environment has been loaded.
    [[nodiscard]] static bool IsInitiliazed();
    // The stored key of a caller key.
    [[nodiscard]] static std::string GetCacheKey(std::string_view key,
                                                 OptionalEnvironment environment = std::nullopt);
    // Back to the state of a fresh process: memory map and keys indexes forgotten. For tests and
    // simulated restarts; saved settings are untouched.
    static void Reset();

  private:
    static std::recursive_mutex& Mutex();
    // Lock held: the one-member {"value": ...} object of the stored key's entry when nobody but
    // the cache holds any part of that entry, so that a rewrite may reuse it unseen.
    static Libs::JSON::JSONObject* RenewableValue(std::string_view stored);
    // Lock held, main thread: writes the entry's text and lists its key in the keys index.
    static void StoreEntry(std::string_view stored, CachedData& entry, std::string_view key,
                           ENVIRONMENT environment, bool keepOnLogout);
    // Lock held, main thread: restarts the reused entry's lifetime and stores it.
    static void Renew(std::string_view stored, std::string_view key, std::int64_t time,
                      TIME_UNIT timeUnit, bool keepOnLogout, ENVIRONMENT environment);
    // The entry of a key, loaded from saved settings when memory lacks it; null when there is
    // none or it could not be read (then it is removed). loaded tells a fresh load.
    static CachedDataRef Find(std::string_view key, OptionalEnvironment environment,
                              bool* loaded = nullptr);
};

}  // namespace Vorlin::Services::DevTools::Cache
