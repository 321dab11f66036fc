// Categories: their JSON, the product kinds they build, merging a fresh category, and the product
// views they hand out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopModelTest.h"
#include "sdk/shop/ShopProductPack.h"

namespace {

using ShopTests::ShopModelTest;
using Vorlin::Services::Shop::ProductMap;
using Vorlin::Services::Shop::ShopProduct;
using Vorlin::Services::Shop::ShopProductPack;
using LEVELS = ShopProduct::LEVELS;
using Field = Vorlin::Services::Shop::ShopCategory::Field;

using ShopCategoryTest = ShopModelTest;

// Builds categories from short JSON texts and checks what comes out: the written form, the class
// of each product, the result of a merge and the filtered or sorted views. Products are created
// while the category is being read, so anything that affects their class must be in place before
// Create. This helper lists the keys of a product map in the map's own order, which lets tests
// check content and order in one comparison.
std::vector<std::string> Ids(const ProductMap& products) {
    std::vector<std::string> ids;
    for (const auto& [id, product] : products) {
        ids.push_back(id);
    }
    return ids;
}

TEST_F(ShopCategoryTest, WritesItsJSONInItsOrderAndReadsItBack) {
    // "is_complete" is false on purpose, to show that a product list outweighs it. Type "Q" is
    // unknown and falls back to string, which is why it is written out as "S" below.
    auto category = ShopCategory::Create(Json(R"({"category_id":"hats","name":"Hats",
        "is_complete":false,"multiActivations":3,"multiOwnership":true,"inChest":true,
        "fields":[{"name":"colour","type":"S"},{"name":"size","type":"N"},{"name":"odd","type":"Q"}],
        "products":[{"category_id":"hats","product_id":"p1","colour":"red","size":3}]})"));
    EXPECT_TRUE(category->IsComplete);  // read with a product list
    ASSERT_EQ(category->Fields.size(), 3U);
    EXPECT_EQ(category->Fields[1]->Type, Field::TYPE::NUMBER);
    EXPECT_EQ(category->Fields[2]->Type, Field::TYPE::STRING);

    // Every product of the category carries the category's fields.
    const ShopProductPtr p1 = category->Products.Get("p1");
    // The values keep their JSON types, so 3 stays a number. The declared field "odd" has no value
    // in this product and is left out.
    EXPECT_EQ(p1->CategoryFields->ToString(), R"({"colour":"red","size":3})");

    const auto json = category->ToJSON();
    std::vector<std::string> keys = json->Keys();
    // Flags are written even when the input lacked them, as with "hasAssets" and "buyable", while
    // a text that was never set, such as the icon, gets no key.
    EXPECT_EQ(keys, (std::vector<std::string>{"category_id", "name", "products", "is_complete",
                                              "hasAssets", "buyable", "consommable", "activable",
                                              "multiActivations", "multiOwnership", "stacked",
                                              "isCustomizable", "inChest", "fields"}));
    EXPECT_EQ(
        json->Get("fields")->ToString(),
        R"([{"name":"colour","type":"S"},{"name":"size","type":"N"},{"name":"odd","type":"S"}])");

    // In the written text "products" comes before "fields", the reverse of the input above. Equal
    // output after a second read shows that reading does not depend on that order.
    auto again = ShopCategory::Create(json);
    EXPECT_EQ(again->ToJSON()->ToString(), json->ToString());
    EXPECT_EQ(again->MultiActivations, 3);
}

TEST_F(ShopCategoryTest, BuildsTheProductKindOfItsCategory) {
    // The same product text goes into three categories, so only the category id can decide the
    // class. The product itself names no category.
    const char* product =
        R"({"product_id":"x","content":[{"category_id":"hats","product_id":"p1","quantity":2}]})";
    auto packs = ShopCategory::Create(
        Json(std::string(R"({"category_id":"product_packs","products":[)") + product + "]}"));
    auto pack = packs->Products.Get("x").As<ShopProductPack>();
    ASSERT_TRUE(pack);
    ASSERT_EQ(pack->Content.size(), 1U);
    EXPECT_EQ(pack->Content[0]->Quantity, 2);

    // "content" makes no pack outside "product_packs".
    auto hats = ShopCategory::Create(
        Json(std::string(R"({"category_id":"hats","products":[)") + product + "]}"));
    EXPECT_FALSE(hats->Products.Get("x").Is<ShopProductPack>());

    // The chests' layer gives its category its own kind.
    struct Chest : ShopProduct {};
    // Registered before Create, because the products are built during that call. The factory takes
    // no arguments and so returns a blank product.
    ShopCategory::SetProductKind("chests", [] { return std::make_shared<Chest>(); });
    auto chests = ShopCategory::Create(
        Json(std::string(R"({"category_id":"chests","products":[)") + product + "]}"));
    EXPECT_TRUE(chests->Products.Get("x").Is<Chest>());
}

TEST_F(ShopCategoryTest, RepeatedProductIdKeepsTheFirstAndWarns) {
    // Four entries give two products: the second p1 is dropped with a warning, and the plain
    // string is skipped without ending the read, so p2 after it still arrives.
    auto category = ShopCategory::Create(Json(R"({"category_id":"hats","products":[
        {"product_id":"p1","name":"first"},{"product_id":"p1","name":"second"},
        "not an object",{"product_id":"p2"}]})"));
    EXPECT_EQ(Ids(category->Products), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(category->Products.Get("p1")->Name, "first");
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "\"p1\" twice"));
}

TEST_F(ShopCategoryTest, MergingTakesPresentTextsButAlwaysFlagsAndFields) {
    auto held = ShopCategory::Create(Json(R"({"category_id":"hats","icon_url":"icon.png",
        "buyable":true,"fields":[{"name":"colour","type":"S"}]})"));
    // Level completion is set at run time and is not part of the fresh JSON, so a merge must leave
    // it alone.
    held->AddCompletedLevel(LEVELS::GOLD);
    auto fresh = ShopCategory::Create(Json(R"({"category_id":"hats","name":"Hats",
        "products":[{"category_id":"hats","product_id":"p1"}]})"));
    // Reading a product list made the fresh category complete. Clearing that shows that merging
    // incomplete data does not take completeness from the held category.
    fresh->SetToIncomplete();

    EXPECT_TRUE(held->Update(fresh));
    // The fresh JSON has neither "icon_url" nor "buyable". The missing text keeps the old value,
    // but the missing flag reads as false and overwrites true, and the missing fields empty the
    // list.
    EXPECT_EQ(held->IconURL, "icon.png");
    EXPECT_EQ(held->Name, "Hats");
    EXPECT_FALSE(held->Buyable);
    EXPECT_TRUE(held->Fields.empty());
    EXPECT_TRUE(held->Products.Contains("p1"));
    EXPECT_TRUE(held->IsComplete);
    EXPECT_TRUE(held->IsLevelComplete(LEVELS::GOLD));
    // A record of another kind is refused with false.
    EXPECT_FALSE(held->Update(ShopProduct::Create(nullptr, nullptr)));
}

TEST_F(ShopCategoryTest, ViewsHoldTheCategorysOwnProducts) {
    // Each product lacks something: b has no level or quantity, and c has no tags or quantity. The
    // views below must leave these gaps out rather than guess.
    auto category = ShopCategory::Create(Json(R"({"category_id":"hats","products":[
        {"product_id":"a","tags":["red","big"],"quantity":1,"level":1},
        {"product_id":"b","tags":["big"],"activated":true},
        {"product_id":"c","level":1}]})"));
    const auto groups = category->GroupByTag();
    // A product appears once under each of its tags, so a is in both groups, while the untagged c
    // is in none.
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(Ids(groups.Get("red")), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Ids(groups.Get("big")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Ids(category->ExtractTag("big")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Ids(category->ExtractLevel(LEVELS::GOLD)), (std::vector<std::string>{"a", "c"}));
    // Ownership follows the quantity and activity follows the flag, independently: b is active
    // without being owned.
    EXPECT_EQ(Ids(category->GetOwnedProducts()), (std::vector<std::string>{"a"}));
    ASSERT_EQ(category->GetActiveProducts().size(), 1U);
    EXPECT_EQ(category->GetActiveProducts()[0].get(), category->Products.Get("b").get());
    // Views share the product objects, so a change made through a view reaches the category.
    EXPECT_EQ(category->GetOwnedProducts().Get("a").get(), category->Products.Get("a").get());
}

TEST_F(ShopCategoryTest, OrdersProductsByLevelNameThenOrderThenId) {
    // Levels sort by name, not number: epic (2), gold (1), legendary (3), silver (0). Within
    // silver the order value compares as a number, which puts s2 before s10 where text order would
    // not. g0 and g1 both have order 1, so the id decides.
    auto category = ShopCategory::Create(Json(R"({"category_id":"c","products":[
        {"product_id":"s1","level":0,"order":1},
        {"product_id":"l","level":3},
        {"product_id":"e","level":2,"order":2},
        {"product_id":"g1","level":1,"order":1},
        {"product_id":"s10","level":0,"order":10},
        {"product_id":"s2","level":0,"order":2},
        {"product_id":"s0","level":0,"order":0},
        {"product_id":"g0","level":1,"order":1}]})"));
    std::vector<std::string> ids;
    for (const ShopProductPtr& product : category->GetOrderedProducts()) {
        // Dereferencing requires a product id to be set, which holds for every entry above.
        ids.push_back(*product->ProductId);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"e", "g0", "g1", "l", "s0", "s1", "s2", "s10"}));
}

}  // namespace
