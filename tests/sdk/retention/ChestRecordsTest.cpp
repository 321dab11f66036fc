// The chest records: chest products in the category "chests" with their content rolls, owned
// chests with their activation clock and prices, the slot record with its capacity and storage,
// and the record of an opening.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "RetentionModelTest.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/retention/Chests/ChestProduct.h"
#include "sdk/retention/Chests/OpenChest.h"
#include "sdk/retention/Chests/UserChest.h"
#include "sdk/retention/Chests/UserChestsSlot.h"
#include "sdk/shop/OfferedProduct.h"
#include "sdk/shop/ShopCategory.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/toolkit/ShellLog.h"

namespace {

using RetentionTests::RetentionModelTest;
using Vorlin::Services::Chest::ChestElement;
using Vorlin::Services::Chest::ChestProduct;
using Vorlin::Services::Chest::OpenChest;
using Vorlin::Services::Chest::UserChest;
using Vorlin::Services::Chest::UserChestRef;
using Vorlin::Services::Chest::UserChestsSlot;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::Shop::OfferedProduct;
using Vorlin::Services::Shop::ShopProduct;
using Vorlin::Services::Shop::ShopProductRef;
using Vorlin::Tools::LogSource;
using Vorlin::Tools::ShellLog;

// The tests build chest records from JSON, write them back and compare what survives. The fixture
// puts a catalogue with this one chest in use, and a test takes either the product itself or an
// owned chest made from it. Owned chests then run against the test's clock, are added to and
// removed from a slot record that saves itself in the cache, and are finally turned into an
// opening. Slot tests must select an application before they add chests, because the number of
// slots comes from its chests module.
constexpr const char* kChest = R"({"category_id":"chests","product_id":"small_chest",
    "activationTime":60000,"probabilities":[
        {"type":[{"category_id":"hats","quantity":2,"probability":70},
                 {"category_id":"boosts","quantity":1,"probability":30}],
         "level":[60,30,10]}]})";

// One unit of currency buys 1000 milliseconds, so the sample chest's wait of 60000 costs 60, and
// three chests fill the slots.
constexpr const char* kChestsModule = R"({"chests":{"nbSlots":3,"timePerCurrency":1000}})";

// Holds the chests category that the catalogue in use also holds, so a change made through chests_
// is a change to that catalogue. Tests that alter it start from a fresh one, since SetUp builds it
// again.
class ChestRecordsTest : public RetentionModelTest {
  protected:
    void SetUp() override {
        RetentionModelTest::SetUp();
        // The chest is read through its category and not created directly, so the category's own
        // choice of product type is under test as well.
        chests_ = ShopCategory::Create(Json(std::string(R"({"category_id":"chests",
            "products":[)") + kChest + "]}"));
        auto catalogue = ShopCatalogue::Create(Json("{}"));
        catalogue->Catalogue.Set("chests", chests_);
        UseCatalogue(catalogue);
    }

    // Returns the catalogue's own object, not a copy. The result is null if the category built a
    // plain product, which is why the first test asserts it before use.
    [[nodiscard]] Vorlin::Libs::JSON::JSONRef<ChestProduct> SmallChest() const {
        return chests_->Products.Get("small_chest").As<ChestProduct>();
    }

    // An owned chest of the catalogue's small chest, as the slot record adds it.
    [[nodiscard]] UserChestRef Owned() const {
        // The chest passes through JSON, so changing the owned chest leaves the catalogue's
        // product alone. The product has no ownership id to pass on, so two calls give two
        // different ids.
        return UserChest::Create(SmallChest()->ToJSON(), chests_);
    }

    ShopCategoryPtr chests_;
};

TEST_F(ChestRecordsTest, TheChestsCategoryBuildsChestProductsWithTheirRolls) {
    const auto chest = SmallChest();
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->ActivationTime, 60000);
    ASSERT_TRUE(chest->ChestElements);
    ASSERT_EQ(chest->ChestElements->size(), 1U);
    const auto& roll = chest->ChestElements->front();
    ASSERT_EQ(roll->Items.size(), 2U);
    EXPECT_EQ(roll->Items[0]->CategoryId, "hats");
    EXPECT_EQ(roll->Items[0]->Quantity, 2);
    EXPECT_EQ(roll->Items[1]->ItemProbability, 30);
    // The JSON gives three level values; the list is filled up with 0 to four.
    EXPECT_EQ(roll->LevelProbabilities, (std::vector<int>{60, 30, 10, 0}));

    // Written and read again it is the same chest; other categories keep plain products.
    const auto again = ChestProduct::Create(chest->ToJSON(), chests_);
    // The first writing already contains the added 0, so both texts agree.
    EXPECT_EQ(again->ToJSON()->ToString(), chest->ToJSON()->ToString());
    EXPECT_FALSE(ShopCategory::NewProduct("hats").Is<ChestProduct>());

    // A refreshed catalogue reaches the chest already handed out, rolls and wait included.
    chests_->AddProduct(ChestProduct::Create(Json(R"({"category_id":"chests",
        "product_id":"small_chest","activationTime":5000,"probabilities":[{"level":[1]},{}]})"),
                                             chests_),
                        true);
    // The refresh fills the existing object instead of replacing it, otherwise the holder of an
    // earlier reference would keep the old wait and rolls.
    EXPECT_EQ(SmallChest().get(), chest.get());
    EXPECT_EQ(chest->ActivationTime, 5000);
    // The empty object in the new list still counts as a roll of its own.
    EXPECT_EQ(chest->ChestElements->size(), 2U);

    // A clone is a plain product, without the chest's members.
    const auto clone = chest->Clone();
    EXPECT_FALSE(clone.Is<ChestProduct>());
    EXPECT_EQ(clone->ProductId, "small_chest");
}

TEST_F(ChestRecordsTest, ContentRollsReadBadMembersAsNothing) {
    struct Case {
        const char* json;
        std::vector<int> levels;
        std::size_t items;
    };
    // Level lists shorter than four are padded, so 5, 1 becomes 5, 1, 0, 0, while five values are
    // kept uncut. A level or type that is not an array reads as if it were absent. The stray 3 in
    // the last case still takes a place in the items, which gives 2.
    for (const Case& c : {
             Case{R"({"level":[5,1]})", {5, 1, 0, 0}, 0},
             Case{R"({"level":[1,2,3,4,5]})", {1, 2, 3, 4, 5}, 0},
             Case{R"({"level":7,"type":{"category_id":"hats"}})", {0, 0, 0, 0}, 0},
             Case{R"({"type":[{"category_id":"hats"},3]})", {0, 0, 0, 0}, 2},
         }) {
        SCOPED_TRACE(c.json);
        ChestElement roll;
        roll.Init(Json(c.json));
        EXPECT_EQ(roll.LevelProbabilities, c.levels);
        EXPECT_EQ(roll.Items.size(), c.items);
    }

    // "probabilities" that is not an array leaves no rolls at all; written, they are an empty
    // array. Without the member the chest has an empty list.
    const auto broken = ChestProduct::Create(
        Json(R"({"category_id":"chests","product_id":"b","probabilities":{}})"), chests_);
    EXPECT_FALSE(broken->ChestElements.has_value());
    EXPECT_EQ(broken->ToJSON()->Get("probabilities")->Count(), 0);
    const auto bare =
        ChestProduct::Create(Json(R"({"category_id":"chests","product_id":"c"})"), chests_);
    ASSERT_TRUE(bare->ChestElements.has_value());
    EXPECT_TRUE(bare->ChestElements->empty());
    // A chest that was never read from JSON has no list either; the empty list above is the result
    // of reading an object without the member.
    EXPECT_FALSE(std::make_shared<ChestProduct>()->ChestElements.has_value());
}

TEST_F(ChestRecordsTest, AnOwnedChestKeepsItsIdAndDropsTheBackendsProducts) {
    const auto owned = UserChest::Create(Json(R"({"category_id":"chests","product_id":"small_chest",
                 "products":[{"category_id":"hats","product_id":"p1","quantity":1}]})"),
                                         chests_);
    // The JSON has no ownership id, so reading it creates one.
    EXPECT_EQ(owned->UserCategoryProductOwnerShipId.size(), 36U);
    EXPECT_FALSE(owned->IsActivated());
    ASSERT_TRUE(owned->Products);
    EXPECT_EQ(owned->Products->size(), 1U);

    const auto json = owned->ToJSON();
    // The content the backend sent can be read but is not written, so it is gone after one round
    // trip. An activation id that was never set is left out as well.
    EXPECT_FALSE(json->Has("products"));
    EXPECT_FALSE(json->Has("user_category_activated_id"));
    const auto again = UserChest::Create(json, chests_);
    // The id must survive writing, because the slot record finds its chests by it, even after a
    // restart.
    EXPECT_EQ(again->UserCategoryProductOwnerShipId, owned->UserCategoryProductOwnerShipId);
    EXPECT_FALSE(again->Products.has_value());
    EXPECT_NE(Owned()->UserCategoryProductOwnerShipId, owned->UserCategoryProductOwnerShipId);

    // Ids sent by the backend are kept as they are, and a chest can be read without a category.
    const auto backend = UserChest::Create(Json(R"({"user_category_product_ownership_id":"own-1",
                 "user_category_activated_id":"act-1","activatedAt":1500})"),
                                           nullptr);
    EXPECT_EQ(backend->UserCategoryProductOwnerShipId, "own-1");
    EXPECT_EQ(backend->ToJSON()->Get("user_category_activated_id").ToText(), "act-1");
    EXPECT_TRUE(backend->IsActivated());
}

TEST_F(ChestRecordsTest, AnActivatedChestCountsDownOnTheCachesClock) {
    const auto chest = Owned();
    // Before activation the full wait is reported.
    EXPECT_EQ(chest->GetTimeBeforeUnlockFree(), std::chrono::milliseconds(60000));
    // Here -1 means now, taken from the cache's clock; the 1234 further down shows a given time
    // being stored unchanged.
    chest->SetActivatedAt(-1);
    EXPECT_EQ(chest->ActivatedAt, DataCache::GetTimeStamp());
    EXPECT_TRUE(chest->IsActivated());
    // An exact comparison works because the test's clock moves only when it is advanced.
    EXPECT_EQ(chest->GetTimeRemaining(), 60000.0);

    wallClock().Advance(std::chrono::seconds(10));
    EXPECT_EQ(chest->GetTimeRemaining(), 50000.0);
    EXPECT_FALSE(chest->IsActivationTimeOver());
    wallClock().Advance(std::chrono::seconds(60));
    // By now 70 seconds have passed on a wait of 60, and the remaining time stops at 0 instead of
    // becoming -10000.
    EXPECT_EQ(chest->GetTimeRemaining(), 0.0);
    EXPECT_TRUE(chest->IsActivationTimeOver());

    chest->SetActivatedAt(1234.0);
    EXPECT_EQ(chest->ActivatedAt, 1234.0);
}

TEST_F(ChestRecordsTest, PricesRoundUpAndRefuseAModuleThatCannotPriceTime) {
    const auto app = MakeApplication(kChestsModule);
    const auto chest = Owned();
    // One millisecond over the minute gives 60001 / 1000 = 60.001, which is rounded up to 61.
    chest->ActivationTime = 60001;
    EXPECT_EQ(chest->GetNbCurrencyToOpen(*app), 61.0);

    chest->SetActivatedAt(-1);
    // This leaves 60001 - 59501 = 500 milliseconds, half a unit, which still costs 1.
    wallClock().Advance(std::chrono::milliseconds(59501));
    EXPECT_EQ(chest->GetTimeRemaining(), 500.0);
    EXPECT_EQ(chest->GetNbCurrencyToAccelerate(*app), 1.0);
    // The wait is now over by 500 milliseconds; the remaining time is 0 and so is the price.
    wallClock().Advance(std::chrono::seconds(1));
    EXPECT_EQ(chest->GetNbCurrencyToAccelerate(*app), 0.0);

    // Zero, negative and absent rates are refused alike, since dividing by them gives no usable
    // price. The chest's wait is already over here, so the rate is checked even when nothing is
    // left to pay for.
    for (const char* modules : {R"({"chests":{"timePerCurrency":0}})",
                                R"({"chests":{"timePerCurrency":-5}})", R"({"chests":{}})"}) {
        SCOPED_TRACE(modules);
        EXPECT_THROW((void)chest->GetNbCurrencyToOpen(*MakeApplication(modules)),
                     std::invalid_argument);
        EXPECT_THROW((void)chest->GetNbCurrencyToAccelerate(*MakeApplication(modules)),
                     std::invalid_argument);
    }
    // A missing chests module is a different error from a module with a bad rate, so callers can
    // tell them apart.
    EXPECT_THROW((void)chest->GetNbCurrencyToOpen(*MakeApplication("{}")), std::out_of_range);
}

TEST_F(ChestRecordsTest, ChestsFillTheFreeSlotsOneByOneAndTheRestIsDropped) {
    // The Shop tag is switched on because the test looks for the message about full slots in the
    // log.
    ShellLog::consoleTagEnablerObject().EnableTag(LogSource::Shop, true);
    SelectApplication(kChestsModule);
    auto slot = UserChestsSlot::Create(nullptr);
    EXPECT_EQ(Value(UserChestsSlot::GetNbSlot()), 3);

    // A quantity of zero or below adds nothing.
    slot->AddChest(*SmallChest(), 0);
    slot->AddChest(*SmallChest(), -2);
    EXPECT_TRUE(slot->UserChests.empty());

    slot->AddChests(*SmallChest(), 2);
    ASSERT_EQ(slot->UserChests.size(), 2U);
    // Two of three slots are taken, so nothing has been dropped and nothing is reported yet.
    EXPECT_FALSE(log().Contains(Engine::LogType::Log, UserChestsSlot::SLOTS_FULL));
    EXPECT_TRUE(Value(slot->CheckAuthorizedToAddChest(1)));

    // Three chests are asked for with one slot free: one is added, two are dropped, and the log
    // says so.
    slot->AddChest(*SmallChest(), 3);
    ASSERT_EQ(slot->UserChests.size(), 3U);
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, UserChestsSlot::SLOTS_FULL));
    EXPECT_FALSE(Value(slot->CheckAuthorizedToAddChest(1)));

    // Each added chest is a fresh, closed chest of its own.
    EXPECT_NE(slot->UserChests[0]->UserCategoryProductOwnerShipId,
              slot->UserChests[1]->UserCategoryProductOwnerShipId);
    EXPECT_NE(slot->UserChests[1]->UserCategoryProductOwnerShipId,
              slot->UserChests[2]->UserCategoryProductOwnerShipId);
    EXPECT_FALSE(slot->UserChests[2]->IsActivated());
    EXPECT_EQ(slot->UserChests[2]->ActivationTime, 60000);

    // Adding an owned chest again gives it a new id, not a copy of the owned one.
    const auto owned = slot->UserChests[0];
    // The owned chest is activated first, so a plain copy of it would show up as activated below.
    owned->SetActivatedAt(-1);
    // This frees a slot; without it the next add would be dropped and the size would still be 3.
    slot->RemoveChest(*slot->UserChests[2]);
    slot->AddChest(*owned, 1);
    ASSERT_EQ(slot->UserChests.size(), 3U);
    EXPECT_NE(slot->UserChests[2]->UserCategoryProductOwnerShipId,
              owned->UserCategoryProductOwnerShipId);
    EXPECT_FALSE(slot->UserChests[2]->IsActivated());
}

TEST_F(ChestRecordsTest, WithoutAChestsModuleNoChestIsAdded) {
    SelectApplication(R"({"shop":{}})");
    auto slot = UserChestsSlot::Create(nullptr);
    slot->AddChest(*SmallChest(), 1);
    EXPECT_TRUE(slot->UserChests.empty());
    // Without the module the check fails with an error, whereas full slots give a plain false.
    EXPECT_FALSE(Error(slot->CheckAuthorizedToAddChest(1)).empty());
    // A failed add must not leave an empty slot record in the cache.
    EXPECT_FALSE(DataCache::HasDataKey(UserChestsSlot::CACHE_KEY));
}

TEST_F(ChestRecordsTest, TheSlotRecordIsSavedAndSurvivesARestart) {
    SelectApplication(kChestsModule);
    auto slot = UserChestsSlot::Create(nullptr);
    slot->AddChest(*SmallChest(), 2);
    // Only the second chest is activated, so a swapped order after the restart would be noticed.
    slot->ActivateOneUserChest(*slot->UserChests[1]);
    const auto activated = slot->UserChests[1]->ActivatedAt;
    EXPECT_GT(activated, 0.0);
    // The cache holds the record itself.
    EXPECT_EQ(DataCache::GetOne<UserChestsSlot>(UserChestsSlot::CACHE_KEY).get(), slot.get());

    // The cache still holds the very object the test has, so without this reset the record would
    // be compared with itself and the stored form would go untested.
    DataCache::Reset();
    auto stored = DataCache::GetOne<UserChestsSlot>(UserChestsSlot::CACHE_KEY);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->UserChests.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(stored->UserChests[i]->UserCategoryProductOwnerShipId,
                  slot->UserChests[i]->UserCategoryProductOwnerShipId);
    }
    EXPECT_EQ(stored->UserChests[1]->ActivatedAt, activated);
    EXPECT_FALSE(stored->UserChests[0]->IsActivated());

    // A chest is removed by its ownership id, even through another copy of it; a chest the slot
    // does not hold changes nothing.
    const auto copy = UserChest::Create(stored->UserChests[0]->ToJSON(), nullptr);
    // Owned makes a chest with a new id, so it matches none in the slot although it is the same
    // product.
    stored->RemoveChest(*Owned());
    EXPECT_EQ(stored->UserChests.size(), 2U);
    stored->RemoveChest(*copy);
    ASSERT_EQ(stored->UserChests.size(), 1U);
    EXPECT_EQ(stored->UserChests[0]->ActivatedAt, activated);
    // Removing the same chest a second time finds nothing and leaves the activated one in place.
    stored->RemoveChest(*copy);
    EXPECT_EQ(stored->UserChests.size(), 1U);

    // Dropping the cache's memory again shows that the removal was saved by RemoveChest itself;
    // otherwise two chests would come back.
    DataCache::Reset();
    EXPECT_EQ(DataCache::GetOne<UserChestsSlot>(UserChestsSlot::CACHE_KEY)->UserChests.size(), 1U);

    // A read without "user_chests" keeps the list.
    stored->Init(Json("{}"));
    EXPECT_EQ(stored->UserChests.size(), 1U);
}

TEST_F(ChestRecordsTest, AnOpeningCarriesTheChestsProductFieldsAndItsContent) {
    const auto owned = Owned();
    owned->SetActivatedAt(-1);
    std::vector<Vorlin::Services::Shop::OfferedProductPtr> content{
        OfferedProduct::Create(*ShopProductRef::Create("hats", "p1", 2), nullptr)};
    const auto opened = OpenChest::Create(*owned, content);
    const auto json = opened->ToJSON();
    // The opening is about the product, so what belongs to the owned chest, its id and its
    // activation, is not carried over.
    EXPECT_FALSE(json->Has("user_category_product_ownership_id"));
    EXPECT_FALSE(json->Has("activatedAt"));
    EXPECT_EQ(json->Get("product_id").ToText(), "small_chest");
    EXPECT_EQ(json->Get("activationTime").ToInt(), 60000);
    EXPECT_EQ(json->Get("content")->Count(), 1);
    // The category is taken from the owned chest, as this form of Create is not given one.
    EXPECT_EQ(opened->Category().get(), chests_.get());

    // The backend nests the chest; the record reads that form.
    const auto answer = OpenChest::Create(
        Json(std::string(R"({"chest":)") + kChest +
             R"(,"content":[{"category_id":"hats","product_id":"p1","quantity":2}]})"),
        chests_);
    EXPECT_EQ(answer->ProductId, "small_chest");
    ASSERT_TRUE(answer->ChestElements);
    EXPECT_EQ(answer->ChestElements->size(), 1U);
    ASSERT_EQ(answer->Content.size(), 1U);
    EXPECT_EQ(answer->Content[0]->Describe(), "hats/p1");
    EXPECT_EQ(answer->Content[0]->Quantity, 2);

    // With neither a chest nor content the record is still created, with an empty list.
    const auto empty = OpenChest::Create(Json("{}"), chests_);
    EXPECT_TRUE(empty->Content.empty());
}

}  // namespace
