#pragma once
// Fixture for the analytics front and the event catalogue: a fresh runtime and fresh process
// state (front, catalogue counters, cache, executor, log), and recording providers registered
// through the front's factory registry. Every request a recording provider is handed is appended to
// one shared list, in hand-over order.
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/sdk/SdkTest.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Analytics/AnalyticsProviderConfig.h"
#include "sdk/services/Analytics/Events/AdsEvents.h"
#include "sdk/services/Analytics/Events/CommonEvents.h"
#include "sdk/services/Analytics/Events/HyperCasualGameEvents.h"
#include "sdk/services/Staff/VorlinerChecker.h"
#include "sdk/toolkit/Runtime/GameTimer.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/ShellLog.h"

namespace AnalyticsTests {

using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsParameters;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsValue;
using Vorlin::Services::ExternalServices::Analytics::IAnalyticsProvider;
using Vorlin::Services::ExternalServices::Analytics::PROVIDERS;

}  // namespace AnalyticsTests

namespace Vorlin::Services::ExternalServices::Analytics {
// Readable values in test messages.
inline void PrintTo(const AnalyticsValue& value, std::ostream* out) {
    *out << value.ToString();
}
inline void PrintTo(const AnalyticsParameters& parameters, std::ostream* out) {
    *out << parameters.ToString();
}
}  // namespace Vorlin::Services::ExternalServices::Analytics

namespace AnalyticsTests {

// One request as a provider received it.
struct Received {
    PROVIDERS provider = PROVIDERS::ALL;
    // "event", "transaction", "property" or "save".
    std::string kind;
    std::string key;
    float value = 0.0f;
    AnalyticsParameters parameters;
    // Transactions: the transaction id, receipt and signature; properties: the value.
    std::vector<std::optional<std::string>> texts;
    AnalyticsValue property;
};

struct Recording {
    std::vector<Received> received;
    [[nodiscard]] std::vector<Received> Of(PROVIDERS provider) const {
        std::vector<Received> of;
        for (const auto& entry : received) {
            if (entry.provider == provider) {
                of.push_back(entry);
            }
        }
        return of;
    }
    // How many events of this key the provider received.
    [[nodiscard]] int Events(PROVIDERS provider, const std::string& key) const {
        int count = 0;
        for (const auto& entry : received) {
            count +=
                entry.provider == provider && entry.kind == "event" && entry.key == key ? 1 : 0;
        }
        return count;
    }
};

class RecordingProvider final : public IAnalyticsProvider {
  public:
    RecordingProvider(PROVIDERS id, std::shared_ptr<Recording> recording)
        : id_(id), recording_(std::move(recording)) {}

    bool ready = true;
    bool throwOnInit = false;
    bool throwOnEvent = false;
    std::optional<bool> consent;
    int initCalls = 0;
    int readyChecks = 0;

    bool IsReady() override {
        ++readyChecks;
        return ready;
    }
    void Init() override {
        ++initCalls;
        if (throwOnInit) {
            throw std::runtime_error("vendor start-up failed");
        }
    }
    void SendTransaction(const std::string& productId, const std::string& currencyCode,
                         int quantity, double unitPrice,
                         const std::optional<std::string>& transactionId,
                         const std::optional<std::string>& receipt,
                         const std::optional<std::string>& signature) override {
        Received entry{id_, "transaction", productId, static_cast<float>(unitPrice), {}, {}, {}};
        entry.parameters.Set("currency", currencyCode);
        entry.parameters.Set("quantity", quantity);
        entry.texts = {transactionId, receipt, signature};
        recording_->received.push_back(std::move(entry));
    }
    void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override {
        if (throwOnEvent) {
            throw std::runtime_error("vendor refused the event");
        }
        recording_->received.push_back({id_, "event", key, value, std::move(parameters), {}, {}});
    }
    void SetUserConsent(bool given) override { consent = given; }
    void SetUserProperty(const std::string& name, int value) override { Property(name, value); }
    void SetUserProperty(const std::string& name, float value) override { Property(name, value); }
    void SetUserProperty(const std::string& name, bool value) override { Property(name, value); }
    void SetUserProperty(const std::string& name,
                         const std::optional<std::string>& value) override {
        Property(name, value ? AnalyticsValue(*value) : AnalyticsValue());
    }
    void SaveUserProperties() override {
        recording_->received.push_back({id_, "save", "", 0.0f, {}, {}, {}});
    }

  private:
    void Property(const std::string& name, AnalyticsValue value) {
        recording_->received.push_back({id_, "property", name, 0.0f, {}, {}, std::move(value)});
    }

    PROVIDERS id_;
    std::shared_ptr<Recording> recording_;
};

class AnalyticsTest : public TestHarness::SdkTest {
  protected:
    // Registers a recording adapter for each provider; the adapters exist once Init has run.
    void Record(std::initializer_list<PROVIDERS> providers) {
        for (const PROVIDERS provider : providers) {
            AnalyticsCenter::RegisterProviderFactory(provider, [this, provider] {
                auto adapter = std::make_unique<RecordingProvider>(provider, recording);
                adapters[provider] = adapter.get();
                if (auto configure = configureAdapter.find(provider);
                    configure != configureAdapter.end()) {
                    configure->second(*adapter);
                }
                return adapter;
            });
        }
    }

    // Enough frames for every wait of a ready provider (the waits are 0.2 s and 0.05 s).
    void Settle() { Step(30); }

    // Runs on a new adapter before the front starts it.
    std::map<PROVIDERS, std::function<void(RecordingProvider&)>> configureAdapter;
    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
    std::map<PROVIDERS, RecordingProvider*> adapters;
};

}  // namespace AnalyticsTests
