#pragma once
// Fixture for the event catalogue: the game-play list GCP, AMPLITUDE, FACEBOOK (from a test
// settings asset), a recording adapter for each, and the front started. What the adapters
// received can be compared with expected deliveries, the front's "id" left out.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/services/Analytics/AnalyticsTest.h"

namespace AnalyticsTests {

// An event or user property as one provider should receive it.
struct Delivery {
    PROVIDERS provider;
    std::string key;
    float value;
    AnalyticsParameters parameters;
    friend bool operator==(const Delivery&, const Delivery&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Delivery& delivery) {
    return out << Vorlin::Services::EnumName(delivery.provider) << " \"" << delivery.key << "\" "
               << delivery.value << " " << delivery.parameters.ToString();
}

// The game-play list and what "without Amplitude" leaves of it.
inline const std::vector<PROVIDERS> kGamePlay{PROVIDERS::GCP, PROVIDERS::AMPLITUDE,
                                              PROVIDERS::FACEBOOK};
inline const std::vector<PROVIDERS> kWithoutAmplitude{PROVIDERS::GCP, PROVIDERS::FACEBOOK};

// One event to each provider of the list, in list order.
inline std::vector<Delivery> To(const std::vector<PROVIDERS>& providers, const std::string& key,
                                float value, const AnalyticsParameters& parameters = {}) {
    std::vector<Delivery> deliveries;
    for (const PROVIDERS provider : providers) {
        deliveries.push_back({provider, key, value, parameters});
    }
    return deliveries;
}

inline std::vector<Delivery> Join(std::initializer_list<std::vector<Delivery>> parts) {
    std::vector<Delivery> joined;
    for (const auto& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

class CatalogueTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        assets.Write("Resources/Analytics/AnalyticsConfig.json", R"({
            "type": "AnalyticsProviderConfig",
            "fields": {"gamePlayProvidersConfig": ["GCP", "AMPLITUDE", "FACEBOOK"]}})");
        StartRuntime({.assetsFolder = assets.path()});
        ResetProcessState();
        Record({PROVIDERS::GCP, PROVIDERS::AMPLITUDE, PROVIDERS::FACEBOOK});
        AnalyticsCenter::Init();
        Settle();
        recording->received.clear();
    }

    // The events received since the last call, per provider in list order (GCP, AMPLITUDE,
    // FACEBOOK) and in order of sending within each; GCP's "id" is checked and left out.
    std::vector<Delivery> TakeEvents() {
        Settle();
        std::vector<Delivery> events;
        for (const PROVIDERS provider : kGamePlay) {
            for (auto& entry : recording->Of(provider)) {
                if (entry.kind != "event") {
                    continue;
                }
                if (provider == PROVIDERS::GCP) {
                    EXPECT_TRUE(entry.parameters.ContainsKey("id")) << entry.key;
                    entry.parameters.Remove("id");
                }
                events.push_back({provider, entry.key, entry.value, entry.parameters});
            }
        }
        recording->received.clear();
        return events;
    }

    TestHarness::TempFolder assets;
};

// Deliveries in the order TakeEvents reports them: grouped by provider in list order.
inline std::vector<Delivery> ByProvider(std::vector<Delivery> deliveries) {
    std::vector<Delivery> sorted;
    for (const PROVIDERS provider : kGamePlay) {
        for (const auto& delivery : deliveries) {
            if (delivery.provider == provider) {
                sorted.push_back(delivery);
            }
        }
    }
    return sorted;
}

}  // namespace AnalyticsTests
