#pragma once
// TenjinProvider: the analytics adapter over the attribution vendor's client SDK. The account's
// API key is the service setting "tenjin_api_key" (API_KEY reads it); without it the adapter is
// never ready, says so once as an error naming the setting, and the front drops its requests.
//
// Consent (told before Init) becomes the client's opt-in list: the device data below with
// consent, nothing without. Init connects (an attribution session), leaves a "Tenjin" scene
// object across scene loads whose TenjinBehaviour starts a new session at each return to the
// foreground, and makes the adapter ready. Events go with their value as text in the "#.00"
// pattern, invariant (".50", "12.00"); purchases as store transactions. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/vendors/Analytics/TenjinSdk.h"
#include "sdk/services/Analytics/IAnalyticsProvider.h"

namespace Vorlin::Services::ExternalServices::Analytics {

class TenjinProvider final : public IAnalyticsProvider {
  public:
    static constexpr const char* ApiKeySetting = "tenjin_api_key";
    static constexpr const char* ObjectName = "Tenjin";

    // Asks the vendor for its client again when the application resumes (not when it pauses).
    class TenjinBehaviour final : public Engine::Behaviour {
      public:
        void OnApplicationPause(bool paused) override;
    };

    // The device data the client may collect with consent, in this order.
    [[nodiscard]] static const std::vector<std::string>& ConsentedOptIns();

    // The account's API key; absent when the setting is missing.
    [[nodiscard]] static std::optional<std::string> API_KEY();
    // The vendor client, got with API_KEY on first use and kept; null without a key.
    [[nodiscard]] static Platform::TenjinClient* TenjinInstance();
    static void CompletedAndroidPurchase(const std::string& productId,
                                         const std::string& currencyCode, int quantity,
                                         double unitPrice,
                                         const std::optional<std::string>& receipt,
                                         const std::optional<std::string>& signature);
    static void CompletedIosPurchase(const std::string& productId, const std::string& currencyCode,
                                     int quantity, double unitPrice,
                                     const std::optional<std::string>& transactionId,
                                     const std::optional<std::string>& receipt);
    // The "#.00" pattern, invariant: two decimals rounded half away from zero, no leading zero
    // below 1 ("-.50", ".00", "12.00").
    [[nodiscard]] static std::string FormatEventValue(float value);

    [[nodiscard]] bool IsReady() override { return isReady; }
    [[nodiscard]] bool IsUnusable() override { return unusable; }
    void Init() override;
    void SendTransaction(const std::string& productId, const std::string& currencyCode,
                         int quantity, double unitPrice,
                         const std::optional<std::string>& transactionId,
                         const std::optional<std::string>& receipt,
                         const std::optional<std::string>& signature) override;
    void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override;
    void SetUserConsent(bool consent) override;

    // Forgets the kept client. For tests; part of the process-wide reset (ResetServiceState).
    static void Reset();

  private:
    bool isReady = false;
    bool unusable = false;
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
