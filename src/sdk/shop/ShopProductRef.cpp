/*
 * Keeps a product's two ids and a quantity, and resolves them to the product through ShopLookup
 * each time one is asked for. The name, icon address and icon getters go through GetShopProduct,
 * so they share its pack check, and then through Found, which turns a null product into an error.
 */
#include "sdk/shop/ShopProductRef.h"

#include <stdexcept>
#include <utility>

#include "sdk/shop/ShopLookup.h"
#include "sdk/shop/ShopProduct.h"
#include "sdk/shop/ShopProductPack.h"
#include "sdk/shop/ShopRecordFields.h"

namespace Vorlin::Services::Shop {

using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

ShopProductRefPtr ShopProductRef::Create(const JSONObjectRef& json) {
    auto reference = std::make_shared<ShopProductRef>();
    reference->Init(json);
    return reference;
}

ShopProductRefPtr ShopProductRef::Create(std::string categoryId, std::string productId,
                                         int quantity) {
    auto reference = std::make_shared<ShopProductRef>();
    reference->CategoryId = std::move(categoryId);
    reference->ProductId = std::move(productId);
    reference->Quantity = quantity;
    return reference;
}

void ShopProductRef::Init(const JSONObjectRef& json) {
    // Null leaves the fields untouched; on the fresh object made by Create that means no ids and a
    // quantity of 0.
    if (!json) {
        return;
    }
    CategoryId = ShopFields::Text(json, "category_id");
    ProductId = ShopFields::Text(json, "product_id");
    Quantity = ShopFields::Integer(json, "quantity");
}

JSONObjectRef ShopProductRef::ToJSON() const {
    auto json = JSONObject::Create();
    ShopFields::Add(json, "category_id", CategoryId);
    ShopFields::Add(json, "product_id", ProductId);
    // The quantity is written even when it is 0, unlike the ids, which are left out when absent.
    json->Add("quantity", Quantity);
    return json;
}

Platform::Promise<ShopProductPtr> ShopProductRef::GetShopProduct(bool isAdmin) const {
    const std::string categoryId = CategoryId.value_or("");
    auto product = ShopLookup::GetProduct(categoryId, ProductId.value_or(""), isAdmin);
    if (categoryId != PACKS_CATEGORY) {
        return product;
    }
    return product.Then([](const ShopProductPtr& found) {
        // A null product passes through unchanged, so callers of GetShopProduct must test for it.
        // Throwing inside Then rejects the returned promise.
        if (found && !found.Is<ShopProductPack>()) {
            throw std::invalid_argument("The product " + found->CategoryProductId() +
                                        " is not a product pack");
        }
        return found;
    });
}

namespace {

// The product, or a clear error for a reference whose product the front answered as none.
const ShopProduct& Found(const ShopProductPtr& product, const std::string& name) {
    if (!product) {
        throw std::runtime_error("No product " + name + " in the catalogue");
    }
    return *product;
}

}  // namespace

std::string ShopProductRef::Describe() const {
    return CategoryId.value_or("") + "/" + ProductId.value_or("");
}

Platform::Promise<std::string> ShopProductRef::GetName(bool isAdmin) const {
    // The description is built now and captured by value. The callback does not hold this
    // reference, so it still works if the reference is gone when the product arrives.
    return GetShopProduct(isAdmin).Then([name = Describe()](const ShopProductPtr& product) {
        return Found(product, name).Name.value_or("");
    });
}

Platform::Promise<std::string> ShopProductRef::GetIconUrl(bool isAdmin) const {
    return GetShopProduct(isAdmin).Then([name = Describe()](const ShopProductPtr& product) {
        return Found(product, name).IconURL.value_or("");
    });
}

Platform::Promise<std::shared_ptr<Engine::Sprite>> ShopProductRef::GetIcon(bool isAdmin) const {
    return GetShopProduct(isAdmin).Then([name = Describe()](const ShopProductPtr& product) {
        return Found(product, name).GetIcon();
    });
}

}  // namespace Vorlin::Services::Shop
