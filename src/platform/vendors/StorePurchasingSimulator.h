#pragma once
// The desktop store: it lists the products its settings name, answers initialisations and
// purchases after their delays (seconds of real time) as the settings say, and writes receipts
// the way the chosen store does. Nothing leaves the machine; every call is written to the engine
// log.
//
// The store's own records (pending transactions, owned non-consumables and subscriptions) are
// the device's, not the program's: they are kept in a file, by default
// "vendors/store-simulator.json" in the data folder, so that a purchase left pending is delivered
// again when the program starts next time, as a store on a phone does. Without a file (no runtime,
// or an empty path) they live as long as the simulator. A damaged file is kept aside as
// "<file>.damaged" and the store starts empty.
//
// Settings come from the settings asset "Vendors/StorePurchasingSimulator" when the default store
// is built and can be changed between calls: outcomes are decided when the initialisation or the
// purchase is asked for.
//
// A purchase is refused at once (next frame) while another purchase runs or the product has a
// pending transaction (ExistingPurchasePending), when the store does not offer it
// (ProductUnavailable) and when a non-consumable or subscription is owned already
// (DuplicateTransaction). Otherwise, after purchaseSeconds, the product's purchaseOutcome: Success
// records a pending transaction and hands it to ProcessPurchase, anything else is the failure
// reason of that name.
//
// Receipts: {"Store": store, "TransactionID": id, "Payload": text}. For "GooglePlay" the payload is
// the JSON text {"json": purchase data as JSON text, "signature": base64 text}; for
// "AppleAppStore" it is base64 text.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/vendors/StorePurchasing.h"

namespace Platform {

enum class StoreInitOutcome { Success, PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class StorePurchaseOutcome {
    Success,
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

// A product as the store offers it.
struct StoreProductListing {
    // The id the store knows it by.
    std::string storeSpecificId;
    // Empty: the product's id.
    std::string title;
    std::string description = "A simulated product";
    double price = 0.99;
    std::string priceString = "$0.99";
    std::string currencyCode = "USD";
    bool available = true;
    StorePurchaseOutcome purchaseOutcome = StorePurchaseOutcome::Success;
};

struct StorePurchasingSimulatorSettings {
    // "GooglePlay" or "AppleAppStore": which per-store ids apply and how receipts look.
    std::string store = StoreName::GooglePlay;
    StoreInitOutcome initialization = StoreInitOutcome::Success;
    double initializeSeconds = 0.5;
    double purchaseSeconds = 1.0;
    std::vector<StoreProductListing> products;
    // A configured product that is not listed above is offered with the values of `unlisted`;
    // off, the store does not know it.
    bool listUnknownProducts = true;
    StoreProductListing unlisted;
    // The package name written into Google Play receipts; empty: the application's identifier.
    std::string packageName;
};

class StorePurchasingSimulatorAsset final : public Engine::ScriptableObject,
                                            public StorePurchasingSimulatorSettings {
  public:
    static constexpr const char* ResourcePath = "Vendors/StorePurchasingSimulator";
};

// Registers the settings types with the engine (idempotent), as part of
// Engine::RegisterEngineTypes.
void RegisterStorePurchasingSimulatorTypes();

// A transaction in the store's records.
struct StoreTransaction {
    std::string transactionId;
    std::string productId;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    std::string receipt;
    friend bool operator==(const StoreTransaction&, const StoreTransaction&) = default;
};

class StorePurchasingSimulator final : public StorePurchasing {
  public:
    // Records in the given file (empty: in memory only).
    explicit StorePurchasingSimulator(StorePurchasingSimulatorSettings settings = {},
                                      std::filesystem::path recordsFile = {});
    // The running runtime's settings asset and its data folder's records file.
    [[nodiscard]] static std::unique_ptr<StorePurchasingSimulator> FromSettingsAsset();
    [[nodiscard]] static std::filesystem::path DefaultRecordsFile(
        const std::filesystem::path& dataFolder);
    ~StorePurchasingSimulator() override;

    void Initialize(const std::shared_ptr<StoreListener>& listener,
                    const ConfigurationBuilder& builder) override;

    [[nodiscard]] StorePurchasingSimulatorSettings& settings();
    [[nodiscard]] bool initialized() const;
    // Oldest first.
    [[nodiscard]] std::vector<StoreTransaction> PendingTransactions() const;
    [[nodiscard]] std::vector<StoreTransaction> OwnedProducts() const;

  private:
    struct Core;
    std::shared_ptr<Core> core_;
};

}  // namespace Platform

template <>
struct Engine::EnumNames<Platform::StoreInitOutcome> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Platform::StoreInitOutcome, const char*>> Names() {
        return {{Platform::StoreInitOutcome::Success, "Success"},
                {Platform::StoreInitOutcome::PurchasingUnavailable, "PurchasingUnavailable"},
                {Platform::StoreInitOutcome::NoProductsAvailable, "NoProductsAvailable"},
                {Platform::StoreInitOutcome::AppNotKnown, "AppNotKnown"}};
    }
};

template <>
struct Engine::EnumNames<Platform::StorePurchaseOutcome> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Platform::StorePurchaseOutcome, const char*>> Names() {
        using O = Platform::StorePurchaseOutcome;
        return {{O::Success, "Success"},
                {O::PurchasingUnavailable, "PurchasingUnavailable"},
                {O::ExistingPurchasePending, "ExistingPurchasePending"},
                {O::ProductUnavailable, "ProductUnavailable"},
                {O::SignatureInvalid, "SignatureInvalid"},
                {O::UserCancelled, "UserCancelled"},
                {O::PaymentDeclined, "PaymentDeclined"},
                {O::DuplicateTransaction, "DuplicateTransaction"},
                {O::Unknown, "Unknown"}};
    }
};
