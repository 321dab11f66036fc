/*
 * Answers requests for an advertising identifier: the desktop service replies at once with a
 * default answer, the scripted one counts requests and can hold them until Answer, and a single
 * slot hands out the service in use.
 */
#include "platform/vendors/AdvertisingId.h"

#include "platform/vendors/VendorSlot.h"

namespace Platform {

void DesktopAdvertisingId::RequestAdvertisingIdentifier(Callback callback) {
    if (callback) {
        callback(AdvertisingIdAnswer{});
    }
}

void ScriptedAdvertisingId::RequestAdvertisingIdentifier(Callback callback) {
    ++requests_;
    if (!callback) {
        return;
    }
    if (hold_) {
        held_.push_back(std::move(callback));
        return;
    }
    callback(answer_);
}

void ScriptedAdvertisingId::Answer() {
    // The list is emptied before the calls, so a callback that asks again joins a new list and not
    // the one being walked.
    auto held = std::exchange(held_, {});
    for (const auto& callback : held) {
        callback(answer_);
    }
}

namespace Vendors {
namespace {

VendorSlot<AdvertisingIdService>& Slot() {
    static VendorSlot<AdvertisingIdService> slot([] {
        return std::unique_ptr<AdvertisingIdService>(std::make_unique<DesktopAdvertisingId>());
    });
    return slot;
}

}  // namespace

AdvertisingIdService& AdvertisingId() {
    return Slot().Get();
}

void SetAdvertisingId(std::unique_ptr<AdvertisingIdService> service) {
    Slot().Set(std::move(service));
}

void ResetAdvertisingId() {
    Slot().Reset();
}

}  // namespace Vendors
}  // namespace Platform
