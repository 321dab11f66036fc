#pragma once
// ShopCategory: one category of the shop catalogue: its identity and flags (sold in the shop,
// several units per product, how activations combine), the custom fields its products carry, and
// its products by id in the order they were read. The category builds its products: packs for
// "product_packs", the kind a higher layer registered for its category (chests), plain products
// otherwise.
//
// Product collections it hands out are new containers holding the category's own product objects.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/shop/InsertionMap.h"
#include "sdk/shop/ShopProduct.h"
#include "sdk/shop/ShopRecordRefs.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop {

using ProductMap = InsertionMap<ShopProductPtr>;

class ShopCategory : public Libs::JSON::JSONBasedClass {
  public:
    using LEVELS = ShopProduct::LEVELS;

    static constexpr const char* PACKS_CATEGORY = "product_packs";
    static constexpr const char* CHESTS_CATEGORY = "chests";

    // A custom field that every product of the category carries, written "type" as one letter.
    class Field : public Libs::JSON::JSONBasedClass {
      public:
        enum class TYPE : std::int32_t {
            STRING = 0,
            NUMBER = 1,
            BOOLEAN = 2,
            LIST = 3,
            MAP = 4,
            FILE = 5
        };

        Field() = default;
        Field(TYPE type, std::string name) : Type(type), Name(std::move(name)) {}

        // "S", "N", "B", "L", "M", "F".
        [[nodiscard]] static std::string_view Letter(TYPE type);
        // The type of a letter; STRING for a missing or unknown one.
        [[nodiscard]] static TYPE FromLetter(std::string_view letter);

        using JSONBasedClass::Init;
        void Init(const Libs::JSON::JSONObjectRef& json) override;
        // {"name": Name, "type": letter}.
        [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

        TYPE Type = TYPE::STRING;
        std::optional<std::string> Name;
    };
    using FieldPtr = Libs::JSON::JSONRef<Field>;

    // Builds an empty product of a kind a higher layer defines (the chests' products).
    using ProductFactory = std::function<ShopProductPtr()>;

    ShopCategory() = default;
    // A new category read from json (null: an empty one).
    [[nodiscard]] static ShopCategoryPtr Create(const Libs::JSON::JSONObjectRef& json);

    // An empty product of the kind a category of that id holds.
    [[nodiscard]] static ShopProductPtr NewProduct(std::string_view categoryId);
    // Makes categories of that id build their products with factory (null: plain products again).
    // The seam through which the chests' layer, above the shop, gives "chests" its product kind.
    static void SetProductKind(const std::string& categoryId, ProductFactory factory);

    // --- record operations ---
    using JSONBasedClass::Init;
    // Reads the category JSON and builds its products; an object without "category_id" but with
    // "products" reads as InitWithProducts. A repeated product id keeps the first product and
    // logs a warning.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // A category given as its products only: the first product's "category" object (a copy) with
    // the whole array as its "products". An empty array changes nothing.
    void InitWithProducts(const Libs::JSON::JSONArrayRef& productsArray);
    // The category JSON, keys in their fixed order, products as their own JSON.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // CategoryId.
    [[nodiscard]] std::string GetPageIndex(std::string_view pageIndexKey) const override;
    // A category with the same CategoryId.
    [[nodiscard]] bool IsSame(const Libs::JSON::JSONRef<JSONBasedClass>& other) const override;
    // = Update(other, false).
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) override;
    // Merges a fresh category: its present texts, its flags and fields, then each of its products
    // (AddProduct). IsComplete and CompleteLevels stay. False unless other is a category.
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other, bool keepUserData);

    // Merges the product into the one held under its id, else stores it; tells whether anything
    // changed.
    bool AddProduct(const ShopProductPtr& shopProduct, bool keepUserData);

    void SetToIncomplete() { IsComplete = false; }
    void AddCompletedLevel(LEVELS level);
    [[nodiscard]] bool IsLevelComplete(LEVELS level) const;

    // --- product views ---
    [[nodiscard]] std::vector<ShopProductPtr> GetActiveProducts() const;
    [[nodiscard]] ProductMap GetOwnedProducts() const;
    [[nodiscard]] ProductMap ExtractLevel(LEVELS level) const;
    [[nodiscard]] ProductMap ExtractTag(const std::string& tag) const;
    // Tag -> its products, one entry per tag met; a product is listed under each of its tags.
    [[nodiscard]] InsertionMap<ProductMap> GroupByTag() const;
    // Every product, sorted by ShopProduct::CompareTo.
    [[nodiscard]] std::vector<ShopProductPtr> GetOrderedProducts() const;

    // --- fields ---
    std::optional<std::string> CategoryId;
    std::optional<std::string> IconURL;
    std::optional<std::string> NameLocale;
    std::optional<std::string> Name;
    ProductMap Products;
    bool IsComplete = false;
    // Levels whose products are all held locally (not written).
    std::vector<LEVELS> CompleteLevels;
    std::vector<FieldPtr> Fields;
    bool HasAssets = false;
    // Sold in the shop screens.
    bool Buyable = false;
    bool Consommable = false;
    bool Activable = false;
    // 1: several products active at once; 2: a second activation is refused; 3: a new
    // activation replaces the active one.
    int MultiActivations = 0;
    // A product may be held in a quantity above 1.
    bool MultiOwnership = false;
    bool Stacked = false;
    bool IsCustomizable = false;
    bool InChest = false;

  private:
    // This category as a handle (null for one not made through a shared pointer).
    [[nodiscard]] ShopCategoryPtr SelfCategory() const;
};

}  // namespace Vorlin::Services::Shop
