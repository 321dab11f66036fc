/*
 * Keeps the process-wide ad network in one slot that the four accessors at the end share, and
 * turns ad units and errors into text.
 */
#include "platform/vendors/AdMediationNetwork.h"

#include "platform/vendors/AdMediationSimulator.h"
#include "platform/vendors/VendorSlot.h"

namespace Platform {

std::string_view AdUnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo:
            return "rewarded_video";
        case AdUnit::Interstitial:
            return "interstitial";
        case AdUnit::Banner:
            return "banner";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "unknown";
}

std::string ErrorInfo::ToString() const {
    // Code 509 with an empty description gives "Unknown error (code 509)".
    return (description.empty() ? std::string("Unknown error") : description) + " (code " +
           std::to_string(code) + ")";
}

namespace Vendors {
namespace {

VendorSlot<AdMediationNetwork>& Slot() {
    // A function-local static is constructed on the first call, so callers do not depend on the
    // order in which source files initialise their globals.
    static VendorSlot<AdMediationNetwork> slot([] {
        return std::unique_ptr<AdMediationNetwork>(AdMediationSimulator::FromSettingsAsset());
    });
    return slot;
}

}  // namespace

AdMediationNetwork& AdNetwork() {
    return Slot().Get();
}

AdMediationNetwork* CurrentAdNetwork() {
    return Slot().Peek();
}

void SetAdNetwork(std::unique_ptr<AdMediationNetwork> network) {
    Slot().Set(std::move(network));
}

void ResetAdNetwork() {
    Slot().Reset();
}

}  // namespace Vendors
}  // namespace Platform
