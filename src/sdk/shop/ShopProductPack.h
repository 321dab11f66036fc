#pragma once
// ShopProductPack: the product kind of the category "product_packs", whose content is a list of
// product references (what buying the pack gives).
#include <vector>

#include "sdk/shop/ShopProduct.h"
#include "sdk/shop/ShopProductRef.h"

namespace Vorlin::Services::Shop {

class ShopProductPack : public ShopProduct {
  public:
    ShopProductPack() = default;

    // A new pack of the category read from json (either may be null).
    [[nodiscard]] static ShopProductPackPtr Create(const Libs::JSON::JSONObjectRef& json,
                                                   const ShopCategoryPtr& category);

    using ShopProduct::Init;
    // The product's fields, then Content from "content" (empty when json is null or lacks it).
    void Init(const Libs::JSON::JSONObjectRef& json, const ShopCategoryPtr& category) override;
    // The product JSON plus "content", the references' JSON.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // The product fields of other, then its Content. Other must be a pack: a plain product throws
    // std::invalid_argument after its product fields were taken. False for a record that is not
    // a product.
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) override;
    using ShopProduct::Update;
    // A new pack read from ToJSON(), with the same Category and the same Content.
    [[nodiscard]] ShopProductPtr Clone() const override;

    std::vector<ShopProductRefPtr> Content;
};

}  // namespace Vorlin::Services::Shop
