// The shop's catalogue loading: the shipped file as the default, one shared catalogue instance,
// completion on demand from the backend, the administrative catalogue beside the player's, and
// the reset on deselection.
#include <gtest/gtest.h>

#include <filesystem>

#include "ShopTest.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"

namespace {

using Vorlin::Services::DevTools::DataLoader;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;
using Vorlin::Services::GamingCloud::ApplicationController;
using Vorlin::Services::Shop::ShopCatalogue;
using Vorlin::Services::Shop::ShopCategoryPtr;
using Vorlin::Services::Shop::ShopProduct;
using Vorlin::Services::Shop::ShopProductPack;

// Adds nothing to the fixture, so its tests run in offline mode, where a lookup has to be answered
// from the shipped file or the cache.
class ShopSDKTest : public ShopTests::ShopTest {};

TEST_F(ShopSDKTest, TheGamesShippedCatalogueLoadsWithoutTraffic) {
    RestartOnShippedAssets();
    const auto catalogue = Resolved(ShopController::Init());
    ASSERT_TRUE(catalogue);
    // Except for "product_packs", these categories are absent from the fixture's small catalogue,
    // so finding them shows that the game's own file was read.
    for (const char* id : {"boosts", "chest_deliveries", "chests", "product_packs"}) {
        ASSERT_TRUE(catalogue->Catalogue.Contains(id)) << id;
        EXPECT_FALSE(catalogue->Catalogue.Get(id)->Products.empty()) << id;
    }
    EXPECT_TRUE(catalogue->IsComplete);
    // Init also leaves the catalogue in the data cache, from where a later start can take it
    // together with the holdings.
    EXPECT_TRUE(DataCache::HasDataKey(ShopSDK::CATALOGUE_KEY));
    EXPECT_TRUE(backend().Requests().empty());

    // The starting pack of the shipped application record is there to hand out.
    const auto granted = Resolved(ShopController::LoadStartingInventory());
    ASSERT_TRUE(granted);
    EXPECT_EQ(Quantity("boosts", "speed_boost"), 1);
    EXPECT_EQ(Quantity("chests", "small_chest"), 1);
    EXPECT_TRUE(backend().Requests().empty());
}

TEST_F(ShopSDKTest, EveryReadSharesTheOneCatalogueInstance) {
    const auto catalogue = Catalogue();
    ASSERT_TRUE(catalogue);
    // Pointers are compared, not contents. Quantities live in the product objects, so a second
    // instance would let two callers see different holdings.
    EXPECT_EQ(Catalogue(), catalogue);
    const auto hats = Resolved(ShopController::GetCategory("hats"));
    EXPECT_EQ(hats, catalogue->Catalogue.Get("hats"));
    const auto cap = Product("hats", "cap");
    EXPECT_EQ(cap, hats->Products.Get("cap"));
    const auto pack =
        Resolved(ShopController::GetProduct<ShopProductPack>("product_packs", "starter"));
    ASSERT_TRUE(pack);
    // Entries are counted, not units: "starter" holds 3 heal and 1 cap, which makes two entries.
    EXPECT_EQ(pack->Content.size(), 2U);
    // A product of another kind is refused, not handed out as the wrong type.
    EXPECT_FALSE(Settle(ShopSDK::GetProduct<ShopProductPack>("hats", "cap", false)).value);
}

TEST_F(ShopSDKTest, OfflineReadsThatNeedTheBackendAreRefusedLocally) {
    // The category is known but the product is not, so the lookup would have to ask the backend,
    // which offline mode rules out.
    EXPECT_EQ(Settle(ShopController::GetProduct("hats", "missing")).message(),
              DataLoader::OFFLINE_SELECTED);
    // A miss the backend could not answer leaves the category usable as it was.
    EXPECT_TRUE(Resolved(ShopController::GetCategory("hats")));
    EXPECT_EQ(Settle(ShopController::GetCategory("unknown")).message(),
              DataLoader::OFFLINE_SELECTED);
    // Checked last to cover all the lookups above: the refusals come from the client itself,
    // before a request is sent.
    EXPECT_TRUE(backend().Requests().empty());
}

TEST_F(ShopSDKTest, InitMergesTheShippedFileAndKeepsTheHoldings) {
    // This holding exists in the player's data alone. The file shipped below gives no quantity, so
    // a 4 after the restart can come only from the cache.
    ASSERT_TRUE(
        Settle(ShopController::SetShopProductQuantity("potions", "heal", 4, CURRENCY::NONE)).value);
    // A new version of the game ships a renamed product and a new category.
    Ship("shop_catalogue.json",
         R"([{"potions": {"category_id": "potions", "multiOwnership": true, "products": [
               {"category_id": "potions", "product_id": "heal", "name": "Big heal",
                "released": true}]},
             "wands": {"category_id": "wands", "products": [
               {"category_id": "wands", "product_id": "oak", "released": true}]}}])");
    RestartProcess();
    const auto catalogue = Resolved(ShopController::Init());
    ASSERT_TRUE(catalogue);
    const auto heal = Product("potions", "heal");
    // The name comes from the new file and the quantity from the cached product, so Init merges
    // the two field by field and does not pick one record over the other.
    EXPECT_EQ(heal->Name.value_or(""), "Big heal");
    EXPECT_EQ(heal->Quantity, 4);
    EXPECT_TRUE(catalogue->Catalogue.Contains("wands"));
    EXPECT_TRUE(catalogue->Catalogue.Contains("hats")) << "cached categories stay";
}

TEST_F(ShopSDKTest, ResetForgetsThePlayerDataButKeepsTheShippedFile) {
    ASSERT_TRUE(
        Settle(ShopController::SetShopProductQuantity("potions", "heal", 4, CURRENCY::NONE)).value);
    // An entry that does not belong to the shop, to tell a reset of the shop's own keys from one
    // that empties the whole cache.
    DataCache::CacheValueText("OTHER", "x", -1, TIME_UNIT::Milliseconds);
    // Must come before the deselection, whose effect on the shop's data is checked next.
    ShopSDK::Register();
    ApplicationController::DeselectApplication();
    EXPECT_FALSE(DataCache::HasDataKey(ShopSDK::CATALOGUE_KEY));
    EXPECT_FALSE(DataCache::HasDataKey(ShopSDK::ADMIN_CATALOGUE_KEY));
    EXPECT_TRUE(DataCache::HasDataKey("OTHER"));
    EXPECT_TRUE(
        std::filesystem::exists(assets().path() / "StreamingAssets" / "shop_catalogue.json"));
    RestartProcess();
    // 0 and not -1, which the helper returns for a product it cannot find: the potion is back from
    // the shipped file, without the 4 units.
    EXPECT_EQ(Quantity("potions", "heal"), 0);
}

// Same tests' base with the backend within reach. Going online comes after the base set-up, which
// has installed the shop routes by then, so player requests find something to answer them.
class OnlineShopSDKTest : public ShopSDKTest {
  protected:
    void SetUp() override {
        ShopSDKTest::SetUp();
        GoOnline();
    }
    // No shipped catalogue: the backend's is the only one.
    void Unship() {
        // Removing a file that is already gone is no error. Call this before the catalogue is
        // first loaded, or restart afterwards: an instance in memory is not affected.
        std::filesystem::remove(assets().path() / "StreamingAssets" / "shop_catalogue.json");
    }
};

TEST_F(OnlineShopSDKTest, IncompleteCategoriesAreFetchedOnceAndMergedIntoTheLocalObject) {
    // Nothing shipped: the backend's catalogue, which sends one category without its products.
    Unship();
    routes().PartialInCatalogue("hats");
    // The backend's name now differs from the fixture's "Cap", so "Fresh cap" proves where the
    // product came from.
    routes().Rename("hats", "cap", "Fresh cap");
    const auto catalogue = Catalogue();
    ASSERT_TRUE(catalogue);
    const ShopCategoryPtr hats = catalogue->Catalogue.Get("hats");
    ASSERT_TRUE(hats);
    EXPECT_FALSE(hats->IsComplete);

    const auto fetched = Resolved(ShopController::GetCategory("hats"));
    // Code that already holds the category sees the fetched products, because they are merged into
    // that object and no new one replaces it.
    EXPECT_EQ(fetched, hats) << "the local object, merged";
    ASSERT_TRUE(fetched->Products.Contains("cap"));
    EXPECT_EQ(fetched->Products.Get("cap")->Name.value_or(""), "Fresh cap");
    // An ASSERT, because the next statement reads the first recorded request and would throw if
    // there were none.
    ASSERT_EQ(backend().Hits("/shop/product/get/category"), 1);
    EXPECT_EQ(backend().Requests("/shop/product/get/category").at(0).fields.at("category_id"),
              "hats");
    EXPECT_EQ(Resolved(ShopController::GetCategory("hats")), hats);
    EXPECT_EQ(backend().Hits("/shop/product/get/category"), 1) << "complete now";
}

TEST_F(OnlineShopSDKTest, ASkippedCategoryIsCompletedFromTheCategoryList) {
    // Nothing shipped and nothing cached: the backend's catalogue, which skips one category.
    Unship();
    routes().SkipInCatalogue("potions");
    const auto catalogue = Resolved(ShopController::GetCatalogue());
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(backend().Hits("/shop/category/get/all"), 1);
    ASSERT_TRUE(catalogue->Catalogue.Contains("potions"));
    // Both "heal" and "mana" are there, so the category arrives with its products and not as an
    // empty shell.
    EXPECT_EQ(catalogue->Catalogue.Get("potions")->Products.size(), 2U);
    EXPECT_TRUE(catalogue->IsComplete);
    // Clearing this mark belongs to the completion: the next read finds nothing left to ask for,
    // and the hit count stays at 1.
    EXPECT_FALSE(catalogue->SkippedEmptyCategories);
    (void)Catalogue();
    EXPECT_EQ(backend().Hits("/shop/category/get/all"), 1);
}

TEST_F(OnlineShopSDKTest, LevelsAndMissingProductsAreFetchedAndFiledLocally) {
    // Of the two hats, "crown" has level 1 (GOLD) and "cap" level 0, so one product is expected.
    const auto gold = Resolved(ShopSDK::GetCategoryLevel("hats", ShopProduct::LEVELS::GOLD, false));
    ASSERT_EQ(gold.size(), 1U);
    EXPECT_TRUE(gold.Contains("crown"));
    EXPECT_EQ(backend().Hits("/shop/product/get/category/level"), 1);
    (void)Resolved(ShopSDK::GetCategoryLevel("hats", ShopProduct::LEVELS::GOLD, false));
    // The second read of the level was answered locally.
    EXPECT_EQ(backend().Hits("/shop/product/get/category/level"), 1);

    // A product the local catalogue lacks is fetched and filed in the catalogue's category.
    Unship();
    RestartProcess();
    // The restart brings back the build's offline mode, so the test has to go online again before
    // the backend can be asked.
    GoOnline();
    const auto catalogue = Catalogue();
    // Works on the shared instance, so the lookup that follows really misses "crown" and has to
    // fetch it.
    catalogue->Catalogue.Get("hats")->Products.Remove("crown");
    const auto crown = Product("hats", "crown");
    ASSERT_TRUE(crown);
    EXPECT_EQ(backend().Hits("/shop/product/get/one"), 1);
    // One fetched product says nothing about others that may be missing, so the category is left
    // open for a full fetch.
    EXPECT_FALSE(catalogue->Catalogue.Get("hats")->IsComplete) << "fetched again next time";
    EXPECT_EQ(catalogue->Catalogue.Get("hats")->Products.Get("crown"), crown);
}

TEST_F(OnlineShopSDKTest, TheAdministrativeCatalogueIsSeparateAndSyncsFromTheBackend) {
    // Comes first because the administrative catalogue is read with a member session, not with the
    // player's.
    OpenMemberSession();
    const auto player = Catalogue();
    const auto admin = Resolved(ShopSDK::GetCatalogue(true, false, false));
    ASSERT_TRUE(admin);
    EXPECT_NE(admin, player);
    // Renamed after both catalogues were loaded, so the new name can arrive only if the sync asks
    // the backend again instead of returning what is in memory.
    routes().Rename("hats", "cap", "Renamed cap");
    const auto synced = Resolved(ShopSDK::SyncCatalogue(true));
    EXPECT_EQ(synced->Catalogue.Get("hats")->Products.Get("cap")->Name.value_or(""), "Renamed cap");
    // The administrative catalogue is cached under a key of its own, so it cannot overwrite the
    // player's holdings.
    EXPECT_TRUE(DataCache::HasDataKey(ShopSDK::ADMIN_CATALOGUE_KEY));
}

}  // namespace
