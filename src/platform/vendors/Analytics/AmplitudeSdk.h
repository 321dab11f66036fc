#pragma once
// The product-analytics vendor's client SDK (Amplitude): a shared client, switched to logging
// and initialised with the account's API key, that takes events with their properties, revenue
// and typed user properties. The default is RecordingAmplitude, which only writes down what it
// is asked (it reaches no network and keeps no key).
//
//   auto& client = Platform::Vendors::Amplitude().Instance();
//   client.Init(apiKey);
//   client.LogEvent("level up", {{"level", 3}});
//
// Main thread only; references are good until the next SetAmplitude() or ResetAmplitude().
#include <memory>
#include <optional>
#include <string>

#include "platform/vendors/Analytics/VendorCalls.h"

namespace Platform {

class AmplitudeClient {
  public:
    AmplitudeClient() = default;
    AmplitudeClient(const AmplitudeClient&) = delete;
    AmplitudeClient& operator=(const AmplitudeClient&) = delete;
    virtual ~AmplitudeClient() = default;

    virtual void SetLogging(bool enabled) = 0;
    virtual void Init(const std::string& apiKey) = 0;
    virtual void LogEvent(const std::string& eventType,
                          const VendorParameters& eventProperties) = 0;
    virtual void LogRevenue(const std::string& productId, int quantity, double price,
                            const std::optional<std::string>& receipt,
                            const std::optional<std::string>& receiptSignature,
                            const std::string& revenueType,
                            const VendorParameters& eventProperties) = 0;
    virtual void SetUserProperty(const std::string& property, int value) = 0;
    virtual void SetUserProperty(const std::string& property, float value) = 0;
    virtual void SetUserProperty(const std::string& property,
                                 const std::optional<std::string>& value) = 0;
    virtual void SetUserProperty(const std::string& property, bool value) = 0;
};

class AmplitudeSdk {
  public:
    AmplitudeSdk() = default;
    AmplitudeSdk(const AmplitudeSdk&) = delete;
    AmplitudeSdk& operator=(const AmplitudeSdk&) = delete;
    virtual ~AmplitudeSdk() = default;

    // The SDK's shared client.
    [[nodiscard]] virtual AmplitudeClient& Instance() = 0;
};

// Lines: Instance(), SetLogging(true), Init() (the key is not written down),
// LogEvent("name", {...}), LogRevenue("id", 1, 0.99, "r", "s", "purchase", {...}),
// SetUserProperty("name", 3) with the value written by its type.
class RecordingAmplitude final : public AmplitudeSdk, public AmplitudeClient, public VendorCallLog {
  public:
    [[nodiscard]] AmplitudeClient& Instance() override;
    void SetLogging(bool enabled) override;
    void Init(const std::string& apiKey) override;
    void LogEvent(const std::string& eventType, const VendorParameters& eventProperties) override;
    void LogRevenue(const std::string& productId, int quantity, double price,
                    const std::optional<std::string>& receipt,
                    const std::optional<std::string>& receiptSignature,
                    const std::string& revenueType,
                    const VendorParameters& eventProperties) override;
    void SetUserProperty(const std::string& property, int value) override;
    void SetUserProperty(const std::string& property, float value) override;
    void SetUserProperty(const std::string& property,
                         const std::optional<std::string>& value) override;
    void SetUserProperty(const std::string& property, bool value) override;
};

namespace Vendors {

[[nodiscard]] AmplitudeSdk& Amplitude();
// Null puts the recording default back (built at the next Amplitude()).
void SetAmplitude(std::unique_ptr<AmplitudeSdk> sdk);
void ResetAmplitude();

}  // namespace Vendors

}  // namespace Platform
