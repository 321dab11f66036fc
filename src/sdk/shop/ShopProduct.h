#pragma once
// ShopProduct: one product of the shop catalogue together with the player's holding of it
// (quantity, active flag). It reads and writes the product JSON, names itself by composite ids,
// sorts within its category, and carries the quantity rules: whether units can be added or set
// (single ownership unless its category allows several), and the money paid instead when they
// cannot (10, 50, 300 or 1000 per unit for SILVER, GOLD, EPIC, LEGENDARY).
//
// Products are made with Create (or std::make_shared and Init); they keep their category by a
// weak link, the category owning its products. None of these operations saves or talks to the
// backend; saving is the catalogue's and the shop service's.
//
//   auto product = ShopProduct::Create(json, category);
//   product->TryAddQuantity(1, CURRENCY::COINS).Then([](const OfferedProductPtr& offered) {
//       if (offered->HasMoneyCompensation()) { ... }   // already owned: paid in coins instead
//   });
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/graphics/Sprite.h"
#include "platform/promise/Promise.h"
#include "sdk/environment/GamingCloud/Wallet.h"
#include "sdk/shop/InsertionMap.h"
#include "sdk/shop/ShopProductPrices.h"
#include "sdk/shop/ShopRecordRefs.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop {

class ShopProduct : public Libs::JSON::JSONBasedClass {
  public:
    enum class LEVELS : std::int32_t { SILVER = 0, GOLD = 1, EPIC = 2, LEGENDARY = 3 };
    using AssetMap = std::map<std::string, Libs::JSON::JSONRef<ShopProductAsset>>;

    static constexpr const char* NEGATIVE_QUANTITY = "Quantity value can not be less than 0";
    static constexpr const char* NO_ICON_URL = "No icon url was found.";

    // Released, no prices, no tags, empty custom data, no asset map, quantity 0.
    ShopProduct();
    ~ShopProduct() override;

    // A new product of the category read from json (either may be null).
    [[nodiscard]] static ShopProductPtr Create(const Libs::JSON::JSONObjectRef& json,
                                               const ShopCategoryPtr& category);

    // The enumeration name ("GOLD"), or the number's digits for any other value.
    [[nodiscard]] static std::string LevelName(LEVELS level);
    // Money per unit paid instead of a refused unit: 10, 50, 300, 1000; 0 for other levels.
    [[nodiscard]] static int CompensationValue(LEVELS level);

    // --- record operations ---
    using JSONBasedClass::Init;
    // = Init(json, no category).
    void Init(const Libs::JSON::JSONObjectRef& json) final;
    // Reads the product JSON; a kind with keys of its own overrides it and calls it first. With a
    // category, Category is set first; a null json stops there. The category's custom fields are
    // read once the category is known (at once when it is given or held, else when the shop
    // front delivers it).
    virtual void Init(const Libs::JSON::JSONObjectRef& json, const ShopCategoryPtr& category);
    // The product JSON, keys in their fixed order, then the category fields at top level.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // CategoryLevelProductId.
    [[nodiscard]] std::string GetPageIndex(std::string_view pageIndexKey) const override;
    // A product of any kind with the same ProductId and CategoryId.
    [[nodiscard]] bool IsSame(const Libs::JSON::JSONRef<JSONBasedClass>& other) const override;
    // = Update(other, false).
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) override;
    // Takes over other's product fields (the same objects, not copies); with keepUserData the
    // player's Quantity and Activated stay. False (nothing changes) unless other is a product.
    virtual bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other, bool keepUserData);
    // A new product of the same kind read from ToJSON(), with the same Category.
    [[nodiscard]] virtual ShopProductPtr Clone() const;
    // The parts of CategoryLevelOrderProductId: category, level name, order text, product.
    using SortKey = std::array<std::string, 4>;
    [[nodiscard]] SortKey GetSortKey() const;
    // Ordinal comparison of the parts of CategoryLevelOrderProductId in turn (-1, 0, 1): by level
    // name (EPIC, GOLD, LEGENDARY, SILVER), then order text (0 before 0.0001, 0.0002 before
    // 0.001), then product id. Part by part, so that the "_" joining them never sorts a longer
    // order text before its prefix.
    [[nodiscard]] int CompareTo(const ShopProduct& shopProduct) const;

    // --- derived names ---
    [[nodiscard]] bool IsOwned() const { return Quantity > 0; }
    // category + "_" + product.
    [[nodiscard]] std::string CategoryProductId() const;
    // category + "_" + level name + "_" + product ("hats_GOLD_p1").
    [[nodiscard]] std::string CategoryLevelProductId() const;
    // category + "_" + level name + "_" + order text + "_" + product, where the order text is
    // Order x 0.0001 in single precision with at most 7 significant digits and "." as decimal
    // separator (0, 0.0005, 0.1234, 1.5).
    [[nodiscard]] std::string CategoryLevelOrderProductId() const;
    [[nodiscard]] static std::string OrderText(int order);

    // --- category ---
    // The category when it is still alive, else null.
    [[nodiscard]] ShopCategoryPtr Category() const;
    void SetCategory(const ShopCategoryPtr& category);
    // Category when set; else the shop front's category of CategoryId (isAdmin false), created
    // from fallbackJSON when the catalogue lacks it, and kept as Category.
    [[nodiscard]] Platform::Promise<ShopCategoryPtr> GetCategory(
        const Libs::JSON::JSONObjectRef& fallbackJSON = nullptr);

    // --- media, prices ---
    // The sprite of IconURL through the media loader; rejected (NETWORK_ERROR, NO_ICON_URL) when
    // the product never had one.
    [[nodiscard]] Platform::Promise<std::shared_ptr<Engine::Sprite>> GetIcon() const;
    // False when the key is taken. A product without an asset map gets one.
    bool AddAsset(const std::string& key, const Libs::JSON::JSONRef<ShopProductAsset>& asset);
    // True when the key was there.
    bool RemoveAsset(const std::string& key);
    // The asset, or null.
    [[nodiscard]] Libs::JSON::JSONRef<ShopProductAsset> GetAsset(const std::string& key) const;
    // The prices by currency.
    [[nodiscard]] const std::map<CURRENCY, ShopProductPrice>& GetPrices() const;
    // The price amount in that currency; 0 when the product has none.
    [[nodiscard]] int GetPrice(CURRENCY currency) const;

    // A new reference to this product for its current Quantity.
    [[nodiscard]] ShopProductRefPtr GetProductRef() const;

    // --- quantity rules (quantities are signed deltas for Add, wanted totals for Set) ---
    // Whether the delta may be applied: rejected NEGATIVE_QUANTITY for a total below 0; true for
    // a total below 2; else the category's MultiOwnership.
    [[nodiscard]] virtual Platform::Promise<bool> CheckAuthorizedToAddQuantity(int quantity);
    // Adds the delta when allowed; when refused, pays the compensation in compensationCurrency
    // instead (NONE: nothing). Resolves the offered delta with the transaction paid, if any.
    [[nodiscard]] Platform::Promise<OfferedProductPtr> TryAddQuantity(
        int quantity, CURRENCY compensationCurrency);
    // TryAddQuantity, then the Quantity after it.
    [[nodiscard]] Platform::Promise<int> AddQuantity(int quantity, CURRENCY compensationCurrency);
    // Sets the total when allowed (a refused set with NONE stores 1); when refused with a
    // currency, pays for the units the set would have added and keeps Quantity.
    [[nodiscard]] Platform::Promise<OfferedProductPtr> TrySetQuantity(
        int quantity, CURRENCY compensationCurrency);
    // TrySetQuantity, then the Quantity after it.
    [[nodiscard]] Platform::Promise<int> SetQuantity(int quantity, CURRENCY compensationCurrency);
    // Earns quantity x the level's value in currency through the money service and resolves the
    // transaction made (that currency and amount, dated now). Nothing to pay for (no units, or a
    // level without value) earns nothing and resolves a transaction of 0. Rejected when the
    // amount does not fit a balance or the money service refuses (IAP has no wallet).
    [[nodiscard]] Platform::Promise<Libs::JSON::JSONRef<Transaction>> OfferCompensation(
        int quantity, CURRENCY currency);

    // --- fields ---
    std::optional<std::string> CategoryId;
    std::optional<std::string> ProductId;
    LEVELS Level = LEVELS::SILVER;
    std::optional<std::string> IconURL;
    std::optional<std::string> NameLocale;
    std::optional<std::string> Name;
    Libs::JSON::JSONRef<ShopProductPrices> Prices;
    // Carried promotion value.
    int Promotion = 0;
    // Absent unless the JSON had "assets" (or an asset was added).
    std::optional<AssetMap> Assets;
    std::vector<std::string> AchievementIds;
    // The values of the category's custom fields, by field name.
    Libs::JSON::JSONObjectRef CategoryFields;
    Libs::JSON::JSONObjectRef CustomData;
    bool NotBuyable = false;
    bool NotInChest = false;
    bool Released = true;
    // Position within its level in the category.
    int Order = 0;
    std::vector<std::string> Tags;
    int Quantity = 0;
    bool Activated = false;

  protected:
    // This product as a handle (null for one not made through a shared pointer).
    [[nodiscard]] ShopProductPtr SelfProduct() const;
    // Reads the category's custom fields from json into CategoryFields.
    void ReadCategoryFields(const ShopCategory& category, const Libs::JSON::JSONObjectRef& json);

  private:
    // "assets" (when present) and "prices" of the product JSON, and back.
    void ReadAssetsAndPrices(const Libs::JSON::JSONObjectRef& json);
    void WriteAssetsAndPrices(const Libs::JSON::JSONObjectRef& json) const;

    std::weak_ptr<ShopCategory> m_Category;
};

}  // namespace Vorlin::Services::Shop
