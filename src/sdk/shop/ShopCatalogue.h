#pragma once
// ShopCatalogue: the player's (or, for administration, the administrator's) whole shop in memory:
// categories by id in the order read, each with its products and the player's quantities and
// active flags on them. The player's inventory is this catalogue. It merges fresh records into
// itself, saves itself to the cache, and applies product references to its products under the
// quantity rules of ShopProduct.
//
// Loading it and choosing between the two catalogues is the shop front's (ShopSDK).
#include <string>

#include "platform/promise/Promise.h"
#include "sdk/environment/GamingCloud/Wallet.h"
#include "sdk/shop/InsertionMap.h"
#include "sdk/shop/ShopRecordRefs.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop {

class ShopCatalogue : public Libs::JSON::JSONBasedClass {
  public:
    static constexpr const char* CACHE_KEY = "SHOP_CATALOGUE";
    static constexpr const char* ADMIN_CACHE_KEY = "SHOP_ADMIN_CATALOGUE";
    static constexpr const char* FILE_PATH = "shop_catalogue.json";
    static constexpr const char* MISFORMATTED = "Catalogue data is misformatted";

    ShopCatalogue() = default;
    // A new catalogue read from json (null: an empty one).
    [[nodiscard]] static ShopCataloguePtr Create(const Libs::JSON::JSONObjectRef& json);

    // --- record operations ---
    using JSONBasedClass::Init;
    // Reads categories keyed by id: a category object, or an array of products each carrying
    // its "category". An empty array is skipped (SkippedEmptyCategories); another value leaves an
    // empty category and logs MISFORMATTED. Complete when every category is.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // One member per category with an id, its category JSON.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // Always true: there is one catalogue.
    [[nodiscard]] bool IsSame(const Libs::JSON::JSONRef<JSONBasedClass>& other) const override;
    // = Update(other, false).
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) override;
    // Merges each category of other into the one held under its id, else takes it; with
    // keepUserData the player's quantities and activations stay. False unless other is a
    // catalogue.
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other, bool keepUserData);

    void SetToComplete(bool isComplete, bool skippedEmptyCategories);

    // Caches the catalogue under ADMIN_CACHE_KEY or CACHE_KEY with no expiry (and hands it to the
    // streaming-assets writer, which stores nothing while the application runs).
    void Save(bool isAdmin);

    // Merges the category into the one held under its id (stopping when nothing changed), else
    // adds it and marks the catalogue incomplete; then saves.
    void AddCategory(const ShopCategoryPtr& shopCategory, bool isAdmin);
    // Merges the product into its category (found through the shop front), saving when that
    // changed something; resolves the catalogue's product under that id.
    [[nodiscard]] Platform::Promise<ShopProductPtr> AddProduct(const ShopProductPtr& shopProduct,
                                                               bool isAdmin);

    // --- quantity operations on the player catalogue; each saves on success ---
    // The product's SetQuantity(productRef.Quantity).
    [[nodiscard]] Platform::Promise<ShopProductPtr> SetProductQuantity(
        const ShopProductRef& productRef, CURRENCY compensationCurrency);
    [[nodiscard]] Platform::Promise<OfferedProductPtr> TrySetProductQuantity(
        const ShopProductRef& productRef, CURRENCY compensationCurrency);
    [[nodiscard]] Platform::Promise<OfferedProductPtr> TrySetProductQuantity(
        const ShopProductPtr& product, int quantity, CURRENCY compensationCurrency);
    // The product's TryAddQuantity(productRef.Quantity); saves only with doSave. With
    // returnNullForNoUpdate, resolves null when money was paid instead of the units.
    [[nodiscard]] Platform::Promise<ShopProductPtr> AddProductQuantity(
        const ShopProductRef& productRef, bool doSave, CURRENCY compensationCurrency,
        bool returnNullForNoUpdate);
    [[nodiscard]] Platform::Promise<OfferedProductPtr> TryAddProductQuantity(
        const ShopProductRef& productRef, CURRENCY compensationCurrency);
    [[nodiscard]] Platform::Promise<OfferedProductPtr> TryAddProductQuantity(
        const ShopProductPtr& product, int quantity, CURRENCY compensationCurrency);

    // The category under that id, or null.
    [[nodiscard]] ShopCategoryPtr GetCategory(std::string_view categoryId) const;

    InsertionMap<ShopCategoryPtr> Catalogue;
    bool IsComplete = false;
    bool SkippedEmptyCategories = false;
};

}  // namespace Vorlin::Services::Shop
