#pragma once
// How the event catalogue keeps its counters: one JSON object per owner in the persistent cache,
// under the current environment, never expiring. Reads never add members to what they read.
#include <map>
#include <string>
#include <string_view>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::ExternalServices::Analytics::CounterStore {

// The stored object of the key; an empty object when there is none (or it cannot be read).
[[nodiscard]] Libs::JSON::JSONObjectRef Load(std::string_view key);
void Store(std::string_view key, const Libs::JSON::JSONObjectRef& object, bool keepOnLogout);

// The integer member, or fallback when it is missing.
[[nodiscard]] int ReadInt(const Libs::JSON::JSONObjectRef& object, std::string_view member,
                          int fallback);
// The member's object of integers, empty when it is missing or no object.
[[nodiscard]] std::map<std::string, int> ReadIntMap(const Libs::JSON::JSONObjectRef& object,
                                                    std::string_view member);
[[nodiscard]] Libs::JSON::JSONObjectRef WriteIntMap(const std::map<std::string, int>& map);

}  // namespace Vorlin::Services::ExternalServices::Analytics::CounterStore
