/*
 * Turns the front's purchases and events into the vendor's business and design events. Nothing is
 * kept between calls, and a purchase passes through ToCents because the vendor call takes a whole
 * number of cents.
 */
#include "sdk/services/Analytics/Providers/GameAnalyticsProvider.h"

#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/vendors/Analytics/GameAnalyticsSdk.h"

namespace Vorlin::Services::ExternalServices::Analytics {

int GameAnalyticsProvider::ToCents(double unitPrice) {
    // Rounding comes before the cast because products are often just off: 19.99 * 100.0 is
    // 1998.9999999999998, which the cast alone would cut to 1998 instead of 1999.
    const double cents = std::round(unitPrice * 100.0);
    // This test has to come before the clamp: fmax ignores a NaN operand, so a NaN price would
    // otherwise come out as the lowest int.
    if (std::isnan(cents)) {
        return 0;
    }
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Casting a double outside int's range is undefined, so the value is clamped first; an
    // infinite price ends at the nearer limit.
    return static_cast<int>(std::fmin(std::fmax(cents, low), high));
}

void GameAnalyticsProvider::Init() {
    // Without a running engine there is no scene to hold the components, so only the SDK call
    // below is made.
    if (Engine::Runtime::Current() != nullptr) {
        auto* object = Engine::GameObject::Create(ObjectName);
        object->AddComponent<Platform::GameAnalyticsComponent>();
        object->AddComponent<Platform::GameAnalyticsSpecialEvents>();
        Engine::DontDestroyOnLoad(object);
    }
    Platform::Vendors::GameAnalytics().Initialize();
}

void GameAnalyticsProvider::SendEvent(const std::string& key, float value,
                                      AnalyticsParameters parameters) {
    (void)parameters;
    Platform::Vendors::GameAnalytics().NewDesignEvent(key, value);
}

void GameAnalyticsProvider::SendTransaction(const std::string& productId,
                                            const std::string& currencyCode, int quantity,
                                            double unitPrice,
                                            const std::optional<std::string>& transactionId,
                                            const std::optional<std::string>& receipt,
                                            const std::optional<std::string>& signature) {
    (void)quantity;
    (void)transactionId;
    Platform::Vendors::GameAnalytics().NewBusinessEventGooglePlay(
        currencyCode, ToCents(unitPrice), "IAP", productId, "", receipt, signature);
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
