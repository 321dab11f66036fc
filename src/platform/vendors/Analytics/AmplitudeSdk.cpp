/*
 * Turns each call on the default analytics client into one line of its call log, and owns the
 * process-wide slot through which callers reach the SDK in use. In the recording default one
 * object is both the SDK and the client it hands out, so Instance() and the client calls after it
 * land in one log, in call order. No call depends on an earlier one here: events are recorded
 * whether or not Init came first.
 */
#include "platform/vendors/Analytics/AmplitudeSdk.h"

#include <utility>

#include "platform/vendors/VendorSlot.h"

namespace Platform {

AmplitudeClient& RecordingAmplitude::Instance() {
    Record("Instance");
    return *this;
}

void RecordingAmplitude::SetLogging(bool enabled) {
    Record("SetLogging", {DescribeVendorValue(enabled)});
}

void RecordingAmplitude::Init(const std::string& apiKey) {
    (void)apiKey;
    Record("Init");
}

void RecordingAmplitude::LogEvent(const std::string& eventType,
                                  const VendorParameters& eventProperties) {
    Record("LogEvent", {DescribeVendorText(eventType), DescribeVendorParameters(eventProperties)});
}

void RecordingAmplitude::LogRevenue(const std::string& productId, int quantity, double price,
                                    const std::optional<std::string>& receipt,
                                    const std::optional<std::string>& receiptSignature,
                                    const std::string& revenueType,
                                    const VendorParameters& eventProperties) {
    // An absent receipt or signature is written as null without quotes and an empty one as a pair
    // of quotes, so the log tells them apart.
    Record("LogRevenue", {DescribeVendorText(productId), DescribeVendorValue(quantity),
                          DescribeVendorValue(price), DescribeVendorText(receipt),
                          DescribeVendorText(receiptSignature), DescribeVendorText(revenueType),
                          DescribeVendorParameters(eventProperties)});
}

// The four overloads record under one name, and the spelling of the value shows which ran: 3 for
// int, 3f for float, true for bool, "3" in quotes for text.
void RecordingAmplitude::SetUserProperty(const std::string& property, int value) {
    Record("SetUserProperty", {DescribeVendorText(property), DescribeVendorValue(value)});
}

void RecordingAmplitude::SetUserProperty(const std::string& property, float value) {
    Record("SetUserProperty", {DescribeVendorText(property), DescribeVendorValue(value)});
}

void RecordingAmplitude::SetUserProperty(const std::string& property,
                                         const std::optional<std::string>& value) {
    Record("SetUserProperty", {DescribeVendorText(property), DescribeVendorText(value)});
}

void RecordingAmplitude::SetUserProperty(const std::string& property, bool value) {
    Record("SetUserProperty", {DescribeVendorText(property), DescribeVendorValue(value)});
}

namespace Vendors {

namespace {
VendorSlot<AmplitudeSdk>& Slot() {
    // Built on the first call, so code that runs during static initialisation can use it too.
    static VendorSlot<AmplitudeSdk> slot([] { return std::make_unique<RecordingAmplitude>(); });
    return slot;
}
}  // namespace

AmplitudeSdk& Amplitude() {
    return Slot().Get();
}
void SetAmplitude(std::unique_ptr<AmplitudeSdk> sdk) {
    Slot().Set(std::move(sdk));
}
void ResetAmplitude() {
    Slot().Reset();
}

}  // namespace Vendors

}  // namespace Platform
