#pragma once
// ShopLookup: how the shop's records reach the shop front for what they do not hold themselves. A
// product asks for its category, a product reference for its product, the catalogue for the
// category of a product it merges. The front (ShopSDK) installs its loaders here when it
// registers, so that the records stay free of the front's loading and caching; tests install a
// small stand-in. Without an installed front both lookups reject with NOT_REGISTERED.
//
//   ShopLookup::Install({.GetCategory = ..., .GetProduct = ...});
//   ShopLookup::GetCategory("hats", false, nullptr, ShopProductPtr()).Then(...);
#include <functional>
#include <string>

#include "platform/promise/Promise.h"
#include "sdk/shop/ShopRecordRefs.h"

namespace Vorlin::Services::Shop {

class ShopLookup {
  public:
    ShopLookup() = delete;

    static constexpr const char* NOT_REGISTERED = "The shop front is not registered";

    // The complete category of that id from the catalogue chosen by isAdmin. fallbackJSON (may be
    // null) is the category object found in a product's own JSON, used to create a category the
    // catalogue lacks; requestingProduct (may be null) is the product being read, registered in
    // its category when the category does not hold it yet.
    using CategoryLookup = std::function<Platform::Promise<ShopCategoryPtr>(
        const std::string& categoryId, bool isAdmin, const Libs::JSON::JSONObjectRef& fallbackJSON,
        const ShopProductPtr& requestingProduct)>;
    // The catalogue's product of that category and id; the product's kind is the one its category
    // builds (a pack for "product_packs").
    using ProductLookup = std::function<Platform::Promise<ShopProductPtr>(
        const std::string& categoryId, const std::string& productId, bool isAdmin)>;

    struct Front {
        CategoryLookup GetCategory;
        ProductLookup GetProduct;
    };

    // Replaces the installed front (a missing function is as none installed).
    static void Install(Front front);
    [[nodiscard]] static bool IsInstalled();

    [[nodiscard]] static Platform::Promise<ShopCategoryPtr> GetCategory(
        const std::string& categoryId, bool isAdmin, const Libs::JSON::JSONObjectRef& fallbackJSON,
        const ShopProductPtr& requestingProduct);
    [[nodiscard]] static Platform::Promise<ShopProductPtr> GetProduct(const std::string& categoryId,
                                                                      const std::string& productId,
                                                                      bool isAdmin);

    // Forgets the installed front.
    static void Reset();
};

}  // namespace Vorlin::Services::Shop
