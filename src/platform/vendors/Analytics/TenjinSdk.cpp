/*
 * Records the calls made on the default attribution client and owns the process-wide slot that
 * holds the SDK in use. The default is SDK and client in one object, so GetInstance() and the
 * calls on its result share one log in call order. Connect() changes no state: events sent before
 * it are recorded too.
 */
#include "platform/vendors/Analytics/TenjinSdk.h"

#include <utility>

#include "platform/vendors/VendorSlot.h"

namespace Platform {

TenjinClient& RecordingTenjin::GetInstance(const std::string& apiKey) {
    (void)apiKey;
    Record("GetInstance");
    // The same object comes back whatever the key, so calls made through two keys mix in one log.
    return *this;
}

void RecordingTenjin::OptInParams(const std::vector<std::string>& parameters) {
    // The whole list is one argument: device and timezone give OptInParams([device, timezone]),
    // with the items unquoted.
    Record("OptInParams", {DescribeVendorList(parameters)});
}

void RecordingTenjin::Connect() {
    Record("Connect");
}

void RecordingTenjin::SendEvent(const std::string& eventName, const std::string& eventValue) {
    Record("SendEvent", {DescribeVendorText(eventName), DescribeVendorText(eventValue)});
}

void RecordingTenjin::Transaction(const std::string& productId, const std::string& currencyCode,
                                  int quantity, double unitPrice,
                                  const std::optional<std::string>& transactionId,
                                  const std::optional<std::string>& receipt,
                                  const std::optional<std::string>& signature) {
    Record("Transaction", {DescribeVendorText(productId), DescribeVendorText(currencyCode),
                           DescribeVendorValue(quantity), DescribeVendorValue(unitPrice),
                           DescribeVendorText(transactionId), DescribeVendorText(receipt),
                           DescribeVendorText(signature)});
}

namespace Vendors {

namespace {
VendorSlot<TenjinSdk>& Slot() {
    static VendorSlot<TenjinSdk> slot([] { return std::make_unique<RecordingTenjin>(); });
    return slot;
}
}  // namespace

TenjinSdk& Tenjin() {
    return Slot().Get();
}
void SetTenjin(std::unique_ptr<TenjinSdk> sdk) {
    Slot().Set(std::move(sdk));
}
void ResetTenjin() {
    Slot().Reset();
}

}  // namespace Vendors

}  // namespace Platform
