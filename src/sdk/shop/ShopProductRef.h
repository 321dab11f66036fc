#pragma once
// ShopProductRef: names a catalogue product (category and product id) and a number of units
// without holding the product. Rewards, prizes, pack contents and unlock requests are lists of
// references; the reference finds its product through the shop front when asked.
//
//   auto ref = ShopProductRef::Create(JSON::Parse(R"({"category_id":"hats","product_id":"p1",
//                                                     "quantity":2})").AsObject());
//   ref->GetShopProduct(false).Then([](const ShopProductPtr& product) { ... });
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/graphics/Sprite.h"
#include "platform/promise/Promise.h"
#include "sdk/shop/ShopRecordRefs.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop {

class ShopProductRef : public Libs::JSON::JSONBasedClass {
  public:
    static constexpr const char* PACKS_CATEGORY = "product_packs";

    ShopProductRef() = default;
    // A new reference read from json (null: an empty reference).
    [[nodiscard]] static ShopProductRefPtr Create(const Libs::JSON::JSONObjectRef& json);
    // A new reference to that product and number of units.
    [[nodiscard]] static ShopProductRefPtr Create(std::string categoryId, std::string productId,
                                                  int quantity);

    using JSONBasedClass::Init;
    // "category_id" and "product_id" (absent when missing) and "quantity" (0 when missing).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "category_id", "product_id", "quantity"; an absent or empty id is left out.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // The referenced product, found through the shop front (ShopLookup); a reference into
    // "product_packs" rejects unless the product is a pack. The front's failures reject.
    [[nodiscard]] Platform::Promise<ShopProductPtr> GetShopProduct(bool isAdmin) const;
    // The referenced product's Name (empty when it has none).
    [[nodiscard]] Platform::Promise<std::string> GetName(bool isAdmin) const;
    // The referenced product's IconURL (empty when it has none).
    [[nodiscard]] Platform::Promise<std::string> GetIconUrl(bool isAdmin) const;
    // The referenced product's icon (ShopProduct::GetIcon).
    [[nodiscard]] Platform::Promise<std::shared_ptr<Engine::Sprite>> GetIcon(bool isAdmin) const;

    // "category/product", for messages.
    [[nodiscard]] std::string Describe() const;

    std::optional<std::string> CategoryId;
    std::optional<std::string> ProductId;
    // Units the reference stands for; for a set, the wanted total.
    int Quantity = 0;
};

}  // namespace Vorlin::Services::Shop
