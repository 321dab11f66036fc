/*
 * Hands purchases and events to the social SDK's app events and leaves start-up to the shared
 * wrapper. No readiness is stored here: IsReady asks the SDK each time, so a finished Init does
 * not by itself make the adapter ready.
 */
#include "sdk/services/Analytics/Providers/FacebookAnalytics.h"

#include "platform/engine/Log.h"
#include "platform/vendors/Analytics/FacebookAppEvents.h"
#include "platform/vendors/SocialNetwork.h"
#include "sdk/services/Analytics/Providers/VendorParameters.h"
#include "sdk/toolkit/Social/FbWraper.h"

namespace Vorlin::Services::ExternalServices::Analytics {

namespace {

// An absent text becomes an empty VendorValue, not an empty string, so its key stays in the
// purchase's parameters and absent can be told from "".
Platform::VendorValue Text(const std::optional<std::string>& text) {
    return text ? Platform::VendorValue(*text) : Platform::VendorValue();
}

}  // namespace

bool FacebookAnalytics::IsReady() {
    return Platform::Vendors::Social().IsInitialized();
}

void FacebookAnalytics::Init() {
    Tools::Facebook::FbWraper::Init();
}

void FacebookAnalytics::SendTransaction(const std::string& productId,
                                        const std::string& currencyCode, int quantity,
                                        double unitPrice,
                                        const std::optional<std::string>& transactionId,
                                        const std::optional<std::string>& receipt,
                                        const std::optional<std::string>& signature) {
    const Platform::VendorParameters parameters{
        {"productId", productId},   {"quantity", quantity},
        {"unitPrice", unitPrice},   {"transactionId", Text(transactionId)},
        {"receipt", Text(receipt)}, {"signature", Text(signature)}};
    // The amount is narrowed to float for this call; the quantity and the unrounded double price
    // travel only in the parameters.
    Platform::Vendors::FacebookEvents().LogPurchase(static_cast<float>(unitPrice), currencyCode,
                                                    parameters);
}

void FacebookAnalytics::SendEvent(const std::string& key, float value,
                                  AnalyticsParameters parameters) {
    // The conversion of the parameters is inside the try as well, so a failure there also costs
    // only this event and never reaches the caller.
    try {
        Platform::Vendors::FacebookEvents().LogAppEvent(key, value, ToVendorParameters(parameters));
    } catch (...) {
        Engine::Debug::LogWarning("Can't send event to FB");
    }
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
