#pragma once
// The store purchase package: the game describes its products (consumable, non-consumable,
// subscription, each with its ids per store), initialises the store with a listener and buys
// through the controller that the listener receives. The store answers only through the
// listener, on the main thread, in a frame after the call.
//
// A purchase that the store reports stays pending until the game finishes it: ProcessPurchase
// answering Complete, or later ConfirmPendingPurchase (or the Google Play extension's
// FinishTransaction). Every purchase still pending is delivered to ProcessPurchase again after
// the next successful initialisation, also in a later run of the program.
//
// The store in use is process-wide: Store() gives it, creating the desktop simulator on first use
// (StorePurchasingSimulator.h); SetStore() puts another in its place and ResetStore() drops it.
// Main thread only; a reference from Store() is good until the next SetStore() or ResetStore().
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

enum class ProductType { Consumable, NonConsumable, Subscription };

// The stores whose ids a product can carry.
namespace StoreName {
inline constexpr const char* AppleAppStore = "AppleAppStore";
inline constexpr const char* GooglePlay = "GooglePlay";
}  // namespace StoreName

// A product's id in each store, by store name; a store without an entry uses the product's id.
using StoreSpecificIds = std::map<std::string, std::string>;

struct ProductDefinition {
    // The id the game knows the product by.
    std::string id;
    // The id the store in use knows it by.
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0.0;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    // The transaction of the last purchase this run, or of the purchase that owns it.
    std::string transactionID;
    // JSON text {"Store", "TransactionID", "Payload"}; empty without a purchase.
    std::string receipt;
    [[nodiscard]] bool hasReceipt() const { return !receipt.empty(); }
};

class ProductCollection {
  public:
    ProductCollection() = default;
    explicit ProductCollection(std::vector<Product> products) : products_(std::move(products)) {}
    [[nodiscard]] const std::vector<Product>& all() const { return products_; }
    // Null when no product has that id.
    [[nodiscard]] const Product* WithID(std::string_view id) const;
    [[nodiscard]] const Product* WithStoreSpecificID(std::string_view id) const;

  private:
    std::vector<Product> products_;
};

// The products the game offers. Adding an id again replaces the earlier entry.
class ConfigurationBuilder {
  public:
    struct Entry {
        std::string id;
        ProductType type;
        StoreSpecificIds storeIds;
    };
    ConfigurationBuilder& AddProduct(std::string id, ProductType type,
                                     StoreSpecificIds storeIds = {});
    [[nodiscard]] const std::vector<Entry>& products() const { return products_; }

  private:
    std::vector<Entry> products_;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
enum class PurchaseProcessingResult { Complete, Pending };

// The reasons' names ("PurchasingUnavailable", "DuplicateTransaction", ...).
[[nodiscard]] std::string_view ToString(InitializationFailureReason reason);
[[nodiscard]] std::string_view ToString(PurchaseFailureReason reason);
[[nodiscard]] std::string_view ToString(ProductType type);

struct PurchaseEventArgs {
    Product purchasedProduct;
};

class StoreController {
  public:
    virtual ~StoreController() = default;
    // A copy: the products as the store listed them at initialisation, with this run's receipts.
    [[nodiscard]] virtual ProductCollection products() const = 0;
    // By the game's product id; the outcome reaches the listener.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes the pending transaction of the product (its transactionID, else the product's
    // oldest pending one).
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class GooglePlayStoreExtensions {
  public:
    virtual ~GooglePlayStoreExtensions() = default;
    // Finishes (and so consumes) a pending transaction: by its id, or the product's oldest.
    virtual void FinishTransaction(const std::string& productId,
                                   const std::string& transactionId) = 0;
};

class StoreExtensionProvider {
  public:
    virtual ~StoreExtensionProvider() = default;
    [[nodiscard]] virtual GooglePlayStoreExtensions& GooglePlay() = 0;
};

// The game's side of the store. Callbacks come on the main thread.
class StoreListener {
  public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<StoreExtensionProvider> extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // Complete finishes the transaction; Pending keeps it until it is confirmed. A listener that
    // throws leaves it pending.
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

class StorePurchasing {
  public:
    StorePurchasing() = default;
    StorePurchasing(const StorePurchasing&) = delete;
    StorePurchasing& operator=(const StorePurchasing&) = delete;
    virtual ~StorePurchasing() = default;

    // Each call starts a new session with the store. The store keeps a weak reference to the
    // listener: a listener that is gone is not called.
    virtual void Initialize(const std::shared_ptr<StoreListener>& listener,
                            const ConfigurationBuilder& builder) = 0;
};

namespace Vendors {

[[nodiscard]] StorePurchasing& Store();
// Null puts the default simulator back (built at the next Store()).
void SetStore(std::unique_ptr<StorePurchasing> store);
void ResetStore();

}  // namespace Vendors

}  // namespace Platform
