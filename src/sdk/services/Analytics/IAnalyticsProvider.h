#pragma once
// IAnalyticsProvider: the base of every analytics adapter (one per outside analytics service).
// The analytics front creates each adapter once, tells it the player's analytics consent, calls
// Init, and from then on hands it requests on the main thread, only while IsReady is true.
//
// An adapter that overrides some of the SetUserProperty forms and not all should bring the
// others in with `using IAnalyticsProvider::SetUserProperty;`.
#include <optional>
#include <string>

#include "sdk/services/Analytics/AnalyticsParameters.h"

namespace Vorlin::Services::ExternalServices::Analytics {

class IAnalyticsProvider {
  public:
    IAnalyticsProvider() = default;
    IAnalyticsProvider(const IAnalyticsProvider&) = delete;
    IAnalyticsProvider& operator=(const IAnalyticsProvider&) = delete;
    virtual ~IAnalyticsProvider() = default;

    // Whether the provider takes requests now. Asked again on every poll while requests wait,
    // so it may start work or retry as a side effect.
    [[nodiscard]] virtual bool IsReady() = 0;
    // Whether the provider knows it will never be ready (a missing key, say): the front then
    // drops what waits for it, and what comes later, with one warning.
    [[nodiscard]] virtual bool IsUnusable() { return false; }
    // Sets the provider up; called once, after SetUserConsent.
    virtual void Init() = 0;
    // A purchase; the unit price is in the store's ISO currency. The transaction id, the receipt
    // and the signature may be absent or empty.
    virtual void SendTransaction(const std::string& productId, const std::string& currencyCode,
                                 int quantity, double unitPrice,
                                 const std::optional<std::string>& transactionId,
                                 const std::optional<std::string>& receipt,
                                 const std::optional<std::string>& signature) = 0;
    // An event; the parameters are this provider's own copy.
    virtual void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) = 0;

    virtual void SetUserConsent(bool consent) { (void)consent; }
    virtual void SetUserProperty(const std::string& name, int value) {
        (void)name;
        (void)value;
    }
    virtual void SetUserProperty(const std::string& name, float value) {
        (void)name;
        (void)value;
    }
    // A text property may be absent (null).
    virtual void SetUserProperty(const std::string& name, const std::optional<std::string>& value) {
        (void)name;
        (void)value;
    }
    virtual void SetUserProperty(const std::string& name, bool value) {
        (void)name;
        (void)value;
    }
    virtual void SaveUserProperties() {}
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
