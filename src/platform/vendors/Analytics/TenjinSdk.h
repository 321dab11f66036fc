#pragma once
// The attribution vendor's client SDK (Tenjin): a client got with the account's API key, told
// which device data it may collect, asked to connect (an attribution session), and given events
// and purchase transactions. The default is RecordingTenjin, which only writes down what it is
// asked (it reaches no network and keeps no key).
//
//   auto& client = Platform::Vendors::Tenjin().GetInstance(apiKey);
//   client.OptInParams({"device", "timezone"});
//   client.Connect();
//
// Main thread only; references are good until the next SetTenjin() or ResetTenjin().
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vendors/Analytics/VendorCalls.h"

namespace Platform {

class TenjinClient {
  public:
    TenjinClient() = default;
    TenjinClient(const TenjinClient&) = delete;
    TenjinClient& operator=(const TenjinClient&) = delete;
    virtual ~TenjinClient() = default;

    // The device data the client may collect; an empty list collects none.
    virtual void OptInParams(const std::vector<std::string>& parameters) = 0;
    virtual void Connect() = 0;
    // An event with its value as text.
    virtual void SendEvent(const std::string& eventName, const std::string& eventValue) = 0;
    virtual void Transaction(const std::string& productId, const std::string& currencyCode,
                             int quantity, double unitPrice,
                             const std::optional<std::string>& transactionId,
                             const std::optional<std::string>& receipt,
                             const std::optional<std::string>& signature) = 0;
};

class TenjinSdk {
  public:
    TenjinSdk() = default;
    TenjinSdk(const TenjinSdk&) = delete;
    TenjinSdk& operator=(const TenjinSdk&) = delete;
    virtual ~TenjinSdk() = default;

    // The vendor's client for this key (the SDK keeps it).
    [[nodiscard]] virtual TenjinClient& GetInstance(const std::string& apiKey) = 0;
};

// One client for every key. Lines: GetInstance() (the key is not written down), OptInParams([..]),
// Connect(), SendEvent("name", "value"), Transaction("id", "USD", 1, 0.99, null, "r", "s").
class RecordingTenjin final : public TenjinSdk, public TenjinClient, public VendorCallLog {
  public:
    [[nodiscard]] TenjinClient& GetInstance(const std::string& apiKey) override;
    void OptInParams(const std::vector<std::string>& parameters) override;
    void Connect() override;
    void SendEvent(const std::string& eventName, const std::string& eventValue) override;
    void Transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                     double unitPrice, const std::optional<std::string>& transactionId,
                     const std::optional<std::string>& receipt,
                     const std::optional<std::string>& signature) override;
};

namespace Vendors {

[[nodiscard]] TenjinSdk& Tenjin();
// Null puts the recording default back (built at the next Tenjin()).
void SetTenjin(std::unique_ptr<TenjinSdk> sdk);
void ResetTenjin();

}  // namespace Vendors

}  // namespace Platform
