/*
 * Turns a product's "prices" object into a map keyed by currency, and back. An amount that cannot
 * be used leaves its currency without an entry instead of with a 0. The lookups work on that map:
 * GetPrice answers 0 for both a free and an absent price, while HasPrice and GetTotalPrice tell
 * the two apart.
 */
#include "sdk/shop/ShopProductPrices.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Vorlin::Services::Shop {

namespace {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

constexpr const char* IAP_KEY = "IAP";
constexpr std::array<CURRENCY, 3> WALLET_KEYS_ORDER{CURRENCY::COINS, CURRENCY::PREMIUM,
                                                    CURRENCY::SOFT};

// The node as a 32-bit integer; none when null-like, not a number or out of range.
std::optional<int> Integer(const JSONNodeRef& node) {
    if (node.IsNullLike()) {
        return std::nullopt;
    }
    const double value = node.ToDouble();
    // The range test must come before the cast, because converting a double outside the int range
    // is undefined behaviour. So 3000000000 gives none, while 19.9 passes and is cut to 19.
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

ShopProductPrice::ShopProductPrice(int amount, CURRENCY currency,
                                   const std::optional<std::string>& currencyName)
    : Amount(amount),
      Currency(currency),
      CurrencyName(currencyName.value_or(Shop::CurrencyName(currency))) {}

void ShopProductPrices::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    Prices.clear();
    for (const CURRENCY currency : WALLET_KEYS_ORDER) {
        if (const auto amount = Integer(json->Get(CURRENCY_METHODS::GetString(currency)))) {
            // ShopProductPrice has no default constructor, so Prices[currency] would not compile;
            // insert_or_assign avoids needing one.
            Prices.insert_or_assign(currency, ShopProductPrice(*amount, currency));
        }
    }
    const JSONNodeRef iap = json->Get(IAP_KEY);
    // A store entry that is not an object, or has no usable "price", adds no IAP price, even when
    // a currency code is present.
    if (const JSONObjectRef store = iap.As<JSONObject>()) {
        if (const auto amount = Integer(store->Get("price"))) {
            const JSONNodeRef code = store->Get("currency");
            std::optional<std::string> name;
            if (!code.IsNullLike()) {
                name = code.ToText();
            }
            Prices.insert_or_assign(CURRENCY::IAP, ShopProductPrice(*amount, CURRENCY::IAP, name));
        }
    }
}

JSONObjectRef ShopProductPrices::ToJSON() const {
    auto json = JSONObject::Create();
    for (const CURRENCY currency : WALLET_KEYS_ORDER) {
        if (const auto found = Prices.find(currency); found != Prices.end()) {
            json->Add(CURRENCY_METHODS::GetString(currency), found->second.Amount);
        }
    }
    if (const auto found = Prices.find(CURRENCY::IAP); found != Prices.end()) {
        auto store = JSONObject::Create();
        store->Add("price", found->second.Amount);
        // A name the reading would make up anyway is not written.
        const std::string& name = found->second.CurrencyName;
        // An empty name is left out as well, so it comes back as the default name when the JSON is
        // read again.
        if (!name.empty() && name != CurrencyName(CURRENCY::IAP)) {
            store->Add("currency", name);
        }
        json->Add(IAP_KEY, store);
    }
    return json;
}

bool ShopProductPrices::Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) {
    const auto prices = other.As<ShopProductPrices>();
    // The comparison covers amount, currency and currency name, so a new currency code at the same
    // amount counts as a change.
    if (!prices || prices.get() == this || prices->Prices == Prices) {
        return false;
    }
    Prices = prices->Prices;
    return true;
}

int ShopProductPrices::GetPrice(CURRENCY currency) const {
    const auto found = Prices.find(currency);
    return found == Prices.end() ? 0 : found->second.Amount;
}

bool ShopProductPrices::HasPrice(CURRENCY currency) const {
    return Prices.contains(currency);
}

int ShopProductPrices::GetTotalPrice(CURRENCY currency, int quantity) const {
    const auto found = Prices.find(currency);
    if (found == Prices.end()) {
        throw std::out_of_range("There is no price in " + CurrencyName(currency));
    }
    // The price is looked up first: a quantity of 0 in a currency without a price reports the
    // missing price, not the quantity.
    if (quantity < 1) {
        throw std::invalid_argument("A quantity must be at least 1, not " +
                                    std::to_string(quantity));
    }
    // An amount of 250 and a quantity of 4 give 1000; 1500000000 times 2 is 3000000000, above the
    // int limit of 2147483647, and throws.
    return Money::CheckedProduct(found->second.Amount, quantity);
}

std::optional<std::string> ShopProductPrices::GetIAPCurrency() const {
    const auto found = Prices.find(CURRENCY::IAP);
    if (found == Prices.end()) {
        return std::nullopt;
    }
    return found->second.CurrencyName;
}

ShopProductPricesRef ShopProductPrices::Clone() const {
    auto copy = std::make_shared<ShopProductPrices>();
    copy->Prices = Prices;
    return copy;
}

}  // namespace Vorlin::Services::Shop
