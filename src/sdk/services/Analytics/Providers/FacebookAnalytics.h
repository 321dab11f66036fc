#pragma once
// FacebookAnalytics: the analytics adapter over the social-network SDK's app events. Init starts
// the social-network wrapper (Tools::Facebook::FbWraper), which initialises the SDK; the adapter
// is ready once the SDK says it is initialised. Events go as app events (the value to sum and the
// parameters unchanged); a purchase goes with the unit price (not times the quantity) as the
// amount. User properties and consent are not taken.
#include "sdk/services/Analytics/IAnalyticsProvider.h"

namespace Vorlin::Services::ExternalServices::Analytics {

class FacebookAnalytics final : public IAnalyticsProvider {
  public:
    [[nodiscard]] bool IsReady() override;
    void Init() override;
    void SendTransaction(const std::string& productId, const std::string& currencyCode,
                         int quantity, double unitPrice,
                         const std::optional<std::string>& transactionId,
                         const std::optional<std::string>& receipt,
                         const std::optional<std::string>& signature) override;
    // An event the SDK fails on is logged ("Can't send event to FB") and dropped.
    void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override;
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
