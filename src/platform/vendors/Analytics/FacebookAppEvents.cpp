/*
 * Records app events and purchases as lines of a call log, and owns the process-wide slot that
 * holds the service in use. A test can make event calls fail, while purchases are always recorded.
 */
#include "platform/vendors/Analytics/FacebookAppEvents.h"

#include <stdexcept>
#include <utility>

#include "platform/vendors/VendorSlot.h"

namespace Platform {

void RecordingFacebookAppEvents::LogAppEvent(const std::string& logEvent, float valueToSum,
                                             const VendorParameters& parameters) {
    // Checked before Record, so a failed call leaves no line. The text is not cleared by the
    // throw: each later event fails too until the field is reset.
    if (appEventFailure) {
        throw std::runtime_error(*appEventFailure);
    }
    Record("LogAppEvent", {DescribeVendorText(logEvent), DescribeVendorValue(valueToSum),
                           DescribeVendorParameters(parameters)});
}

void RecordingFacebookAppEvents::LogPurchase(float logPurchase, const std::string& currency,
                                             const VendorParameters& parameters) {
    Record("LogPurchase", {DescribeVendorValue(logPurchase), DescribeVendorText(currency),
                           DescribeVendorParameters(parameters)});
}

namespace Vendors {

namespace {
VendorSlot<FacebookAppEvents>& Slot() {
    static VendorSlot<FacebookAppEvents> slot(
        [] { return std::make_unique<RecordingFacebookAppEvents>(); });
    return slot;
}
}  // namespace

FacebookAppEvents& FacebookEvents() {
    return Slot().Get();
}
void SetFacebookEvents(std::unique_ptr<FacebookAppEvents> events) {
    Slot().Set(std::move(events));
}
void ResetFacebookEvents() {
    Slot().Reset();
}

}  // namespace Vendors

}  // namespace Platform
