// The catalogue record: reading categories given as objects or product lists, merging fresh data
// into the held objects, and its save to the cache.
#include <gtest/gtest.h>

#include "ShopModelTest.h"
#include "sdk/shop/ShopProductPack.h"

namespace {

using ShopTests::ShopModelTest;
using Vorlin::Libs::JSON::JSONNode;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::Shop::ShopProduct;
using Vorlin::Services::Shop::ShopProductPack;
using Vorlin::Tools::LogSource;
using Vorlin::Tools::ShellLog;

using ShopCatalogueTest = ShopModelTest;

// Follows the catalogue record from parsing to storage. Create turns JSON into categories and
// products, Update folds a fresh record into the held one, AddCategory and AddProduct do the same
// for a single entry, and Save puts the record in the data cache under a player key or an admin
// key. Many checks compare pointers rather than values, because code that already holds a category
// or product must see the merged data through it. The text below is the shared starting category:
// p1 with quantity 2 and p2 with none given.
constexpr const char* kHats = R"({"category_id":"hats","name":"Hats","buyable":true,
    "products":[{"category_id":"hats","product_id":"p1","name":"Cap","quantity":2},
                {"category_id":"hats","product_id":"p2","name":"Fez"}]})";

TEST_F(ShopCatalogueTest, ReadsCategoriesOfEveryFormAndTellsWhetherComplete) {
    // Switched on before Create, since the message checked further down is logged while the JSON
    // is being read.
    ShellLog::consoleTagEnablerObject().EnableTag(LogSource::Shop, true);
    auto catalogue = ShopCatalogue::Create(Json(R"({
        "skipped": [],
        "hats": {"category_id":"hats","products":[]},
        "listed": [{"category_id":"listed","product_id":"a",
                    "category":{"category_id":"listed","name":"From product","multiOwnership":1}},
                   {"category_id":"listed","product_id":"b"}],
        "broken": 5})"));

    EXPECT_FALSE(catalogue->Catalogue.Contains("skipped"));
    EXPECT_TRUE(catalogue->SkippedEmptyCategories);
    // Of the four keys only the bare empty array is dropped. An object whose "products" is empty
    // stays, and so does the number 5, as a category without content.
    ASSERT_EQ(catalogue->Catalogue.size(), 3U);
    EXPECT_TRUE(catalogue->GetCategory("hats")->IsComplete);
    EXPECT_TRUE(catalogue->GetCategory("hats")->Products.empty());

    // A product list takes its category's fields from the first product's "category".
    const ShopCategoryPtr listed = catalogue->GetCategory("listed");
    EXPECT_EQ(listed->Name, "From product");
    EXPECT_TRUE(listed->MultiOwnership);  // a present number reads as true
    EXPECT_EQ(listed->Products.size(), 2U);
    // The product points back to the very category that lists it, not to another one built from
    // the nested "category" object. "b" has no such object and still gets the link.
    EXPECT_EQ(listed->Products.Get("b")->Category().get(), listed.get());

    // A value of another kind leaves an empty, incomplete category, and the whole catalogue
    // incomplete; written out, the category without id is left out.
    const ShopCategoryPtr broken = catalogue->GetCategory("broken");
    EXPECT_FALSE(broken->IsComplete);
    // The key "broken" finds the category in the map, but the key is not copied into its id.
    EXPECT_FALSE(broken->CategoryId.has_value());
    EXPECT_FALSE(catalogue->IsComplete);
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, ShopCatalogue::MISFORMATTED));
    EXPECT_FALSE(catalogue->ToJSON()->Has("broken"));

    // Neither a skipped empty array nor an object without "products" makes the catalogue
    // incomplete, so SkippedEmptyCategories has to be read separately from IsComplete.
    auto complete = ShopCatalogue::Create(Json(R"({"empty":[],"hats":{"category_id":"hats"}})"));
    EXPECT_TRUE(complete->IsComplete);
    EXPECT_TRUE(complete->SkippedEmptyCategories);
}

TEST_F(ShopCatalogueTest, ProductListsWithoutUsableCategoryAreRefused) {
    ShellLog::consoleTagEnablerObject().EnableTag(LogSource::Shop, true);
    // No "category" object, and one without an id (read as a product list again, it would
    // never end).
    auto catalogue = ShopCatalogue::Create(Json(R"({
        "a": [{"product_id":"x"}],
        "b": [{"product_id":"y","category":{"name":"no id"}}]})"));
    // A refused list still leaves a category under its key, so GetCategory can be dereferenced
    // here; it just has no products.
    EXPECT_TRUE(catalogue->GetCategory("a")->Products.empty());
    EXPECT_TRUE(catalogue->GetCategory("b")->Products.empty());
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "Failed to parse the category json"));
}

TEST_F(ShopCatalogueTest, MergingKeepsTheHeldObjectsAndOptionallyThePlayersHoldings) {
    auto held = ShopCatalogue::Create(Json(std::string(R"({"hats":)") + kHats + "}"));
    const ShopProductPtr cap = held->GetCategory("hats")->Products.Get("p1");
    // Set by hand because the JSON does not mention it; together with the quantity of 2 it is the
    // player's state the first merge has to keep.
    cap->Activated = true;

    // Each difference tests one rule: p1 has a new name and quantity 0, p2 is missing, p3 is new,
    // and "shoes" is a whole new category.
    auto fresh = ShopCatalogue::Create(Json(R"({
        "hats": {"category_id":"hats","products":[
            {"category_id":"hats","product_id":"p1","name":"Blue cap","quantity":0},
            {"category_id":"hats","product_id":"p3","name":"Crown"}]},
        "shoes": {"category_id":"shoes"}})"));
    // With true, the catalogue data is taken but quantity and activation stay: the name becomes
    // "Blue cap" while the quantity remains 2, not 0.
    EXPECT_TRUE(held->Update(fresh, true));

    const ShopCategoryPtr hats = held->GetCategory("hats");
    EXPECT_EQ(hats->Products.Get("p1").get(), cap.get());
    EXPECT_EQ(cap->Name, "Blue cap");
    EXPECT_EQ(cap->Quantity, 2);
    EXPECT_TRUE(cap->Activated);
    // Absence from the fresh record is not a removal.
    EXPECT_TRUE(hats->Products.Contains("p2"));
    ASSERT_TRUE(hats->Products.Contains("p3"));
    // A product taken over from the fresh record belongs to the held category.
    EXPECT_EQ(hats->Products.Get("p3")->Category().get(), hats.get());
    EXPECT_TRUE(held->Catalogue.Contains("shoes"));

    // With false, the fresh holdings win: the quantity drops from 2 to 0, and since the fresh p1
    // has no activation, the held one is cleared.
    EXPECT_TRUE(held->Update(fresh, false));
    EXPECT_EQ(cap->Quantity, 0);
    EXPECT_FALSE(cap->Activated);

    // Update accepts records of several kinds by signature, so a category handed to a catalogue is
    // turned down by returning false.
    EXPECT_FALSE(held->Update(hats));
}

TEST_F(ShopCatalogueTest, SavesItselfInTheCacheForGood) {
    auto catalogue = ShopCatalogue::Create(Json(std::string(R"({"hats":)") + kHats + "}"));
    catalogue->Save(false);
    // The cache hands back the same object, not a copy. False selects the player key, and the
    // admin key stays untouched.
    EXPECT_EQ(DataCache::GetOne<ShopCatalogue>(ShopCatalogue::CACHE_KEY).get(), catalogue.get());
    EXPECT_FALSE(DataCache::HasDataKey(ShopCatalogue::ADMIN_CACHE_KEY));

    // The next save stores the changes, and a restart reads them back.
    catalogue->GetCategory("hats")->Products.Get("p2")->Quantity = 4;
    catalogue->Save(false);
    // Needed to test what was stored: until here the cache returned the live object, which would
    // show the 4 even if the second save had written nothing.
    Restart();
    auto stored = DataCache::GetOne<ShopCatalogue>(ShopCatalogue::CACHE_KEY);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetCategory("hats")->Products.Get("p2")->Quantity, 4);
    EXPECT_EQ(stored->GetCategory("hats")->Products.Get("p1")->Name, "Cap");
}

TEST_F(ShopCatalogueTest, AddCategoryMarksTheCatalogueIncompleteAndSaves) {
    auto catalogue = ShopCatalogue::Create(Json(std::string(R"({"hats":)") + kHats + "}"));
    ASSERT_TRUE(catalogue->IsComplete);
    const ShopCategoryPtr hats = catalogue->GetCategory("hats");

    // The id is already held, so the new icon is merged into the existing object and the catalogue
    // stays complete. True sends the save to the admin key.
    catalogue->AddCategory(ShopCategory::Create(Json(R"({"category_id":"hats","icon_url":"x"})")),
                           true);
    EXPECT_EQ(catalogue->GetCategory("hats").get(), hats.get());
    EXPECT_EQ(hats->IconURL, "x");
    EXPECT_TRUE(catalogue->IsComplete);
    EXPECT_TRUE(DataCache::HasDataKey(ShopCatalogue::ADMIN_CACHE_KEY));

    // An unknown id is inserted instead, and a catalogue extended in this way no longer counts as
    // complete. False sends the save to the player key.
    catalogue->AddCategory(ShopCategory::Create(Json(R"({"category_id":"shoes"})")), false);
    EXPECT_TRUE(catalogue->Catalogue.Contains("shoes"));
    EXPECT_FALSE(catalogue->IsComplete);
    EXPECT_TRUE(DataCache::HasDataKey(ShopCatalogue::CACHE_KEY));
}

TEST_F(ShopCatalogueTest, AddProductMergesIntoTheCategoryTheFrontHolds) {
    auto catalogue = ShopCatalogue::Create(Json(std::string(R"({"hats":)") + kHats + "}"));
    // Done before any AddProduct call, so that the category the front holds and the one checked
    // here are the same object.
    UseCatalogue(catalogue);
    const ShopProductPtr cap = catalogue->GetCategory("hats")->Products.Get("p1");

    // Created with no category object; "category_id" in its JSON is what leads AddProduct to
    // "hats".
    auto fresh = ShopProduct::Create(
        Json(R"({"category_id":"hats","product_id":"p1","name":"Red cap"})"), nullptr);
    EXPECT_EQ(Value(catalogue->AddProduct(fresh, false)).get(), cap.get());
    EXPECT_EQ(cap->Name, "Red cap");

    auto crown = ShopProduct::Create(Json(R"({"category_id":"hats","product_id":"p9"})"), nullptr);
    // For a new id the passed object itself is taken in and returned, whereas for the known p1
    // above the held object came back and the passed one only supplied data.
    EXPECT_EQ(Value(catalogue->AddProduct(crown, false)).get(), crown.get());
    EXPECT_TRUE(DataCache::HasDataKey(ShopCatalogue::CACHE_KEY));

    // A missing category is an error, not a reason to create one.
    auto stray = ShopProduct::Create(Json(R"({"category_id":"none","product_id":"z"})"), nullptr);
    EXPECT_EQ(Error(catalogue->AddProduct(stray, false)), "no category none");
}

}  // namespace
