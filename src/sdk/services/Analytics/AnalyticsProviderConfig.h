#pragma once
// AnalyticsProviderConfig: the analytics settings asset "Analytics/AnalyticsConfig": which
// providers game-play and user-acquisition events go to, and the vendors' keys. Without the asset
// a fresh one with the defaults below is used (nothing is written).
//
//   const auto& list = AnalyticsProviderConfig::Instance().gamePlayProvidersConfig;
//
// The asset belongs to the running engine; when that engine goes, the next access loads it
// again. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"
#include "sdk/services/SharedEnums.h"

namespace Vorlin::Services::ExternalServices::Analytics {

class AnalyticsProviderConfig : public Engine::ScriptableObject {
  public:
    static constexpr const char* filePath = "Analytics";
    static constexpr const char* fileName = "AnalyticsConfig";

    std::vector<PROVIDERS> gamePlayProvidersConfig{PROVIDERS::GCP, PROVIDERS::FACEBOOK,
                                                   PROVIDERS::GAME_ANALYTICS, PROVIDERS::COUNTLY,
                                                   PROVIDERS::FLURRY};
    std::vector<PROVIDERS> uaProvidersConfig{PROVIDERS::GCP};
    std::string amplitudeApiKey;
    std::string flurryiOSApiKey;
    std::string flurryAndroidApiKey;
    std::string adjustAppTokeniOS;
    std::string adjustAppTokenAndroid;
    bool adjustProductionToggle = false;

    // The asset at filePath + "/" + fileName, loaded on first use.
    [[nodiscard]] static AnalyticsProviderConfig& Instance();
    // Forgets the loaded asset and the in-memory default. For tests.
    static void Reset();
};

// Registers the asset's type with the engine (idempotent).
void RegisterAnalyticsTypes();

}  // namespace Vorlin::Services::ExternalServices::Analytics
