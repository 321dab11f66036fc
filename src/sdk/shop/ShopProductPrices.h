#pragma once
// ShopProductPrice: one price of a product in one currency. ShopProductPrices: a product's
// prices, at most one per currency, read from and written to the product's "prices" object:
//
//   {"coins": 100, "premium_currency": 5, "soft_currency": 20,
//    "IAP": {"price": 199, "currency": "EUR"}}
//
// A key counts when present and not null (a present 0 makes a free price that is still listed);
// keys of other currencies are ignored.
#include <map>
#include <optional>
#include <string>

#include "sdk/shop/Currency.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop {

struct ShopProductPrice {
    // A missing currency name becomes the currency's enumeration name ("COINS").
    ShopProductPrice(int amount, CURRENCY currency,
                     const std::optional<std::string>& currencyName = std::nullopt);

    // Units of the currency (for IAP, the store price as the catalogue gives it).
    int Amount = 0;
    CURRENCY Currency = CURRENCY::NONE;
    // For IAP the catalogue's currency code, for the others the enumeration name.
    std::string CurrencyName;

    friend bool operator==(const ShopProductPrice&, const ShopProductPrice&) = default;
};

class ShopProductPrices;
using ShopProductPricesRef = Libs::JSON::JSONRef<ShopProductPrices>;

class ShopProductPrices : public Libs::JSON::JSONBasedClass {
  public:
    ShopProductPrices() = default;
    explicit ShopProductPrices(const Libs::JSON::JSONObjectRef& json) {
        ShopProductPrices::Init(json);
    }

    using JSONBasedClass::Init;
    // A null json changes nothing; otherwise the prices are emptied and read again.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "coins", "premium_currency", "soft_currency", "IAP" {"price", "currency" unless empty or
    // the default "IAP"}, one per price held.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // Takes the other record's prices; false when other is no ShopProductPrices or nothing
    // changed.
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) override;

    // The amount of the currency's price, 0 when there is none.
    [[nodiscard]] int GetPrice(CURRENCY currency) const;
    // Whether a price in that currency exists (a price of 0 counts).
    [[nodiscard]] bool HasPrice(CURRENCY currency) const;
    // The price of quantity units, checked in 64 bits. Throws std::out_of_range when there is
    // no price in the currency, std::invalid_argument for a quantity below 1, and
    // BalanceOverflowError when the total does not fit a 32-bit balance.
    [[nodiscard]] int GetTotalPrice(CURRENCY currency, int quantity) const;
    // The currency code of the IAP price; none without an IAP price.
    [[nodiscard]] std::optional<std::string> GetIAPCurrency() const;

    // A separate record with the same prices.
    [[nodiscard]] ShopProductPricesRef Clone() const;

    std::map<CURRENCY, ShopProductPrice> Prices;
};

}  // namespace Vorlin::Services::Shop
