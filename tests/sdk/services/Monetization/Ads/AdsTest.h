#pragma once
// Fixture for the advertising service: a fresh process and runtime outside Europe, settings
// written to a test assets folder, the simulated mediation network scripted call by call, and
// the analytics game-play events as a provider receives them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../GDPR/ConsentTest.h"
#include "platform/engine/Time.h"
#include "platform/vendors/AdMediationSimulator.h"
#include "sdk/services/Monetization/Ads/AdsManager.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace AdsTests {

using Vorlin::Services::Monetization::Ads::AdsManager;
using Vorlin::Services::Monetization::AdType::AD_TYPE;
using Names = std::vector<std::string>;

// A promise's outcome as text: "pending", "true" or "false".
inline std::string Outcome(const Platform::Promise<bool>& promise) {
    if (promise.IsPending()) {
        return "pending";
    }
    std::string text;
    promise.Done([&text](bool value) { text = value ? "true" : "false"; });
    return text;
}

class AdsTest : public ConsentTests::ConsentTest {
  protected:
    // The test's managers and the ad network go while the runtime still runs.
    void TearDown() override {
        ads.reset();
        Vorlin::Services::Monetization::MonetizationManager::Reset();
        Platform::Vendors::ResetAdNetwork();
        ConsentTest::TearDown();
    }

    // Restarts on a test assets folder whose monetization settings hold these advertising fields
    // (JSON members), with a loading-screen template and an ironSource key unless they say
    // otherwise; the player is outside Europe.
    void UseSettings(const std::string& adsFields) {
        std::string fields = adsFields;
        const auto addDefault = [&fields](const std::string& name, const std::string& value) {
            if (fields.find('"' + name + '"') == std::string::npos) {
                fields += (fields.empty() ? "" : ", ") + ('"' + name + "\": " + value);
            }
        };
        addDefault("loadingScreenPrefab", R"({"template": "Test/Loading"})");
        addDefault("ironsourceConfig", R"({"androidAppKey": "app-key"})");
        assets.Write("Resources/Monetization/MonetizationConfig.json",
                     R"({"type": "MonetizationConfig", "fields": {"ads": {)" + fields + "}}}");
        assets.Write("templates/Test/Loading.json", R"({"objects": [{"name": "LoadingScreen"}]})");
        Restart({.assetsFolder = assets.path()});
        InEurope(false);
        analytics = RecordAnalytics();
        StartAnalytics();
    }

    Platform::AdMediationSimulator& UseNetwork(Platform::AdMediationSimulatorSettings settings) {
        auto made = std::make_unique<Platform::AdMediationSimulator>(std::move(settings));
        network = made.get();
        Platform::Vendors::SetAdNetwork(std::move(made));
        return *network;
    }

    // A new service (the built-in providers unless others are given), started.
    AdsManager& StartAds(std::vector<Vorlin::Services::Monetization::Ads::AdsProviderKind> kinds =
                             AdsManager::BuiltInProviders()) {
        ads = std::make_unique<AdsManager>(std::move(kinds));
        init = ads->Init();
        return *ads;
    }

    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60.0))); }

    // The analytics events since the last call whose key starts with one of the prefixes.
    Names TakeEvents(const Names& prefixes) {
        Step(2);
        Names taken;
        for (const auto& event : analytics->events) {
            for (const auto& prefix : prefixes) {
                if (event.rfind(prefix, 0) == 0) {
                    taken.push_back(event);
                    break;
                }
            }
        }
        analytics->events.clear();
        return taken;
    }

    TestHarness::TempFolder assets;
    std::shared_ptr<ConsentTests::RecordingAnalytics::Record> analytics =
        std::make_shared<ConsentTests::RecordingAnalytics::Record>();
    Platform::AdMediationSimulator* network = nullptr;
    std::unique_ptr<AdsManager> ads;
    Platform::Promise<void> init;
};

}  // namespace AdsTests
