#pragma once
// LiveOps: typed reads of the live-ops values of the selected application record (its "liveOps"
// object), so that a game can be tuned from the backend's application settings without a new
// build. Every result settles once the selected application is known; a failed selection
// rejects them all.
//
//   LiveOps::GetInt("speed", 1).Then([](int speed) { ... });
#include <string>

#include "platform/promise/Promise.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

class LiveOps {
  public:
    LiveOps() = delete;

    // The live-ops object itself, not a copy.
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONObjectRef> GetAll();
    // A present member read with the JSON model's conversions, else the default; an absent key
    // adds nothing to the object.
    [[nodiscard]] static Platform::Promise<int> GetInt(const std::string& key, int defaultValue);
    [[nodiscard]] static Platform::Promise<float> GetFloat(const std::string& key,
                                                           float defaultValue);
    [[nodiscard]] static Platform::Promise<bool> GetBool(const std::string& key, bool defaultValue);
    // The member's text when it has one, else the default.
    [[nodiscard]] static Platform::Promise<std::string> GetString(const std::string& key,
                                                                  const std::string& defaultValue);
    // The member itself when it is an object (an array), else the default.
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONObjectRef> GetJsonObject(
        const std::string& key, const Libs::JSON::JSONObjectRef& defaultValue);
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONArrayRef> GetJsonArray(
        const std::string& key, const Libs::JSON::JSONArrayRef& defaultValue);
};

}  // namespace Vorlin::Services::GamingCloud
