// Products and packs: their JSON, ids and sort text, merging, cloning, and the quantity rules that
// need no money (money compensation is covered with the money service).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopModelTest.h"
#include "sdk/shop/OfferedProduct.h"
#include "sdk/shop/ShopProductAsset.h"
#include "sdk/shop/ShopProductPack.h"
#include "sdk/shop/ShopProductRef.h"

namespace {

using ShopTests::ShopModelTest;
using Vorlin::Services::Shop::CURRENCY;
using Vorlin::Services::Shop::OfferedProductPtr;
using Vorlin::Services::Shop::ShopLookup;
using Vorlin::Services::Shop::ShopProduct;
using Vorlin::Services::Shop::ShopProductPack;
using Vorlin::Services::Shop::ShopProductRef;
using LEVELS = ShopProduct::LEVELS;

using ShopProductTest = ShopModelTest;

// A default-constructed product and one read from JSON differ: Released starts out true, while
// reading JSON without "released" sets it to false.
TEST_F(ShopProductTest, ReadsDefaultsAndWritesItsKeysInOrder) {
    auto fresh = std::make_shared<ShopProduct>();
    EXPECT_TRUE(fresh->Released);
    EXPECT_FALSE(fresh->Assets.has_value());

    auto product = ShopProduct::Create(Json(R"({"category_id":"hats","product_id":"p1",
        "level":1,"tags":["a"],"custom":{"k":1},"quantity":3,"activated":0})"),
                                       nullptr);
    EXPECT_FALSE(product->Released);  // a product JSON without "released"
    EXPECT_TRUE(product->Activated);  // a present number reads as true
    EXPECT_EQ(product->Name, "");     // read texts are empty, not absent
    // Level 1 goes into the id by its name, GOLD, and an empty page text makes GetPageIndex fall
    // back on this same id.
    EXPECT_EQ(product->CategoryLevelProductId(), "hats_GOLD_p1");
    EXPECT_EQ(product->GetPageIndex(""), "hats_GOLD_p1");
    EXPECT_EQ(product->CategoryProductId(), "hats_p1");

    const auto json = product->ToJSON();
    // The list is as telling for what it lacks: the empty name is left out, while "promotion" and
    // "achievement_ids" appear although the input had neither.
    EXPECT_EQ(json->Keys(), (std::vector<std::string>{
                                "category_id", "product_id", "level", "promotion", "prices",
                                "quantity", "activated", "notBuyable", "notInChest", "released",
                                "order", "tags", "custom", "sku", "achievement_ids"}));
    // The input has no "sku", so the product id "p1" is written in its place.
    EXPECT_EQ(json->Get("sku").ToText(), "p1");
    // Reading the written form and writing it again must give the same text, which includes the
    // "sku" that was filled in the first time.
    auto again = ShopProduct::Create(json, nullptr);
    EXPECT_EQ(again->ToJSON()->ToString(), json->ToString());
}

TEST_F(ShopProductTest, CarriesItsPricesAndAssets) {
    auto product = ShopProduct::Create(
        Json(R"({"product_id":"p","prices":{"coins":0,"IAP":{"price":199,"currency":"EUR"}},
        "assets":{"icon":{"image":"https://media.example/i.png"}}})"),
        nullptr);
    // A price of 0 is still an entry, so "coins":0 counts towards the two.
    EXPECT_EQ(product->GetPrices().size(), 2U);
    // The object form of a price is reduced to its amount here; its currency "EUR" stays with the
    // entry and shows up again in the written JSON below.
    EXPECT_EQ(product->GetPrice(CURRENCY::IAP), 199);
    // No soft price was read, and the answer is 0 rather than an error. GetPrice alone therefore
    // cannot tell a free product from one without a price in that currency; the price map can.
    EXPECT_EQ(product->GetPrice(CURRENCY::SOFT), 0);
    ASSERT_TRUE(product->GetAsset("icon"));
    // The asset's JSON body holds no id: it is taken from the key the asset stands under.
    EXPECT_EQ(product->GetAsset("icon")->AssetId, "icon");
    // An id already in the map is refused with false, even for the very asset that is held there.
    EXPECT_FALSE(product->AddAsset("icon", product->GetAsset("icon")));
    const auto json = product->ToJSON();
    EXPECT_EQ(json->Get("prices")->ToString(),
              R"({"coins":0,"IAP":{"price":199,"currency":"EUR"}})");
    EXPECT_EQ(json->Get("assets")->ToString(),
              R"({"icon":{"image":"https://media.example/i.png"}})");

    // A product read without "assets" has no asset map until an asset is added.
    auto plain = ShopProduct::Create(Json(R"({"product_id":"q"})"), nullptr);
    EXPECT_FALSE(plain->GetAsset("icon"));
    EXPECT_FALSE(plain->RemoveAsset("icon"));
    // Checked after the failed lookup and the failed removal, so it also shows that neither of
    // them created the map as a side effect.
    EXPECT_FALSE(plain->ToJSON()->Has("assets"));
    EXPECT_TRUE(plain->AddAsset("icon", product->GetAsset("icon")));
    EXPECT_TRUE(plain->ToJSON()->Has("assets"));
    EXPECT_TRUE(plain->RemoveAsset("icon"));
}

// Trailing zeros are dropped (15000 gives "1.5"), and some texts are not the exact decimal: order
// 10 gives "0.0009999999", not "0.001". The text becomes part of product ids, so a change in how
// the number is computed or formatted changes those ids.
TEST_F(ShopProductTest, OrderTextIsTheOrderInTenThousandths) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},         {1, "0.0001"},  {5, "0.0005"},   {10, "0.0009999999"},
        {1234, "0.1234"}, {15000, "1.5"}, {-3, "-0.0003"}, {99999, "9.9999"}};
    for (const auto& [order, text] : cases) {
        EXPECT_EQ(ShopProduct::OrderText(order), text) << order;
    }
    auto product = ShopProduct::Create(
        Json(R"({"category_id":"c","product_id":"p","level":7,"order":5})"), nullptr);
    // Level 7 appears as its number, unlike level 1, which is written by name, and order 5 becomes
    // 0.0005.
    EXPECT_EQ(product->CategoryLevelOrderProductId(), "c_7_0.0005_p");
}

TEST_F(ShopProductTest, MergeTakesTheFreshFieldsAndCanKeepTheHolding) {
    auto held = ShopProduct::Create(
        Json(R"({"category_id":"hats","product_id":"p1","name":"Cap","icon_url":"a.png",
                 "quantity":2,"activated":true,"achievement_ids":["x"]})"),
        nullptr);
    auto fresh = ShopProduct::Create(
        Json(R"({"category_id":"hats","product_id":"p1","name":"New cap","order":4,
                 "achievement_ids":["y"]})"),
        nullptr);
    // The two records differ in name, order and quantity and still count as the same product;
    // their category and product ids agree.
    EXPECT_TRUE(held->IsSame(fresh));
    // With true as the second argument the merge leaves Quantity and Activated alone. The fresh
    // record carries neither, so they would otherwise be overwritten with its defaults.
    EXPECT_TRUE(held->Update(fresh, true));
    EXPECT_EQ(held->Name, "New cap");
    EXPECT_EQ(held->IconURL, "");  // present (empty) in the fresh record
    EXPECT_EQ(held->Order, 4);
    EXPECT_EQ(held->Quantity, 2);
    EXPECT_TRUE(held->Activated);
    EXPECT_EQ(held->CustomData.get(), fresh->CustomData.get());
    // Achievement ids are an exception to taking the fresh fields: the held "x" stays although the
    // fresh record brings "y".
    EXPECT_EQ(held->AchievementIds, std::vector<std::string>{"x"});

    // The same merge without the flag takes the fresh quantity as well, so the 2 held units become
    // 0. Callers that refresh a player's products must pass true.
    EXPECT_TRUE(held->Update(fresh));
    EXPECT_EQ(held->Quantity, 0);
    // An item of another kind is turned down with false, not with an exception.
    EXPECT_FALSE(held->Update(ShopCategory::Create(nullptr)));
}

TEST_F(ShopProductTest, PacksMergeAndCloneTheirContent) {
    const char* text = R"({"category_id":"product_packs","product_id":"starter",
        "content":[{"category_id":"hats","product_id":"p1","quantity":1},
                   {"category_id":"coins_boosts","product_id":"b","quantity":3}]})";
    auto pack = ShopProductPack::Create(Json(text), nullptr);
    // Clone is called on the pack and its result cast back: the cast succeeds only if the copy has
    // kept the pack type and was not cut down to a plain product.
    auto copy = pack->Clone().As<ShopProductPack>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ToJSON()->ToString(), pack->ToJSON()->ToString());
    EXPECT_NE(copy.get(), pack.get());
    EXPECT_EQ(copy->Content.size(), 2U);

    auto plain = ShopProduct::Create(Json(R"({"category_id":"hats","product_id":"p1"})"), nullptr);
    auto plainCopy = plain->Clone();
    EXPECT_FALSE(plainCopy.Is<ShopProductPack>());
    EXPECT_EQ(plainCopy->ToJSON()->ToString(), plain->ToJSON()->ToString());

    auto bigger =
        ShopProductPack::Create(Json(R"({"product_id":"starter","content":[]})"), nullptr);
    // The content list is replaced, not extended: the two entries give way to the empty list of
    // the merged pack.
    EXPECT_TRUE(pack->Update(bigger));
    EXPECT_TRUE(pack->Content.empty());
    // A plain product merges its product fields, then the merge fails.
    EXPECT_THROW(pack->Update(plain), std::invalid_argument);
    // The new category shows that the product fields are written before the type is checked, and
    // that the exception does not roll them back.
    EXPECT_EQ(pack->CategoryId, "hats");
}

TEST_F(ShopProductTest, QuantityRulesWithoutCompensation) {
    auto catalogue = ShopCatalogue::Create(Json(R"({
        "single": {"category_id":"single","products":[{"category_id":"single","product_id":"s"}]},
        "multi": {"category_id":"multi","multiOwnership":true,
                  "products":[{"category_id":"multi","product_id":"m"}]}})"));
    const ShopProductPtr single = catalogue->GetCategory("single")->Products.Get("s");
    const ShopProductPtr multi = catalogue->GetCategory("multi")->Products.Get("m");

    // The returned record describes what was offered, while the product's own Quantity is the
    // holding. "single" does not set multiOwnership, so its first unit is accepted and the two
    // agree.
    OfferedProductPtr offered = Value(single->TryAddQuantity(1, CURRENCY::NONE));
    EXPECT_EQ(single->Quantity, 1);
    EXPECT_EQ(offered->Quantity, 1);
    EXPECT_FALSE(offered->HasMoneyCompensation());
    // A second unit is refused without a compensation currency: nothing changes.
    offered = Value(single->TryAddQuantity(3, CURRENCY::NONE));
    EXPECT_EQ(single->Quantity, 1);
    // The record still reports the 3 units asked for, not the number stored. To learn what the
    // player holds, read the product.
    EXPECT_EQ(offered->Quantity, 3);
    EXPECT_FALSE(offered->HasMoneyCompensation());
    // A refused set with NONE stores one unit.
    EXPECT_EQ(Value(single->SetQuantity(5, CURRENCY::NONE)), 1);
    // Emptying the holding breaks no ownership rule, so 0 is stored as given.
    EXPECT_EQ(Value(single->SetQuantity(0, CURRENCY::COINS)), 0);

    // "multi" allows several units, so 5 is stored whole and the compensation currency plays no
    // part.
    EXPECT_EQ(Value(multi->SetQuantity(5, CURRENCY::COINS)), 5);
    // The result is the new total, 5 - 2 = 3, not the change.
    EXPECT_EQ(Value(multi->AddQuantity(-2, CURRENCY::COINS)), 3);

    // Below 0 and beyond a 32-bit count are refused before anything changes.
    EXPECT_EQ(Error(multi->TryAddQuantity(-4, CURRENCY::COINS)), ShopProduct::NEGATIVE_QUANTITY);
    EXPECT_EQ(Error(multi->TrySetQuantity(-1, CURRENCY::COINS)), ShopProduct::NEGATIVE_QUANTITY);
    // 3 + 2147483647 passes the largest 32-bit count, so the sum has to be checked before it is
    // stored.
    EXPECT_NE(Error(multi->TryAddQuantity(2147483647, CURRENCY::NONE)), "");
    // Still 3 after three refusals, so none of them left a partial change behind.
    EXPECT_EQ(multi->Quantity, 3);
}

TEST_F(ShopProductTest, ProductsOutsideTheCatalogueAskTheFrontForTheirCategory) {
    auto product =
        ShopProduct::Create(Json(R"({"category_id":"hats","product_id":"p1"})"), nullptr);
    // How many units are allowed depends on the category, and with no catalogue in use there is
    // nobody to ask for it, so the check fails instead of assuming a rule.
    EXPECT_EQ(Error(product->CheckAuthorizedToAddQuantity(2)), ShopLookup::NOT_REGISTERED);

    auto catalogue = ShopCatalogue::Create(Json(R"({"hats":{"category_id":"hats",
        "multiOwnership":true,"fields":[{"name":"colour"}]}})"));
    UseCatalogue(catalogue);
    // A product read with its category's JSON gets the catalogue's category and its fields.
    auto read = ShopProduct::Create(
        Json(R"({"category_id":"hats","product_id":"p2","colour":"blue","category":{}})"), nullptr);
    // The empty "category" object in the JSON does not become a category of its own: the instance
    // already in the catalogue is used.
    EXPECT_EQ(read->Category().get(), catalogue->GetCategory("hats").get());
    // "colour" is kept because the catalogue's category declares a field of that name.
    EXPECT_EQ(read->CategoryFields->ToString(), R"({"colour":"blue"})");
    // Reading such a product has a side effect: it is also filed in the category's products.
    EXPECT_TRUE(catalogue->GetCategory("hats")->Products.Contains("p2"));
    // This product was made before the catalogue was in use, yet the check now succeeds. The
    // category is thus looked up when it is needed, not fixed at creation.
    EXPECT_TRUE(Value(product->CheckAuthorizedToAddQuantity(2)));

    // A category the catalogue lacks is made from the product's "category" object.
    auto shoe = ShopProduct::Create(
        Json(R"({"category_id":"shoes","product_id":"s","category":{"category_id":"shoes"}})"),
        nullptr);
    // Reading the product has added the missing category to the catalogue as well.
    ASSERT_TRUE(catalogue->GetCategory("shoes"));
    EXPECT_EQ(shoe->Category().get(), catalogue->GetCategory("shoes").get());
}

// An address that was never set and one that was read as empty are different failures: the first
// gives NO_ICON_URL, the second another error.
TEST_F(ShopProductTest, IconNeedsAnAddress) {
    auto never = std::make_shared<ShopProduct>();
    EXPECT_EQ(Error(never->GetIcon()), ShopProduct::NO_ICON_URL);
    auto read = ShopProduct::Create(Json(R"({"product_id":"p"})"), nullptr);
    const std::string error = Error(read->GetIcon());
    EXPECT_NE(error, "");
    EXPECT_NE(error, ShopProduct::NO_ICON_URL);
}

TEST_F(ShopProductTest, ReferencesReadWriteAndFindTheirProduct) {
    auto reference = ShopProductRef::Create(Json(R"({"category_id":"hats","product_id":"p1"})"));
    EXPECT_EQ(reference->Quantity, 0);
    // Absent ids are left out of the written reference instead of being written as empty texts.
    EXPECT_EQ(ShopProductRef::Create(Json(R"({"quantity":2})"))->ToJSON()->ToString(),
              R"({"quantity":2})");

    // Reading a reference needs no catalogue, but resolving it does. The same reference succeeds
    // below once one is in use.
    EXPECT_EQ(Error(reference->GetShopProduct(false)), ShopLookup::NOT_REGISTERED);
    auto catalogue = ShopCatalogue::Create(Json(R"({
        "hats":{"category_id":"hats","products":[{"category_id":"hats","product_id":"p1",
                                                  "name":"Cap","icon_url":"i.png"}]},
        "product_packs":{"category_id":"product_packs","products":[{"product_id":"k"}]}})"));
    UseCatalogue(catalogue);
    EXPECT_EQ(Value(reference->GetShopProduct(false)).get(),
              catalogue->GetCategory("hats")->Products.Get("p1").get());
    // The reference's JSON holds ids alone, so the name and the icon address come from the product
    // it resolves to.
    EXPECT_EQ(Value(reference->GetName(false)), "Cap");
    EXPECT_EQ(Value(reference->GetIconUrl(false)), "i.png");
    // The JSON of "k" has neither content nor a category id; it becomes a pack because of the
    // category it is listed in.
    EXPECT_TRUE(Value(ShopProductRef::Create("product_packs", "k", 1)->GetShopProduct(false))
                    .Is<ShopProductPack>());
    // A pack reference to a plain product is refused.
    catalogue->GetCategory("product_packs")
        ->Products.Set("plain", ShopProduct::Create(Json(R"({"product_id":"plain"})"), nullptr));
    EXPECT_NE(Error(ShopProductRef::Create("product_packs", "plain", 1)->GetShopProduct(false)),
              "");

    // An offered product copies the reference.
    auto offered = Vorlin::Services::Shop::OfferedProduct::Create(*reference, nullptr);
    // Changed after the offer was made: a shared reference would show 9 in the offer.
    reference->Quantity = 9;
    EXPECT_EQ(offered->Quantity, 0);
    // The offer was created with a null transaction, which leaves the key out instead of writing a
    // null.
    EXPECT_FALSE(offered->ToJSON()->Has("transaction"));
}

}  // namespace
