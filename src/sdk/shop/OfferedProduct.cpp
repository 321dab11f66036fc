/*
 * Builds offered products from a reference or from JSON and converts them back, leaving the
 * reference's own fields to the base class and handling just the transaction here.
 */
#include "sdk/shop/OfferedProduct.h"

#include <utility>

#include "sdk/shop/ShopRecordFields.h"
#include "sdk/shop/Transaction.h"

namespace Vorlin::Services::Shop {

using Libs::JSON::JSONObjectRef;

OfferedProductPtr OfferedProduct::Create(const ShopProductRef& product,
                                         Libs::JSON::JSONRef<Shop::Transaction> transaction) {
    auto offered = std::make_shared<OfferedProduct>();
    // The qualified calls bypass the overrides, so if product is itself an OfferedProduct, its
    // transaction is not carried over.
    offered->ShopProductRef::Init(product.ShopProductRef::ToJSON());
    offered->Transaction = std::move(transaction);
    return offered;
}

OfferedProductPtr OfferedProduct::Create(const JSONObjectRef& json) {
    auto offered = std::make_shared<OfferedProduct>();
    offered->Init(json);
    return offered;
}

void OfferedProduct::Init(const JSONObjectRef& json) {
    ShopProductRef::Init(json);
    if (const auto transaction = ShopFields::Object(json, "transaction")) {
        // The Shop:: prefix is needed because the member Transaction hides the type of that name.
        Transaction = std::make_shared<Shop::Transaction>(transaction);
    }
}

JSONObjectRef OfferedProduct::ToJSON() const {
    JSONObjectRef json = ShopProductRef::ToJSON();
    if (Transaction) {
        json->Add("transaction", Transaction->ToJSON());
    }
    return json;
}

}  // namespace Vorlin::Services::Shop
