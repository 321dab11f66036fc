/*
 * Passes analytics requests on to the shared Amplitude client. Init finds an API key, starts the
 * client and publishes its pointer in process-wide state; every sending method fetches that
 * pointer and does nothing while it is null. Requests made before Init, after Reset or without a
 * key are therefore dropped silently here, not queued.
 */
#include "sdk/services/Analytics/Providers/AmplitudeProvider.h"

#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/services/Analytics/AnalyticsProviderConfig.h"
#include "sdk/services/Analytics/Providers/VendorParameters.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::ExternalServices::Analytics {

using Environment::ServiceSettings;
using Tools::LogSource;
using Tools::ShellLog;

namespace {

// Holds a pointer without ownership, so nothing here deletes the client.
struct AmplitudeState {
    // The shared client; it belongs to the vendor SDK in use.
    Platform::AmplitudeClient* instance = nullptr;
};
using Amplitude = Tools::ProcessState<AmplitudeState, &AmplitudeProvider::Reset>;

}  // namespace

Platform::AmplitudeClient* AmplitudeProvider::instance() {
    return Amplitude::Get().instance;
}

void AmplitudeProvider::Reset() {
    // Only the pointer is forgotten, and the client itself is left as it is; sending resumes after
    // another Init.
    Amplitude::Get() = AmplitudeState{};
}

void AmplitudeProvider::Init() {
    // The provider configuration wins, and the service setting is read only when the configured
    // key is empty.
    std::string key = AnalyticsProviderConfig::Instance().amplitudeApiKey;
    if (key.empty()) {
        key = ServiceSettings::Read(ApiKeySetting).value_or("");
    }
    if (key.empty()) {
        // Returning here leaves the pointer null, so later requests do nothing, and the flag
        // records that waiting for this provider is pointless.
        unusable = true;
        ShellLog::LogError(LogSource::Analytics, NoKeyMessage,
                           "Missing setting:", ServiceSettings::Describe({ApiKeySetting}));
        return;
    }
    auto& client = Platform::Vendors::Amplitude().Instance();
    client.SetLogging(true);
    client.Init(key);
    // Published last, so the sending methods cannot reach the client before it has its key.
    Amplitude::Get().instance = &client;
}

// The value is not forwarded. A number that must reach Amplitude has to be among the parameters
// too, as "close menu" does with its time.
void AmplitudeProvider::SendEvent(const std::string& key, float value,
                                  AnalyticsParameters parameters) {
    (void)value;
    if (auto* client = instance()) {
        client->LogEvent(key, ToVendorParameters(parameters));
    }
}

void AmplitudeProvider::SendTransaction(const std::string& productId,
                                        const std::string& currencyCode, int quantity,
                                        double unitPrice,
                                        const std::optional<std::string>& transactionId,
                                        const std::optional<std::string>& receipt,
                                        const std::optional<std::string>& signature) {
    (void)transactionId;
    if (auto* client = instance()) {
        // The currency travels as an extra property beside the unit price, which is passed
        // unconverted; the transaction id is left out.
        client->LogRevenue(productId, quantity, unitPrice, receipt, signature, "purchase",
                           {{"currencyCode", currencyCode}});
    }
}

// This and the three forms below cover all the value types of the base class, so none falls back
// to its empty default.
void AmplitudeProvider::SetUserProperty(const std::string& name, int value) {
    if (auto* client = instance()) {
        client->SetUserProperty(name, value);
    }
}

void AmplitudeProvider::SetUserProperty(const std::string& name, float value) {
    if (auto* client = instance()) {
        client->SetUserProperty(name, value);
    }
}

void AmplitudeProvider::SetUserProperty(const std::string& name,
                                        const std::optional<std::string>& value) {
    if (auto* client = instance()) {
        client->SetUserProperty(name, value);
    }
}

void AmplitudeProvider::SetUserProperty(const std::string& name, bool value) {
    if (auto* client = instance()) {
        client->SetUserProperty(name, value);
    }
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
