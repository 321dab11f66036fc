/*
 * Holds the data side of the store: finding products, collecting the ones to offer, naming the
 * enum values, and the process-wide slot for the store in use. Lookups scan their vector in order,
 * so the first match counts. The simulator writes the product type names into its records and
 * matches them again on reading, so changing those texts makes existing records unreadable.
 */
#include "platform/vendors/StorePurchasing.h"

#include <algorithm>

#include "platform/vendors/StorePurchasingSimulator.h"
#include "platform/vendors/VendorSlot.h"

namespace Platform {

const Product* ProductCollection::WithID(std::string_view id) const {
    const auto found = std::find_if(products_.begin(), products_.end(),
                                    [id](const Product& p) { return p.definition.id == id; });
    // The pointer goes into this collection's own vector, so it lasts no longer than the
    // collection. StoreController::products() returns a copy: keep that copy in a variable while
    // using a pointer found in it.
    return found != products_.end() ? &*found : nullptr;
}

const Product* ProductCollection::WithStoreSpecificID(std::string_view id) const {
    const auto found = std::find_if(products_.begin(), products_.end(), [id](const Product& p) {
        return p.definition.storeSpecificId == id;
    });
    return found != products_.end() ? &*found : nullptr;
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type,
                                                       StoreSpecificIds storeIds) {
    Entry entry{std::move(id), type, std::move(storeIds)};
    // A repeated id overwrites its entry in place and so keeps its position: adding a, b and then
    // a again leaves a, b, with the new data in a.
    const auto existing = std::find_if(products_.begin(), products_.end(),
                                       [&entry](const Entry& e) { return e.id == entry.id; });
    if (existing != products_.end()) {
        *existing = std::move(entry);
    } else {
        products_.push_back(std::move(entry));
    }
    return *this;
}

std::string_view ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the enum, such as a cast integer; the switch has no default,
    // so compilers can warn when a new enumerator has no case.
    return "PurchasingUnavailable";
}

std::string_view ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

std::string_view ToString(ProductType type) {
    switch (type) {
        case ProductType::Consumable:
            return "Consumable";
        case ProductType::NonConsumable:
            return "NonConsumable";
        case ProductType::Subscription:
            return "Subscription";
    }
    return "Consumable";
}

namespace Vendors {
namespace {

VendorSlot<StorePurchasing>& Slot() {
    // The settings asset and the records file are read when this factory runs, not when the
    // program starts.
    static VendorSlot<StorePurchasing> slot([] {
        return std::unique_ptr<StorePurchasing>(StorePurchasingSimulator::FromSettingsAsset());
    });
    return slot;
}

}  // namespace

StorePurchasing& Store() {
    return Slot().Get();
}

void SetStore(std::unique_ptr<StorePurchasing> store) {
    Slot().Set(std::move(store));
}

void ResetStore() {
    Slot().Reset();
}

}  // namespace Vendors
}  // namespace Platform
