/*
 * Writes the calls made on the default game-analytics SDK into its call log, and owns the
 * process-wide slot that holds the SDK in use. Initialize is only recorded, so the other calls
 * work the same before and after it.
 */
#include "platform/vendors/Analytics/GameAnalyticsSdk.h"

#include <utility>

#include "platform/vendors/VendorSlot.h"

namespace Platform {

void RecordingGameAnalytics::Initialize() {
    Record("Initialize");
}

void RecordingGameAnalytics::NewDesignEvent(const std::string& eventName, float eventValue) {
    Record("NewDesignEvent", {DescribeVendorText(eventName), DescribeVendorValue(eventValue)});
}

void RecordingGameAnalytics::NewBusinessEventGooglePlay(
    const std::string& currency, int amount, const std::string& itemType, const std::string& itemId,
    const std::string& cartType, const std::optional<std::string>& receipt,
    const std::optional<std::string>& signature) {
    // The arguments keep the order of the parameters, since the line carries no names for them. A
    // missing receipt or signature shows as null, which keeps its place.
    Record("NewBusinessEventGooglePlay",
           {DescribeVendorText(currency), DescribeVendorValue(amount), DescribeVendorText(itemType),
            DescribeVendorText(itemId), DescribeVendorText(cartType), DescribeVendorText(receipt),
            DescribeVendorText(signature)});
}

namespace Vendors {

namespace {
VendorSlot<GameAnalyticsSdk>& Slot() {
    static VendorSlot<GameAnalyticsSdk> slot(
        [] { return std::make_unique<RecordingGameAnalytics>(); });
    return slot;
}
}  // namespace

GameAnalyticsSdk& GameAnalytics() {
    return Slot().Get();
}
void SetGameAnalytics(std::unique_ptr<GameAnalyticsSdk> sdk) {
    Slot().Set(std::move(sdk));
}
void ResetGameAnalytics() {
    Slot().Reset();
}

}  // namespace Vendors

}  // namespace Platform
