#pragma once
// The shop's routes on the local test backend: a catalogue the backend sells and the holdings
// of its one player (quantity and active flag per product), kept behind a lock because handlers
// run on server threads.
//
//   ShopRoutes shop(R"({"hats": {"category_id": "hats", "multiOwnership": false,
//                               "products": [{"category_id": "hats", "product_id": "cap"}]}})");
//   shop.Install(backend());
//   ...
//   EXPECT_EQ(shop.Quantity("hats", "cap"), 1);
//
// Player routes (after the slug):
//   /shop/product/get/all/ownership     {"products": catalogue with the holdings}
//   /shop/category/get/all              {"categories": [category objects]}
//   /shop/product/get/category          the category object ("category_id")
//   /shop/product/get/category/level    the category with the products of "level" only
//   /shop/product/get/one               {"product": ...} ("category_id", "product_id")
//   /shop/product/buy                   adds "quantity" under the ownership rule; {"products"}
//   /shop/product/use                   takes one unit away; {"product"}
//   /shop/product/activate              sets the active flag of an owned product; {"product"}
//   /signed/shop/product/unlock         as buy, signed; {"product"}
//   /signed/shop/product/unlock/multiple  "products" (a JSON array of references), signed;
//                                       {"products"}
// Administrative routes ("/admin" in front of the four reads; "/admin/shop/product/get/all" and
// "/admin/shop/category/get/one" with {"category"}) answer the same catalogue without holdings.
// The ownership rule: a product may be held above 1 only in a category with "multiOwnership".
// Unknown products or categories are refused with X_NOT_FOUND (300), a bad signature with
// CRYPTO_FAILED (713), a use or activation of a product not owned with FORBIDDEN_ACTION (700).
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "sdk/environment/Backend/TestBackend.h"

namespace BackendTests {

class ShopRoutes {
  public:
    // catalogueJson: an object of category id -> category object with its "products" array.
    // Throws for a text that is not such an object.
    explicit ShopRoutes(const std::string& catalogueJson);
    ShopRoutes(const ShopRoutes&) = delete;
    ShopRoutes& operator=(const ShopRoutes&) = delete;

    // Registers every route on the backend. The routes refer to this object, which must outlive
    // the backend's use of them.
    void Install(TestBackend& backend);

    // The catalogue answer sends this category as an empty product list (the client then asks
    // for the category list).
    void SkipInCatalogue(const std::string& categoryId);
    // The catalogue answer sends this category without its products (an incomplete category).
    void PartialInCatalogue(const std::string& categoryId);
    // Changes a product's name on the backend (to see fresh definitions arrive).
    void Rename(const std::string& categoryId, const std::string& productId,
                const std::string& name);

    [[nodiscard]] int Quantity(const std::string& categoryId, const std::string& productId) const;
    [[nodiscard]] bool Activated(const std::string& categoryId, const std::string& productId) const;
    void SetQuantity(const std::string& categoryId, const std::string& productId, int quantity);

  private:
    struct Holding {
        int quantity = 0;
        bool activated = false;
    };
    using Key = std::pair<std::string, std::string>;
    using Json = nlohmann::ordered_json;

    // Lock held. The product's JSON, with the holding when withHoldings; null when unknown.
    [[nodiscard]] Json ProductJson(const std::string& categoryId, const std::string& productId,
                                   bool withHoldings) const;
    [[nodiscard]] Json CategoryJson(const std::string& categoryId, bool withHoldings,
                                    int level = -1) const;
    [[nodiscard]] Json CatalogueJson(bool withHoldings) const;
    // Lock held. Adds units under the ownership rule; false for an unknown product.
    bool Add(const std::string& categoryId, const std::string& productId, int quantity);
    [[nodiscard]] static bool SignatureHolds(const TestBackend::Received& received);

    mutable std::mutex mutex_;
    Json catalogue_;
    std::map<Key, Holding> holdings_;
    std::set<std::string> skipped_;
    std::set<std::string> partial_;
};

}  // namespace BackendTests
