// A product's prices: which keys make a price, what is written back, and the checked total of
// a quantity.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "sdk/shop/ShopProductPrices.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace {

using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Libs::JSON::JSONObjectRef;
using Vorlin::Services::Shop::BalanceOverflowError;
using Vorlin::Services::Shop::CURRENCY;
using Vorlin::Services::Shop::ShopProductPrice;
using Vorlin::Services::Shop::ShopProductPrices;

JSONObjectRef Object(const std::string& text) {
    return JSON::Parse(text).As<JSONObject>();
}

TEST(ShopProductPricesTest, ReadsAndWritesThePricesOfEachCurrency) {
    struct Case {
        const char* json;
        const char* written;
    };
    const Case cases[] = {
        // Written in the fixed key order, whatever the order read.
        {R"({"IAP": {"currency": "EUR", "price": 199}, "soft_currency": 20, "coins": 100,
             "premium_currency": 5})",
         R"({"coins":100,"premium_currency":5,"soft_currency":20,"IAP":{"price":199,"currency":"EUR"}})"},
        // A present 0 is a free price; null and unknown keys are none.
        {R"({"coins": 0, "soft_currency": null, "gems": 4})", R"({"coins":0})"},
        // An IAP price without its code is named after the currency; written without the code.
        {R"({"IAP": {"price": 199}})", R"({"IAP":{"price":199}})"},
        // An IAP entry without a price, or not an object, makes no price.
        {R"({"IAP": {"currency": "EUR"}, "coins": 3})", R"({"coins":3})"},
        {R"({"IAP": 199})", R"({})"},
        {R"({"coins": 9999999999})", R"({})"},
    };
    for (const auto& c : cases) {
        const ShopProductPrices prices(Object(c.json));
        EXPECT_EQ(prices.ToJSON()->ToString(), c.written) << c.json;
    }

    const ShopProductPrices free(Object(R"({"coins": 0})"));
    EXPECT_TRUE(free.HasPrice(CURRENCY::COINS));
    EXPECT_EQ(free.GetPrice(CURRENCY::COINS), 0);
    EXPECT_FALSE(free.HasPrice(CURRENCY::SOFT));
    EXPECT_EQ(free.GetPrice(CURRENCY::SOFT), 0);
    EXPECT_FALSE(free.GetIAPCurrency());

    const ShopProductPrices store(Object(R"({"IAP": {"price": 199}})"));
    EXPECT_EQ(store.GetIAPCurrency(), "IAP");
    EXPECT_EQ(store.Prices.at(CURRENCY::IAP), ShopProductPrice(199, CURRENCY::IAP, "IAP"));
    EXPECT_EQ(ShopProductPrice(4, CURRENCY::SOFT).CurrencyName, "SOFT");
}

TEST(ShopProductPricesTest, NullKeepsThePricesAndAnEmptyObjectRemovesThem) {
    ShopProductPrices prices(Object(R"({"coins": 10, "soft_currency": 2})"));
    prices.Init(nullptr);
    EXPECT_EQ(prices.Prices.size(), 2U);
    prices.Init(Object(R"({"premium_currency": 1})"));
    EXPECT_EQ(prices.ToJSON()->ToString(), R"({"premium_currency":1})");
    prices.Init(JSONObject::Create());
    EXPECT_TRUE(prices.Prices.empty());
}

TEST(ShopProductPricesTest, TotalOfAQuantity) {
    const ShopProductPrices prices(Object(R"({"coins": 1000, "soft_currency": 0})"));
    EXPECT_EQ(prices.GetTotalPrice(CURRENCY::COINS, 3), 3000);
    EXPECT_EQ(prices.GetTotalPrice(CURRENCY::SOFT, 50), 0);
    // A currency without a price is no free purchase.
    EXPECT_THROW((void)prices.GetTotalPrice(CURRENCY::PREMIUM, 1), std::out_of_range);
    EXPECT_THROW((void)prices.GetTotalPrice(CURRENCY::COINS, 0), std::invalid_argument);
    EXPECT_THROW((void)prices.GetTotalPrice(CURRENCY::COINS, -2), std::invalid_argument);
    EXPECT_THROW((void)prices.GetTotalPrice(CURRENCY::COINS, 2147484), BalanceOverflowError);
}

TEST(ShopProductPricesTest, UpdateAndCloneCopyThePrices) {
    auto prices = std::make_shared<ShopProductPrices>(Object(R"({"coins": 10})"));
    auto clone = prices->Clone();
    clone->Prices.insert_or_assign(CURRENCY::COINS, ShopProductPrice(20, CURRENCY::COINS));
    EXPECT_EQ(prices->GetPrice(CURRENCY::COINS), 10);

    EXPECT_TRUE(prices->Update(clone));
    EXPECT_EQ(prices->GetPrice(CURRENCY::COINS), 20);
    EXPECT_FALSE(prices->Update(clone));
    EXPECT_FALSE(prices->Update(nullptr));
}

}  // namespace
