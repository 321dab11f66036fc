#pragma once
// GameAnalyticsProvider: the analytics adapter over the game-analytics vendor's SDK, which reads
// its own game keys from its own settings. Init leaves a "GameAnalytics" scene object with the
// SDK's two components across scene loads and initialises the SDK; the adapter is always ready.
// Events go as design events (the parameters are not sent); purchases as store business events
// with the unit price in cents (the quantity is not sent).
#include "sdk/services/Analytics/IAnalyticsProvider.h"

namespace Vorlin::Services::ExternalServices::Analytics {

class GameAnalyticsProvider final : public IAnalyticsProvider {
  public:
    static constexpr const char* ObjectName = "GameAnalytics";

    // The price times 100, rounded half away from zero; kept within int (a price that is not a
    // number gives 0).
    [[nodiscard]] static int ToCents(double unitPrice);

    [[nodiscard]] bool IsReady() override { return true; }
    void Init() override;
    void SendTransaction(const std::string& productId, const std::string& currencyCode,
                         int quantity, double unitPrice,
                         const std::optional<std::string>& transactionId,
                         const std::optional<std::string>& receipt,
                         const std::optional<std::string>& signature) override;
    void SendEvent(const std::string& key, float value, AnalyticsParameters parameters) override;
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
