#pragma once
// ShopController: the player's shop service. It keeps no state: every operation works on the one
// player catalogue that ShopSDK loads, whose products carry what the player owns (quantities)
// and has equipped (active flags); a change is saved with the catalogue.
//
// Writes are local first: the catalogue changes and is saved, the promise resolves with the
// local result, and the matching backend request is sent after the local change succeeded,
// without waiting for it (pooled where a lost request must be replayed). A backend answer that
// carries products is merged into the catalogue's own product objects. BuyUnique is the one
// operation that waits for the backend, and gives the payment back when the backend refuses.
//
//   ShopController::Buy(product, CURRENCY::COINS, 1)
//       .Then([](const ShopProductPtr& owned) { ... })     // the catalogue's product
//       .Catch([](std::exception_ptr) { ... });            // "You don't have enough COINS", ...
//   ShopController::UnlockShopProduct("boosts", "speed_boost", 2, CURRENCY::COINS);
//
// Buying checks before it pays: a quantity below 1, a currency the product has no price in and
// a unit the ownership rule refuses are refused with nothing paid; a failure after the payment
// gives virtual money back. Rewards (UnlockShopProduct, UnlockMultipleShopProducts) add what the
// ownership rule allows and pay the rest as money in the compensation currency (NONE: nothing).
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/shop/Currency.h"
#include "sdk/shop/OfferedProduct.h"
#include "sdk/shop/ShopCatalogue.h"
#include "sdk/shop/ShopCategory.h"
#include "sdk/shop/ShopProduct.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/shop/ShopSDK.h"

namespace Vorlin::Services::Shop {

class ShopController {
  public:
    ShopController() = delete;

    using Products = std::vector<ShopProductPtr>;
    using ProductMap = Shop::ProductMap;
    using References = std::vector<ShopProductRefPtr>;

    static constexpr const char* BUY_ROUTE = "/shop/product/buy";
    static constexpr const char* USE_ROUTE = "/shop/product/use";
    static constexpr const char* ACTIVATE_ROUTE = "/shop/product/activate";
    static constexpr const char* UNLOCK_ROUTE = "/signed/shop/product/unlock";
    static constexpr const char* UNLOCK_MULTIPLE_ROUTE = "/signed/shop/product/unlock/multiple";
    static constexpr const char* PACKS_CATEGORY = "product_packs";

    // Rejection texts.
    static constexpr const char* QUANTITY_BELOW_0 = "Quantity value can not be less than 0";
    static constexpr const char* QUANTITY_BELOW_1 = "Quantity value can not be less than 1";
    static constexpr const char* CONSUME_MORE_THAN_OWNED =
        "Trying to consume more products than owned";
    static constexpr const char* ACTIVATE_NOT_OWNED =
        "Trying to activate a product that is not owned";
    static constexpr const char* MULTI_ACTIVATIONS_REFUSED = "Multi activations are not allowed";
    static constexpr const char* MULTI_ACTIVATION_UNKNOWN =
        "Your multi activation type is not common : ";
    static constexpr const char* NONE_ACTIVATED = "No product is activated in this category : ";
    static constexpr const char* OWNED_ONCE = "This product can be owned only once: ";
    static constexpr const char* NO_PRICE = "This product has no price in ";
    static constexpr const char* NO_STORE = "The store purchase service is not available";
    static constexpr const char* NO_STARTING_PACK = "The shop module names no starting pack";

    // --- start-up and reads (all on the player catalogue) ---
    // ShopSDK::Init(false).
    [[nodiscard]] static Platform::Promise<ShopCataloguePtr> Init();
    [[nodiscard]] static Platform::Promise<ShopCataloguePtr> GetCatalogue(bool forceReset = false);
    [[nodiscard]] static Platform::Promise<ShopCataloguePtr> SyncCatalogue();
    [[nodiscard]] static Platform::Promise<ShopSDK::Categories> GetCategories();
    [[nodiscard]] static Platform::Promise<ShopCategoryPtr> GetCategory(
        const std::string& categoryId);
    [[nodiscard]] static Platform::Promise<ShopProductPtr> GetProduct(const std::string& categoryId,
                                                                      const std::string& productId);
    template <class T>
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONRef<T>> GetProduct(
        const std::string& categoryId, const std::string& productId) {
        return ShopSDK::GetProduct<T>(categoryId, productId, false);
    }
    // The category's owned products (quantity above 0) by product id.
    [[nodiscard]] static Platform::Promise<ProductMap> GetMineCategory(
        const std::string& categoryId);
    // The category's products of that level (SILVER 0 ... LEGENDARY 3), in the category's order.
    [[nodiscard]] static Platform::Promise<Products> GetProductsByLevelAndCategory(
        const std::string& categoryId, int levelShopProduct);
    // One of those, drawn with the engine's random source; rejects when there is none.
    [[nodiscard]] static Platform::Promise<ShopProductPtr> GetRandomShopProductByLevelAndCategory(
        const std::string& categoryId, int levelShopProduct);
    [[nodiscard]] static Platform::Promise<Products> GetCategoryAllActivated(
        const std::string& categoryId);
    // The category's first active product; with none, activates productId (the category's
    // default) when one is given, else rejects.
    [[nodiscard]] static Platform::Promise<ShopProductPtr> GetCategoryActivated(
        const std::string& categoryId, const std::optional<std::string>& productId);
    // Every category's active products by category id (empty lists included).
    [[nodiscard]] static Platform::Promise<std::map<std::string, Products>> GetAllActivated();
    // The first active product of every category that has one.
    [[nodiscard]] static Platform::Promise<std::map<std::string, ShopProductPtr>> GetActivated();

    // Activates the catalogue's product of that id under its category's MultiActivations rule
    // (1 several at once, 2 a second refused, 3 the new one replaces the active ones), saves,
    // then tells the backend. Resolves the catalogue's product.
    [[nodiscard]] static Platform::Promise<ShopProductPtr> ActivateProduct(
        const ShopProductPtr& shopProduct);
    // Hands out the starting pack named by the application's "shop" module ("starting_inventory",
    // a pack of "product_packs"): the quantities of its references are set. Once per player: a
    // marker kept with the catalogue makes later starts leave the holdings alone.
    [[nodiscard]] static Platform::Promise<ShopCataloguePtr> LoadStartingInventory();

    // --- buying, unlocking and quantities ---
    // Pays (IAP: the store purchase service; a wallet currency: price x quantity from the local
    // wallet), adds quantity to the catalogue's product and saves; then posts the buy (pooled,
    // not for IAP) and merges its answer. Resolves the catalogue's product.
    [[nodiscard]] static Platform::Promise<ShopProductPtr> Buy(const ShopProductPtr& shopProduct,
                                                               CURRENCY currency, int quantity);
    // Pays as Buy does, then waits for the backend's buy (unpooled) and resolves its products,
    // merged into the catalogue. Nothing is added locally before the answer; a refused buy gives
    // virtual money back.
    [[nodiscard]] static Platform::Promise<Products> BuyUnique(const ShopProductPtr& shopProduct,
                                                               CURRENCY currency, int quantity);
    // Consumes owned units of the catalogue's product, saves, then posts the use (pooled).
    [[nodiscard]] static Platform::Promise<ShopProductPtr> UseProduct(
        const ShopProductPtr& shopProduct, int quantity);
    // Merges products into the catalogue; resolves the catalogue's products in the same order.
    [[nodiscard]] static Platform::Promise<Products> UpdateProducts(const Products& newProducts);
    // Sets the quantity by the ownership rule (refused units paid in compensationCurrency);
    // no backend request.
    [[nodiscard]] static Platform::Promise<ShopProductPtr> SetShopProductQuantity(
        const std::string& categoryId, const std::string& productId, int quantity,
        CURRENCY compensationCurrency);
    [[nodiscard]] static Platform::Promise<ShopProductPtr> SetShopProductQuantity(
        const ShopProductPtr& shopProduct, int quantity, CURRENCY compensationCurrency);
    // Adds quantity (at least 1) by the ownership rule, saves, then posts the signed unlock
    // (pooled). The offered product carries the compensation when one was paid.
    [[nodiscard]] static Platform::Promise<OfferedProductPtr> UnlockShopProduct(
        const std::string& categoryId, const std::string& productId, int quantity,
        CURRENCY compensationCurrency);
    // UnlockShopProduct, resolving the catalogue's product.
    [[nodiscard]] static Platform::Promise<ShopProductPtr> AddShopProductQuantity(
        const std::string& categoryId, const std::string& productId, int quantity,
        CURRENCY compensationCurrency);
    // UnlockShopProduct, resolving the object passed in (which shows the new quantity only when
    // it is the catalogue's own product).
    [[nodiscard]] static Platform::Promise<ShopProductPtr> AddShopProductQuantity(
        const ShopProductPtr& shopProduct, int quantity, CURRENCY compensationCurrency);
    // Every reference in turn (UnlockMultipleShopProductSequential), then the signed unlock of
    // all of them (unpooled), whose answer is merged.
    [[nodiscard]] static Platform::Promise<Products> UnlockMultipleShopProducts(
        const References& listShopProductRefs, CURRENCY compensationCurrency);
    // Adds each reference's quantity by the ownership rule, in order, and saves once. Products
    // paid out in money are left out of the result. All or nothing: every reference is checked
    // (product found, quantity not below 0, compensation payable) before anything changes, so a
    // rejection leaves neither changed quantities nor paid compensations behind. shopProducts
    // (null for a new list) and index let a caller continue a list.
    [[nodiscard]] static Platform::Promise<Products> UnlockMultipleShopProductSequential(
        const ShopCataloguePtr& catalogue, const References& listShopProductRefs,
        CURRENCY compensationCurrency, const std::shared_ptr<Products>& shopProducts = nullptr,
        int index = 0);
};

}  // namespace Vorlin::Services::Shop
