// Zentrics event records, built and written as JSON text, against the same records built and
// written with nlohmann-json, in one run.
//
// Each iteration makes one record from the same game event ("open menu" with five parameters, one
// under a reserved key and one with a blank): the client's step moves the keys, counts the event,
// adds the pipeline's nine keys, stores its two cache records (as it does after every event) and
// the back-end writes the record's text; the peer moves the same keys, adds the same nine keys to
// an ordered nlohmann-json object and dumps it. A third case writes an already built record, the
// writer alone. Compare items_per_second (records per second).
#include <memory>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "BenchRuntime.h"
#include "sdk/SdkTypes.h"
#include "sdk/services/Cloud/Zentrics/Keys.h"
#include "sdk/services/Cloud/Zentrics/ZentricsClient.h"
#include "sdk/services/Cloud/CloudRecordText.h"

namespace {

using Vorlin::Cloud::Sdk::CloudProperties;
using Vorlin::Cloud::Sdk::EventTuple;
using Vorlin::Cloud::Sdk::Keys;
using Vorlin::Cloud::Sdk::ZentricsClient;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsParameters;
using Vorlin::Services::ExternalServices::Analytics::PROVIDERS;

// A back-end whose uploader only writes the record's text.
class WritingZentrics final : public ZentricsClient {
  public:
    bool IsReady() override { return true; }
    PROVIDERS provider() const override { return PROVIDERS::AWS; }
    std::string Name() const override { return "WritingZentrics"; }
    std::string DATASTORE() const override { return "BenchZentricsDataStore"; }
    std::size_t bytes = 0;

  protected:
    void SendFinalEvent(EventTuple eventTuple) override {
        const std::string text =
            Vorlin::Cloud::Sdk::CloudRecordText::EventRecordText(eventTuple);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    void SendAllUserProperties(CloudProperties userProp) override {
        benchmark::DoNotOptimize(userProp);
    }
};

AnalyticsParameters GameParameters() {
    return {{"name", "shop"},
            {"my key", 3},
            {"level", 12},
            {"ratio", 0.25},
            {"id", "1767225600_0123456789abcdef0123456789abcdef"}};
}

void BM_ZentricsClient_EventRecord(benchmark::State& state) {
    BenchSupport::BenchRuntime bench("zentrics");
    Vorlin::RegisterSdkTypes();
    WritingZentrics client;
    // The slug is known: no application look-up.
    ZentricsClient::commonDataStore()->appSlug = "dunmere";
    const AnalyticsParameters parameters = GameParameters();
    for (auto _ : state) {
        client.SendEvent("open menu", 1.0F, parameters);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(client.bytes));
}

void BM_CloudRecordText_Only(benchmark::State& state) {
    AnalyticsParameters parameters = GameParameters();
    (void)ZentricsClient::CheckForEventLockedKeysAndFormat("open menu", parameters);
    parameters.Set(Keys::DATE, "2026-01-01T00:00:00Z");
    parameters.Set(Keys::APP_SLUG, "dunmere");
    parameters.Set(Keys::PLATFORM, "android");
    parameters.Set(Keys::USER_ID, "0123456789abcdef0123456789abcdef");
    parameters.Set(Keys::SESSION_ID, "fedcba9876543210fedcba9876543210");
    parameters.Set(Keys::SESSION_NB, 3);
    parameters.Set(Keys::EVENT_OCC, 17);
    parameters.Set(Keys::SESSION_PLAY_TIME, 61);
    parameters.Set(Keys::TOTAL_PLAY_TIME, 3600);
    const EventTuple record{"open menu", 1.0F, std::move(parameters)};
    for (auto _ : state) {
        std::string text = Vorlin::Cloud::Sdk::CloudRecordText::EventRecordText(record);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NlohmannJson_EventRecord(benchmark::State& state) {
    int occurrence = 0;
    for (auto _ : state) {
        nlohmann::ordered_json parameters = {{"name", "shop"},
                                             {"my key", 3},
                                             {"level", 12},
                                             {"ratio", 0.25},
                                             {"id", "1767225600_0123456789abcdef0123456789abcdef"}};
        // The same key protection: the reserved key and the blank.
        nlohmann::ordered_json moved = nlohmann::ordered_json::object();
        for (auto& [key, value] : parameters.items()) {
            std::string name = key;
            for (const auto reserved : Keys::eventReservedKeys) {
                if (name == reserved) {
                    name = "custom_" + name;
                    break;
                }
            }
            for (char& character : name) {
                if (character == ' ') {
                    character = '_';
                }
            }
            moved[name] = std::move(value);
        }
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        record["name"] = "open menu";
        record["value"] = 1.0F;
        for (auto& [key, value] : moved.items()) {
            record[key] = std::move(value);
        }
        record["date"] = "2026-01-01T00:00:00Z";
        record["app_slug"] = "dunmere";
        record["platform"] = "android";
        record["user_id"] = "0123456789abcdef0123456789abcdef";
        record["session_id"] = "fedcba9876543210fedcba9876543210";
        record["session_number"] = 3;
        record["occurence"] = ++occurrence;
        record["session_play_time"] = 61;
        record["total_play_time"] = 3600;
        std::string text = record.dump();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_ZentricsClient_EventRecord);
BENCHMARK(BM_CloudRecordText_Only);
BENCHMARK(BM_NlohmannJson_EventRecord);
