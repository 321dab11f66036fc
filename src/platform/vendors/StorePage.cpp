/*
 * Remembers and logs each store id it is asked to open, behind one process-wide slot whose factory
 * builds the logger. Repeats are kept, so asking twice for the same app gives two entries.
 */
#include "platform/vendors/StorePage.h"

#include "platform/engine/Log.h"
#include "platform/vendors/VendorSlot.h"

namespace Platform {

void StorePageLogger::OpenStorePage(const std::string& appId) {
    opened_.push_back(appId);
    Engine::Debug::Log("Open store page: " + appId);
}

namespace Vendors {
namespace {

VendorSlot<StorePageOpener>& Slot() {
    static VendorSlot<StorePageOpener> slot(
        [] { return std::unique_ptr<StorePageOpener>(std::make_unique<StorePageLogger>()); });
    return slot;
}

}  // namespace

StorePageOpener& StorePage() {
    return Slot().Get();
}

void SetStorePage(std::unique_ptr<StorePageOpener> opener) {
    Slot().Set(std::move(opener));
}

void ResetStorePage() {
    Slot().Reset();
}

}  // namespace Vendors

}  // namespace Platform
