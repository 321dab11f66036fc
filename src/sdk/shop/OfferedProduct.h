#pragma once
// OfferedProduct: what giving a product reference's units to the player came to: the reference
// itself, plus the money transaction paid instead when the units could not be added (the
// single-ownership rule of ShopProduct).
#include "sdk/shop/ShopProductRef.h"

namespace Vorlin::Services::Shop {

class OfferedProduct : public ShopProductRef {
  public:
    OfferedProduct() = default;
    // A copy of the reference's three fields (later changes to product do not reach it) with the
    // transaction, which may be null.
    [[nodiscard]] static OfferedProductPtr Create(
        const ShopProductRef& product, Libs::JSON::JSONRef<Shop::Transaction> transaction);
    // A new offered product read from json.
    [[nodiscard]] static OfferedProductPtr Create(const Libs::JSON::JSONObjectRef& json);

    using JSONBasedClass::Init;
    // The reference's fields, then Transaction from a "transaction" object (else none).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // The reference's JSON plus "transaction" (the transaction's JSON) when there is one.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    [[nodiscard]] bool HasMoneyCompensation() const { return static_cast<bool>(Transaction); }

    // The money paid instead of the product; null when the product was added or nothing was paid.
    Libs::JSON::JSONRef<Shop::Transaction> Transaction;
};

}  // namespace Vorlin::Services::Shop
