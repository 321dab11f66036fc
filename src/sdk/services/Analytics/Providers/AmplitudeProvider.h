#pragma once
// AmplitudeProvider: the analytics adapter over the product-analytics vendor's client SDK. The
// API key is the analytics settings asset's amplitudeApiKey or, when that is empty, the service
// setting "amplitude_api_key". Without either the adapter says so once as an error and is never
// ready; the front then drops its requests. With a key, Init takes the SDK's shared client,
// switches its logging on and initialises it. Events go with their parameters as event
// properties (the value is not sent); purchases as revenue of type "purchase" with the currency
// as an event property; user properties with the vendor call of the same value type.
#include "platform/vendors/Analytics/AmplitudeSdk.h"
#include "sdk/services/Analytics/IAnalyticsProvider.h"

namespace Vorlin::Services::ExternalServices::Analytics {

class AmplitudeProvider final : public IAnalyticsProvider {
  public:
    static constexpr const char* ApiKeySetting = "amplitude_api_key";
    static constexpr const char* NoKeyMessage =
        "No amplitude api key was given. Please go to Vorlin > Config > Show Analytics Config, to "
        "inform it.";

    // The client once Init has succeeded, else null.
    [[nodiscard]] static Platform::AmplitudeClient* instance();

    [[nodiscard]] bool IsReady() override { return instance() != nullptr; }
    [[nodiscard]] bool IsUnusable() override { return unusable; }
    void Init() override;
    void SendTransaction(const std::string& productId, const std::string& currencyCode,
                         int quantity, double unitPrice,
                         const std::optional<std::string>& transactionId,
                         const std::optional<std::string>& receipt,
                         const std::optional<std::string>& signature) override;
    void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override;
    void SetUserProperty(const std::string& name, int value) override;
    void SetUserProperty(const std::string& name, float value) override;
    void SetUserProperty(const std::string& name, const std::optional<std::string>& value) override;
    void SetUserProperty(const std::string& name, bool value) override;

    // Forgets the client. For tests; part of the process-wide reset (ResetServiceState).
    static void Reset();

  private:
    bool unusable = false;
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
