#include "sdk/shop/OfferedProduct.h"

#include <utility>

namespace Vorlin::Services::Shop {

using Libs::JSON::JSONObjectRef;

OfferedProductPtr OfferedProduct::Create(const ShopProductRef& product,
                                         Libs::JSON::JSONRef<Shop::Transaction> transaction) {
    auto offered = std::make_shared<OfferedProduct>();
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
    // The transaction record is read once the money records are in place.
}

JSONObjectRef OfferedProduct::ToJSON() const {
    return ShopProductRef::ToJSON();
}

}  // namespace Vorlin::Services::Shop
