// Money paid instead of units the single-ownership rule refuses: per level, through the player's
// wallets, and as the catalogue's quantity operations report it.
#include <gtest/gtest.h>

#include <string>

#include "ShopModelTest.h"
#include "sdk/environment/GamingCloud/Account.h"
#include "sdk/shop/OfferedProduct.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/shop/Transaction.h"

namespace {

using ShopTests::ShopModelTest;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::GamingCloud::Account;
using Vorlin::Services::Shop::CURRENCY;
using Vorlin::Services::Shop::OfferedProduct;
using Vorlin::Services::Shop::OfferedProductPtr;
using Vorlin::Services::Shop::ShopProduct;
using Vorlin::Services::Shop::ShopProductRef;

// Checks what happens when a unit is refused because the player may own only one. The Try
// operations on a product or on the catalogue return an offered product, whose transaction carries
// the amount and currency paid when money replaced the units. The fixture installs one category
// with no multi-ownership flag and one hat per level, so a second unit of any hat is refused.
// Tests then compare the hat's quantity, the transaction and the wallet of the local profile,
// which have to agree.
class ShopCompensationTest : public ShopModelTest {
  protected:
    void SetUp() override {
        ShopModelTest::SetUp();
        catalogue_ = ShopCatalogue::Create(Json(R"({
            "hats": {"category_id":"hats","products":[
                {"category_id":"hats","product_id":"silver","level":0,"name":"Cap"},
                {"category_id":"hats","product_id":"gold","level":1},
                {"category_id":"hats","product_id":"epic","level":2},
                {"category_id":"hats","product_id":"legendary","level":3},
                {"category_id":"hats","product_id":"odd","level":7}]}})"));
        UseCatalogue(catalogue_);
    }

    ShopProductPtr Hat(const std::string& id) {
        return catalogue_->GetCategory("hats")->Products.Get(id);
    }
    static int Balance(CURRENCY currency) {
        return Account::GetMyLocalProfile()->GetWallet(currency).Amount;
    }

    ShopCataloguePtr catalogue_;
};

TEST_F(ShopCompensationTest, ARefusedUnitIsPaidAtItsLevelsValue) {
    // The value depends on the level alone. Level 7 is not a known level and is worth 0, yet the
    // refusal still carries a transaction.
    const std::vector<std::pair<std::string, int>> cases = {
        {"silver", 10}, {"gold", 50}, {"epic", 300}, {"legendary", 1000}, {"odd", 0}};
    // All payments go to the same wallet, so the expected balance accumulates: 10, 60, 360, 1360
    // and 1360 again.
    int expected = 0;
    for (const auto& [id, value] : cases) {
        const ShopProductPtr hat = Hat(id);
        // The first unit is accepted and takes the quantity from 0 to 1 without payment; it is the
        // second call that gets refused.
        EXPECT_FALSE(Value(hat->TryAddQuantity(1, CURRENCY::COINS))->HasMoneyCompensation());
        const OfferedProductPtr offered = Value(hat->TryAddQuantity(1, CURRENCY::COINS));
        expected += value;
        EXPECT_EQ(hat->Quantity, 1) << id;
        ASSERT_TRUE(offered->HasMoneyCompensation()) << id;
        EXPECT_EQ(offered->Transaction->Amount(), value) << id;
        EXPECT_EQ(offered->Transaction->Currency(), CURRENCY::COINS) << id;
        EXPECT_EQ(Balance(CURRENCY::COINS), expected) << id;
    }
}

TEST_F(ShopCompensationTest, ARefusedSetPaysForTheUnitsItWouldHaveAdded) {
    const ShopProductPtr gold = Hat("gold");
    // A set beyond one unit is refused whole: the quantity stays 0 instead of rising to 1, and all
    // 5 units are paid at 50 each, giving 250. The offered product still reports the 5 that were
    // asked for.
    OfferedProductPtr offered = Value(gold->TrySetQuantity(5, CURRENCY::PREMIUM));
    EXPECT_EQ(gold->Quantity, 0);
    EXPECT_EQ(offered->Quantity, 5);
    EXPECT_EQ(offered->Transaction->Amount(), 250);
    // Written straight to the field to start from an owned unit. Only the 4 missing units are then
    // paid, 4 times 50 being 200, which brings the wallet to 450.
    gold->Quantity = 1;
    offered = Value(gold->TrySetQuantity(5, CURRENCY::PREMIUM));
    EXPECT_EQ(offered->Transaction->Amount(), 200);
    EXPECT_EQ(Balance(CURRENCY::PREMIUM), 450);
}

TEST_F(ShopCompensationTest, ACompensationThatCannotBePaidRefusesTheChange) {
    const ShopProductPtr legendary = Hat("legendary");
    legendary->Quantity = 1;
    // IAP has no wallet.
    EXPECT_NE(Error(legendary->TryAddQuantity(1, CURRENCY::IAP)), "");
    // 3,000,000 units at 1000 do not fit a balance.
    EXPECT_NE(Error(legendary->TryAddQuantity(3000000, CURRENCY::SOFT)), "");
    // A failed payment changes nothing: neither the owned quantity nor the wallet moves.
    EXPECT_EQ(legendary->Quantity, 1);
    EXPECT_EQ(Balance(CURRENCY::SOFT), 0);
}

TEST_F(ShopCompensationTest, CatalogueOperationsReportAndSaveTheOutcome) {
    const auto cap = ShopProductRef::Create("hats", "silver", 1);
    // The unit is accepted, so the product comes back despite the last argument. The second
    // argument is false, and the cache key checked next is therefore absent.
    EXPECT_EQ(Value(catalogue_->AddProductQuantity(*cap, false, CURRENCY::COINS, true)).get(),
              Hat("silver").get());
    EXPECT_FALSE(DataCache::HasDataKey(ShopCatalogue::CACHE_KEY));
    // Owned already: money instead, and no product.
    EXPECT_FALSE(Value(catalogue_->AddProductQuantity(*cap, true, CURRENCY::COINS, true)));
    EXPECT_TRUE(DataCache::HasDataKey(ShopCatalogue::CACHE_KEY));
    EXPECT_EQ(Balance(CURRENCY::COINS), 10);
    // The hat is still owned, but with the last argument false the caller gets the product anyway.
    EXPECT_EQ(Value(catalogue_->AddProductQuantity(*cap, false, CURRENCY::COINS, false)).get(),
              Hat("silver").get());

    // Gold is not owned yet, so all 3 units are paid at 50 each. The quantity stays 0, which is
    // why setting it to 1 in the next step is accepted.
    const OfferedProductPtr offered = Value(catalogue_->TrySetProductQuantity(
        *ShopProductRef::Create("hats", "gold", 3), CURRENCY::SOFT));
    EXPECT_EQ(offered->Transaction->Amount(), 150);
    EXPECT_EQ(Value(catalogue_->SetProductQuantity(*ShopProductRef::Create("hats", "gold", 1),
                                                   CURRENCY::SOFT))
                  ->Quantity,
              1);
    EXPECT_EQ(Error(catalogue_->TryAddProductQuantity(*ShopProductRef::Create("hats", "none", 1),
                                                      CURRENCY::SOFT)),
              "no product hats/none");
}

TEST_F(ShopCompensationTest, OfferedProductsKeepTheirTransactionInJSON) {
    const auto cap = ShopProductRef::Create("hats", "silver", 1);
    // Makes the hat owned already, so that adding one more produces the transaction this test
    // writes out.
    Hat("silver")->Quantity = 1;
    const OfferedProductPtr offered =
        Value(catalogue_->TryAddProductQuantity(*cap, CURRENCY::COINS));
    const auto json = offered->ToJSON();
    ASSERT_TRUE(json->Has("transaction"));
    // Read back, the movement reads 0: the written and the read movement keys differ.
    const auto again = OfferedProduct::Create(json);
    // The compensation is recognised by the presence of the transaction, so an amount of 0 still
    // counts.
    ASSERT_TRUE(again->HasMoneyCompensation());
    EXPECT_EQ(again->Transaction->Currency(), CURRENCY::COINS);
    EXPECT_EQ(again->Transaction->Amount(), 0);
    EXPECT_EQ(again->ProductId, "silver");
}

}  // namespace
