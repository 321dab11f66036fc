#pragma once
// ShopSDK: the loader of the shop catalogue, shared by the player's shop service and the
// administration. Every operation takes isAdmin, which chooses one of two independent
// catalogues: the player's (with the player's quantities and active flags, cached under
// "SHOP_CATALOGUE") and the administrative one ("SHOP_ADMIN_CATALOGUE").
//
// The catalogue is loaded cache-first through the data loader (the shipped
// "shop_catalogue.json" is its default) and completed category by category on demand; whatever
// is fetched is merged into the one catalogue instance the cache holds, so every caller works on
// the same category and product objects and a change is persisted by the catalogue's Save.
//
//   ShopSDK::GetCategory("boosts", false).Then([](const ShopCategoryPtr& boosts) { ... });
//   ShopSDK::GetProduct<ShopProductPack>("product_packs", "starter_pack", false)
//       .Then([](const ShopProductPackPtr& pack) { ... });
//
// In the offline account mode the player routes are refused locally ("OFFLINE SELECTED"): the
// player catalogue comes from the cache or the shipped file, and reads that need the backend
// reject. Register() hooks Reset into the application's deselection and installs this front as
// the records' lookup of categories and products (ShopLookup). Main thread only.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/shop/InsertionMap.h"
#include "sdk/shop/ShopCatalogue.h"
#include "sdk/shop/ShopCategory.h"
#include "sdk/shop/ShopProduct.h"
#include "sdk/shop/ShopProductPack.h"
#include "sdk/shop/ShopRecordRefs.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop {

class ShopSDK {
  public:
    ShopSDK() = delete;

    static constexpr const char* CATALOGUE_KEY = ShopCatalogue::CACHE_KEY;
    static constexpr const char* ADMIN_CATALOGUE_KEY = ShopCatalogue::ADMIN_CACHE_KEY;
    static constexpr const char* CATALOGUE_FILE = ShopCatalogue::FILE_PATH;
    // The player's marker that the starting inventory was handed out (kept with the catalogue:
    // never expires, wiped on logout and by Reset).
    static constexpr const char* STARTING_INVENTORY_KEY = "SHOP_STARTING_INVENTORY";

    static constexpr const char* NO_CATALOGUE = "No shop catalogue could be loaded";
    static constexpr const char* NO_SHIPPED_CATALOGUE =
        "The shipped shop catalogue holds no catalogue";

    using Categories = std::vector<ShopCategoryPtr>;
    using Products = ProductMap;
    using ProductsByTag = InsertionMap<ProductMap>;

    // The start-up load: the catalogue, with the shipped file merged into it (new categories,
    // products and definitions; the player's quantities and active flags stay), saved.
    [[nodiscard]] static Platform::Promise<ShopCataloguePtr> Init(bool isAdmin);
    // The catalogue, cache first. Unless allowIncomplete, an incomplete catalogue is loaded once
    // more, and one that skipped empty categories is completed with the category list. Rejects
    // with NO_CATALOGUE when neither cache, backend nor shipped file gives one.
    [[nodiscard]] static Platform::Promise<ShopCataloguePtr> GetCatalogue(bool isAdmin,
                                                                          bool forceReset,
                                                                          bool allowIncomplete);
    // GetCatalogue(isAdmin, true, false): the administrative one is read from the backend again.
    [[nodiscard]] static Platform::Promise<ShopCataloguePtr> SyncCatalogue(bool isAdmin);
    // Every category, in the catalogue's order (fetched and merged first when the catalogue is
    // not complete); the catalogue's own category objects.
    [[nodiscard]] static Platform::Promise<Categories> GetCategories(bool isAdmin);

    // The category as held locally, or null. A category absent locally is made from fallbackJSON
    // when one is given; requestingProduct (a product being built from JSON) is filed in the
    // category when it holds no product of that id. Saves when either changed the catalogue.
    [[nodiscard]] static Platform::Promise<ShopCategoryPtr> GetLocalCategory(
        const std::string& categoryId, bool isAdmin,
        const Libs::JSON::JSONObjectRef& fallbackJSON = nullptr,
        const ShopProductPtr& requestingProduct = nullptr);
    // The complete category: the local one when complete, else fetched and merged into it.
    [[nodiscard]] static Platform::Promise<ShopCategoryPtr> GetCategory(
        const std::string& categoryId, bool isAdmin,
        const Libs::JSON::JSONObjectRef& fallbackJSON = nullptr,
        const ShopProductPtr& requestingProduct = nullptr);
    // The products of one level (the level fetched and merged when not complete locally).
    [[nodiscard]] static Platform::Promise<Products> GetCategoryLevel(
        const std::string& categoryId, ShopProduct::LEVELS level, bool isAdmin,
        const Libs::JSON::JSONObjectRef& fallbackJSON = nullptr,
        const ShopProductPtr& requestingProduct = nullptr);
    [[nodiscard]] static Platform::Promise<Products> GetCategoryTag(
        const std::string& categoryId, const std::string& tag, bool isAdmin,
        const Libs::JSON::JSONObjectRef& fallbackJSON = nullptr,
        const ShopProductPtr& requestingProduct = nullptr);
    [[nodiscard]] static Platform::Promise<ProductsByTag> GetCategoryByTag(
        const std::string& categoryId, bool isAdmin,
        const Libs::JSON::JSONObjectRef& fallbackJSON = nullptr,
        const ShopProductPtr& requestingProduct = nullptr);

    // The catalogue's product of that id as a T (ShopProduct or a kind of it). A product the
    // category does not hold is fetched, filed in the category, and the category is marked
    // incomplete so that it is fetched again next time; an entry of another kind rejects.
    template <class T = ShopProduct>
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONRef<T>> GetProduct(
        const std::string& categoryId, const std::string& productId, bool isAdmin);

    // Forgets both catalogues and the starting-inventory marker. The shipped file stays.
    static void Reset();
    // Makes ApplicationController::DeselectApplication run Reset, and installs this front as the
    // records' lookup of categories and products (ShopLookup).
    static void Register();

  private:
    // Installs the records' lookup when the process-wide reset dropped it.
    static void EnsureLookup();
    // The catalogue through the data loader, without the completion steps.
    [[nodiscard]] static Platform::Promise<ShopCataloguePtr> LoadCatalogue(bool isAdmin,
                                                                           bool forceReset);
    // The entry of the catalogue's category under productId as a T: null for a null entry,
    // rejected when absent or of another kind.
    template <class T>
    [[nodiscard]] static Libs::JSON::JSONRef<T> EntryAs(const ShopCategoryPtr& category,
                                                        const std::string& productId);
    [[nodiscard]] static Libs::JSON::JSONObjectRef ProductParameters(const std::string& categoryId,
                                                                     const std::string& productId);
    [[nodiscard]] static std::string ProductRoute(bool isAdmin);
};

template <class T>
Libs::JSON::JSONRef<T> ShopSDK::EntryAs(const ShopCategoryPtr& category,
                                        const std::string& productId) {
    if (!category) {
        throw std::runtime_error("The shop category was not found");
    }
    const ShopProductPtr* found = category->Products.Find(productId);
    if (found == nullptr) {
        throw std::runtime_error("The shop product " + productId + " was not found in " +
                                 category->CategoryId.value_or(""));
    }
    if (!*found) {
        return {};
    }
    auto typed = found->template As<T>();
    if (!typed) {
        throw std::runtime_error("The shop product " + productId + " is not of the kind asked for");
    }
    return typed;
}

template <class T>
Platform::Promise<Libs::JSON::JSONRef<T>> ShopSDK::GetProduct(const std::string& categoryId,
                                                              const std::string& productId,
                                                              bool isAdmin) {
    using Result = Platform::Promise<Libs::JSON::JSONRef<T>>;
    return GetCategory(categoryId, isAdmin).Then([=](const ShopCategoryPtr& category) -> Result {
        if (category->Products.Contains(productId)) {
            return Result::Resolved(EntryAs<T>(category, productId));
        }
        return DevTools::DataLoader::GetOne<T>(
                   ProductRoute(isAdmin), "product", ProductParameters(categoryId, productId),
                   std::nullopt, true, std::nullopt, isAdmin, false, false, true, nullptr, 3,
                   DevTools::Cache::TIME_UNIT::Hours)
            .Then([=](const Libs::JSON::JSONRef<T>& fetched) {
                if (!fetched) {
                    throw std::runtime_error("The shop product " + productId +
                                             " was not found in " + categoryId);
                }
                // The backend holds a product the local category lacked: the category is
                // fetched again next time. (A fetch that failed leaves it usable as it was.)
                category->SetToIncomplete();
                return GetCatalogue(isAdmin, false, false)
                    .Then([=](const ShopCataloguePtr& catalogue) {
                        catalogue->AddProduct(fetched, isAdmin)
                            .Catch([](const std::exception_ptr&) {});
                        return EntryAs<T>(catalogue->Catalogue.Get(categoryId), productId);
                    });
            });
    });
}

}  // namespace Vorlin::Services::Shop
