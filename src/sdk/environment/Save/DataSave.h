#pragma once
// DataSave: the key-value store of the game's state. Each value is kept as JSON text (see
// ValueText) in memory and, at once, in the persistent data cache under "user_data_" + name,
// with no expiry; the engine commits it with the frame. The names ever written are listed under
// "data_save_key". After 10 writes, or on the first write 30 s after the last push, the whole
// store is offered to the backend (push); in this build that road is refused on the device.
//
//   int level = DataSave::Get("map0_speed_upgrade_level", 0);   // 0 on a first run
//   DataSave::Set("map0_speed_upgrade_level", level + 1);
//
// Main thread only.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/promise/Promise.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/environment/Save/ValueText.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::CustomUserData {

using DevTools::Request::APIResponseRef;

// A read of a name that holds nothing.
class UndefinedKeyException : public std::runtime_error {
  public:
    explicit UndefinedKeyException(std::string_view key);
};

class DataSave {
  public:
    static constexpr const char* CACHE_KEY = "data_save_key";
    static constexpr const char* PULL_URL = "/custom_user_data/get";
    static constexpr const char* PUSH_URL = "/custom_user_data/send";
    static constexpr const char* VALUE_PREFIX = "user_data_";
    static constexpr int DEFAULT_MAX_TIME_PUSH = 30;
    static constexpr int DEFAULT_MAX_SET_PUSH = 10;

    // Stores the value and returns it unchanged.
    template <class T>
    static T Set(std::string_view key, T data) {
        SetText(key, ValueText<T>::Write(data));
        return data;
    }
    static std::string Set(std::string_view key, const char* data) {
        return Set<std::string>(key, data != nullptr ? std::string(data) : std::string());
    }

    // The stored value. Throws UndefinedKeyException when the name holds nothing (or null),
    // ValueTextError when its text is not a T.
    template <class T>
    [[nodiscard]] static T Get(std::string_view key) {
        const std::optional<std::string> text = Text(key);
        if (!text) {
            throw UndefinedKeyException(key);
        }
        return ValueText<T>::Read(*text);
    }
    // The stored value, or defaultValue when the name holds nothing, holds null or holds a text
    // that is not a T (that one is logged and kept).
    template <class T>
    [[nodiscard]] static T Get(std::string_view key, T defaultValue) {
        const std::optional<std::string> text = Text(key);
        if (!text) {
            return defaultValue;
        }
        try {
            return ValueText<T>::Read(*text);
        } catch (const std::exception& error) {
            ReportUnreadable(key, error);
            return defaultValue;
        }
    }
    [[nodiscard]] static std::string Get(std::string_view key, const char* defaultValue) {
        return Get<std::string>(key, defaultValue != nullptr ? std::string(defaultValue) : "");
    }

    // Memory holds a value other than null, or saved settings hold the name's entry.
    [[nodiscard]] static bool Exist(std::string_view key);
    [[nodiscard]] static bool ExistInRam(std::string_view key);
    [[nodiscard]] static bool ExistInCache(std::string_view key);
    // Loads the name's text from the cache into memory; none when the entry is missing or
    // unreadable.
    static std::optional<std::string> RetrieveFromCache(std::string_view key);
    [[nodiscard]] static std::string DataCacheKey(std::string_view key);

    // Forgets one name in memory and in the cache, then pushes. The name stays listed.
    static void Clear(std::string_view key);
    // Forgets every name set or pulled in this run.
    static void ClearCache();

    // Offers every value held in memory to the backend: {"custom_user_data": {name: text}}.
    static Platform::Promise<APIResponseRef> Push();
    // Asks the backend for the listed names and takes the values it answers.
    static Platform::Promise<APIResponseRef> Pull();

    static void SetMaxTimePush(int timePush);
    static void DisableTimePush();
    static void SetMaxSetPush(int setPush);
    static void DisableSetPush();
    [[nodiscard]] static bool TimePushEnabled();
    [[nodiscard]] static bool SetPushEnabled();
    [[nodiscard]] static int MAX_TIME_PUSH();
    [[nodiscard]] static int MAX_SET_PUSH();

    // The road of Push and Pull to the backend: the route and its parameters in, the reply out.
    // By default (and after ResetBackend) a push goes through the cache-first data loader and a
    // pull through the request layer; in the offline account mode both are refused on the device
    // ("OFFLINE SELECTED" for the push). Tests set their own roads.
    using BackendRoute = std::function<Platform::Promise<APIResponseRef>(
        const std::string& route, const Libs::JSON::JSONObjectRef& parameters)>;
    static void SetPushRoute(BackendRoute route);
    static void SetPullRoute(BackendRoute route);
    static void ResetBackend();

    // Back to the state of a fresh process (the store is made again on next use). For tests and
    // simulated restarts; the cache and saved settings are untouched.
    static void Reset();

  private:
    static void SetText(std::string_view key, std::string text);
    // The name's text once loaded, unless it is null.
    static std::optional<std::string> Text(std::string_view key);
    static void ReportUnreadable(std::string_view key, const std::exception& error);
};

}  // namespace Vorlin::Services::CustomUserData
