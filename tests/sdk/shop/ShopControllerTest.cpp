// The player's shop service: buying, using, unlocking and setting quantities, activation under
// the categories' rules, and the starting inventory; offline as the game ships, and against the
// local backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopTest.h"
#include "platform/vendors/StorePurchasingSimulator.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/services/ExternalServices/IAP/IAPManager.h"
#include "sdk/shop/ShopProductRef.h"

namespace {

using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Services::DevTools::DataLoader;
using Vorlin::Services::Shop::OfferedProductPtr;
using Vorlin::Services::Shop::ShopProduct;
using Vorlin::Services::Shop::ShopProductRef;
using Vorlin::Services::Shop::ShopProductRefPtr;

class ShopControllerTest : public ShopTests::ShopTest {
  protected:
    ShopProductPtr Owned(const std::string& categoryId, const std::string& productId,
                         int quantity) {
        auto product = Resolved(ShopController::SetShopProductQuantity(categoryId, productId,
                                                                       quantity, CURRENCY::NONE));
        EXPECT_EQ(product ? product->Quantity : -1, quantity);
        return product;
    }
    static ShopProductRefPtr Ref(const std::string& categoryId, const std::string& productId,
                                 int quantity) {
        return ShopProductRef::Create(categoryId, productId, quantity);
    }
};

// --- buying ---

TEST_F(ShopControllerTest, BuyPaysThePriceTimesTheQuantityAndTheHoldingsSurviveARestart) {
    SetBalance(CURRENCY::COINS, 100);
    const auto heal = Product("potions", "heal");
    const auto bought = Resolved(ShopController::Buy(heal, CURRENCY::COINS, 3));
    EXPECT_EQ(bought, heal) << "the catalogue's own product";
    EXPECT_EQ(heal->Quantity, 3);
    EXPECT_EQ(Balance(CURRENCY::COINS), 70);
    (void)Resolved(ShopController::ActivateProduct(heal));

    RestartProcess();
    EXPECT_EQ(Balance(CURRENCY::COINS), 70);
    const auto again = Product("potions", "heal");
    EXPECT_EQ(again->Quantity, 3);
    EXPECT_TRUE(again->Activated);
    EXPECT_TRUE(backend().Requests().empty()) << "the offline build sends nothing";
}

TEST_F(ShopControllerTest, RefusedPurchasesTakeNoMoneyAndAddNothing) {
    struct Case {
        const char* name;
        const char* category;
        const char* product;
        CURRENCY currency;
        int quantity;
        int owned;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"quantity 0", "potions", "heal", CURRENCY::COINS, 0, 0, ShopController::QUANTITY_BELOW_1},
        {"no price in SOFT", "potions", "heal", CURRENCY::SOFT, 1, 0,
         std::string(ShopController::NO_PRICE) + "SOFT"},
        {"no wallet for NONE", "potions", "heal", CURRENCY::NONE, 1, 0,
         std::string(ShopController::NO_PRICE) + "NONE"},
        {"not enough coins", "potions", "heal", CURRENCY::COINS, 6, 0,
         "You don't have enough COINS"},
        {"single ownership", "hats", "cap", CURRENCY::COINS, 1, 1,
         std::string(ShopController::OWNED_ONCE) + "cap"},
        {"two at once", "hats", "cap", CURRENCY::COINS, 2, 0,
         std::string(ShopController::OWNED_ONCE) + "cap"},
        {"price overflow", "potions", "heal", CURRENCY::COINS, 300000000, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetBalance(CURRENCY::COINS, 50);
        const auto product = Owned(c.category, c.product, c.owned);
        const auto outcome = Settle(ShopController::Buy(product, c.currency, c.quantity));
        ASSERT_FALSE(outcome.value);
        if (!c.error.empty()) {
            EXPECT_EQ(outcome.message(), c.error);
        }
        EXPECT_EQ(Balance(CURRENCY::COINS), 50);
        EXPECT_EQ(product->Quantity, c.owned);
    }
}

TEST_F(ShopControllerTest, AStorePurchaseGoesThroughTheStorePurchaseService) {
    SetBalance(CURRENCY::COINS, 1000);
    const auto crown = Product("hats", "crown");
    // The store purchase service is not started in this build: the purchase fails there.
    EXPECT_EQ(Settle(ShopController::Buy(crown, CURRENCY::IAP, 1)).message(),
              "BuyProductID FAIL. Not initialized.");
    EXPECT_EQ(Settle(ShopController::BuyUnique(crown, CURRENCY::IAP, 1)).message(),
              "BuyProductID FAIL. Not initialized.");
    EXPECT_EQ(crown->Quantity, 0);
    EXPECT_EQ(Balance(CURRENCY::COINS), 1000);
    EXPECT_TRUE(backend().Requests().empty());
}

TEST_F(ShopControllerTest, AStorePurchaseOnAStartedStoreAddsTheProductAndTakesNoMoney) {
    using Vorlin::Services::ExternalServices::IAP::IAPManager;
    using Vorlin::Services::Monetization::IAPConfigType;
    using Vorlin::Services::Monetization::IAPProduct;
    Platform::StorePurchasingSimulatorSettings settings;
    Platform::StoreProductListing listing;
    listing.storeSpecificId = "crown";
    listing.price = 1.99;
    listing.currencyCode = "USD";
    settings.products = {listing};
    Platform::Vendors::SetStore(std::make_unique<Platform::StorePurchasingSimulator>(settings));
    (void)Resolved(IAPManager::Init({IAPProduct("crown", IAPConfigType::NON_CONSOMABLE, "crown")}));

    SetBalance(CURRENCY::COINS, 1000);
    const auto crown = Product("hats", "crown");
    (void)Resolved(ShopController::Buy(crown, CURRENCY::IAP, 1));
    EXPECT_EQ(crown->Quantity, 1);
    EXPECT_EQ(Quantity("hats", "crown"), 1);
    EXPECT_EQ(Balance(CURRENCY::COINS), 1000);
    // The single-ownership rule holds for store purchases too.
    EXPECT_FALSE(Settle(ShopController::Buy(crown, CURRENCY::IAP, 1)).value);
    EXPECT_EQ(crown->Quantity, 1);
    IAPManager::Reset();
    Platform::Vendors::ResetStore();
}

TEST_F(ShopControllerTest, BuyUniqueOfflineIsRefusedAndGivesTheMoneyBack) {
    SetBalance(CURRENCY::COINS, 100);
    const auto heal = Product("potions", "heal");
    EXPECT_EQ(Settle(ShopController::BuyUnique(heal, CURRENCY::COINS, 2)).message(),
              DataLoader::OFFLINE_SELECTED);
    EXPECT_EQ(Balance(CURRENCY::COINS), 100);
    EXPECT_EQ(heal->Quantity, 0);
}

// --- using and setting ---

TEST_F(ShopControllerTest, UseConsumesOwnedUnitsOnly) {
    const auto heal = Owned("potions", "heal", 2);
    EXPECT_EQ(Settle(ShopController::UseProduct(heal, 0)).message(),
              ShopController::QUANTITY_BELOW_1);
    EXPECT_EQ(Settle(ShopController::UseProduct(heal, 3)).message(),
              ShopController::CONSUME_MORE_THAN_OWNED);
    EXPECT_EQ(Resolved(ShopController::UseProduct(heal, 2)), heal);
    EXPECT_EQ(heal->Quantity, 0);
    EXPECT_EQ(Settle(ShopController::UseProduct(heal, 1)).message(),
              ShopController::CONSUME_MORE_THAN_OWNED);
    EXPECT_EQ(Settle(ShopController::SetShopProductQuantity("potions", "heal", -1, CURRENCY::NONE))
                  .message(),
              ShopController::QUANTITY_BELOW_0);
}

TEST_F(ShopControllerTest, SettingAboveOneInASingleOwnershipCategoryCompensatesOrKeepsOne) {
    SetBalance(CURRENCY::PREMIUM, 0);
    const auto crown =
        Resolved(ShopController::SetShopProductQuantity("hats", "crown", 5, CURRENCY::PREMIUM));
    EXPECT_EQ(crown->Quantity, 0);
    EXPECT_EQ(Balance(CURRENCY::PREMIUM), 250) << "5 GOLD units at 50";
    EXPECT_EQ(Resolved(ShopController::SetShopProductQuantity("hats", "crown", 5, CURRENCY::NONE))
                  ->Quantity,
              1);
}

// --- unlocking ---

TEST_F(ShopControllerTest, UnlockAddsOrPaysTheRefusedUnitsInMoney) {
    SetBalance(CURRENCY::COINS, 0);
    EXPECT_EQ(
        Settle(ShopController::UnlockShopProduct("hats", "cap", 0, CURRENCY::COINS)).message(),
        ShopController::QUANTITY_BELOW_1);

    const OfferedProductPtr first =
        Resolved(ShopController::UnlockShopProduct("hats", "cap", 1, CURRENCY::COINS));
    EXPECT_FALSE(first->HasMoneyCompensation());
    EXPECT_EQ(Quantity("hats", "cap"), 1);
    const OfferedProductPtr second =
        Resolved(ShopController::UnlockShopProduct("hats", "cap", 1, CURRENCY::COINS));
    ASSERT_TRUE(second->HasMoneyCompensation());
    EXPECT_EQ(second->Transaction->Amount(), 10);
    EXPECT_EQ(Balance(CURRENCY::COINS), 10) << "one SILVER unit";
    EXPECT_EQ(Quantity("hats", "cap"), 1);
    const OfferedProductPtr none =
        Resolved(ShopController::UnlockShopProduct("hats", "cap", 3, CURRENCY::NONE));
    EXPECT_FALSE(none->HasMoneyCompensation());
    EXPECT_EQ(Balance(CURRENCY::COINS), 10);

    // The product form resolves the object it was given, which is raised only when it is the
    // catalogue's own.
    auto copy = ShopProduct::Create(Product("potions", "heal")->ToJSON(),
                                    Product("potions", "heal")->Category());
    EXPECT_EQ(Resolved(ShopController::AddShopProductQuantity(copy, 2, CURRENCY::NONE)), copy);
    EXPECT_EQ(copy->Quantity, 0);
    EXPECT_EQ(Quantity("potions", "heal"), 2);
}

TEST_F(ShopControllerTest, MultipleUnlocksApplyAllOrNothing) {
    SetBalance(CURRENCY::COINS, 0);
    (void)Owned("hats", "cap", 1);
    const auto catalogue = Catalogue();
    // The last reference fails: nothing of the list may stay, not even the compensation.
    const auto failed = Settle(ShopController::UnlockMultipleShopProductSequential(
        catalogue, {Ref("potions", "heal", 2), Ref("hats", "cap", 1), Ref("potions", "heal", -5)},
        CURRENCY::COINS));
    EXPECT_EQ(failed.message(), ShopController::QUANTITY_BELOW_0);
    EXPECT_EQ(Quantity("potions", "heal"), 0);
    EXPECT_EQ(Balance(CURRENCY::COINS), 0);
    EXPECT_EQ(Settle(ShopController::UnlockMultipleShopProducts(
                         {Ref("potions", "heal", 1), Ref("hats", "nothing", 1)}, CURRENCY::COINS))
                  .value.has_value(),
              false);
    EXPECT_EQ(Quantity("potions", "heal"), 0);

    // A list that holds: the compensated product is left out of the result.
    const auto granted = Resolved(ShopController::UnlockMultipleShopProducts(
        {Ref("potions", "heal", 2), Ref("hats", "cap", 1), Ref("skins", "red", 1)},
        CURRENCY::COINS));
    ASSERT_EQ(granted.size(), 2U);
    EXPECT_EQ(granted[0], Product("potions", "heal"));
    EXPECT_EQ(granted[1], Product("skins", "red"));
    EXPECT_EQ(Balance(CURRENCY::COINS), 10);
    RestartProcess();
    EXPECT_EQ(Quantity("potions", "heal"), 2) << "saved once at the end";
    EXPECT_EQ(Quantity("skins", "red"), 1);
}

// --- reads and activation ---

TEST_F(ShopControllerTest, LevelReadsAndTheRandomDraw) {
    EXPECT_EQ(Resolved(ShopController::GetRandomShopProductByLevelAndCategory("hats", 1)),
              Product("hats", "crown"));
    EXPECT_EQ(Settle(ShopController::GetRandomShopProductByLevelAndCategory("hats", 3)).message(),
              "Get random shopProduct : The category hats does not contain 3 products");
    (void)Owned("potions", "mana", 1);
    const auto mine = Resolved(ShopController::GetMineCategory("potions"));
    ASSERT_EQ(mine.size(), 1U);
    EXPECT_TRUE(mine.Contains("mana"));
}

TEST_F(ShopControllerTest, ActivationFollowsTheCategoryRule) {
    for (const auto& [category, first, second] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"hats", "cap", "crown"},
             {"skins", "red", "blue"},
             {"potions", "heal", "mana"},
             {"flags", "north", "south"}}) {
        (void)Owned(category, first, 1);
        (void)Owned(category, second, 1);
    }
    EXPECT_EQ(Settle(ShopController::ActivateProduct(Product("skins", "red"))).message(), "");
    EXPECT_EQ(Settle(ShopController::ActivateProduct(Product("skins", "blue"))).message(), "");
    EXPECT_FALSE(Product("skins", "red")->Activated) << "3: the new one replaces";
    EXPECT_TRUE(Product("skins", "blue")->Activated);

    (void)Resolved(ShopController::ActivateProduct(Product("hats", "cap")));
    EXPECT_EQ(Settle(ShopController::ActivateProduct(Product("hats", "crown"))).message(),
              ShopController::MULTI_ACTIVATIONS_REFUSED);
    EXPECT_FALSE(Product("hats", "crown")->Activated);

    (void)Resolved(ShopController::ActivateProduct(Product("potions", "heal")));
    (void)Resolved(ShopController::ActivateProduct(Product("potions", "mana")));
    EXPECT_EQ(Resolved(ShopController::GetCategoryAllActivated("potions")).size(), 2U);

    (void)Resolved(ShopController::ActivateProduct(Product("flags", "north")));
    EXPECT_EQ(Settle(ShopController::ActivateProduct(Product("flags", "south"))).message(),
              std::string(ShopController::MULTI_ACTIVATION_UNKNOWN) + "0");

    // A product not owned is refused; a copy activates the catalogue's own product.
    (void)Owned("hats", "crown", 0);
    EXPECT_EQ(Settle(ShopController::ActivateProduct(Product("hats", "crown"))).message(),
              ShopController::ACTIVATE_NOT_OWNED);
    (void)Owned("skins", "red", 1);
    auto copy =
        ShopProduct::Create(Product("skins", "red")->ToJSON(), Product("skins", "red")->Category());
    EXPECT_EQ(Resolved(ShopController::ActivateProduct(copy)), Product("skins", "red"));
    EXPECT_TRUE(Product("skins", "red")->Activated);

    const auto all = Resolved(ShopController::GetAllActivated());
    EXPECT_TRUE(all.at("product_packs").empty());
    const auto first = Resolved(ShopController::GetActivated());
    EXPECT_FALSE(first.contains("product_packs"));
    EXPECT_EQ(first.at("skins"), Product("skins", "red"));
}

TEST_F(ShopControllerTest, TheCategoryDefaultIsActivatedWhenNoneIs) {
    EXPECT_EQ(Settle(ShopController::GetCategoryActivated("skins", std::nullopt)).message(),
              std::string(ShopController::NONE_ACTIVATED) + "skins");
    EXPECT_EQ(Settle(ShopController::GetCategoryActivated("skins", "red")).message(),
              ShopController::ACTIVATE_NOT_OWNED);
    (void)Owned("skins", "red", 1);
    EXPECT_EQ(Resolved(ShopController::GetCategoryActivated("skins", "red")),
              Product("skins", "red"));
    EXPECT_TRUE(Product("skins", "red")->Activated);
}

TEST_F(ShopControllerTest, TheStartingInventoryIsGrantedOncePerPlayer) {
    (void)Resolved(ShopController::LoadStartingInventory());
    EXPECT_EQ(Quantity("potions", "heal"), 3);
    EXPECT_EQ(Quantity("hats", "cap"), 1);
    (void)Owned("potions", "heal", 10);
    RestartProcess();
    (void)Resolved(ShopController::LoadStartingInventory());
    EXPECT_EQ(Quantity("potions", "heal"), 10) << "later starts leave the holdings alone";

    // A new player (the shop's data reset) gets the pack again.
    ShopSDK::Reset();
    RestartProcess();
    (void)Resolved(ShopController::LoadStartingInventory());
    EXPECT_EQ(Quantity("potions", "heal"), 3);
}

TEST_F(ShopControllerTest, AnApplicationWithoutAShopModuleGrantsNothing) {
    Ship("application.json", R"([{"slug": "dunmere", "name": "Dunmere"}])");
    RestartProcess();
    (void)Resolved(ShopController::LoadStartingInventory());
    EXPECT_EQ(Quantity("potions", "heal"), 0);
}

// --- against the backend ---

class OnlineShopControllerTest : public ShopControllerTest {
  protected:
    void SetUp() override {
        ShopControllerTest::SetUp();
        GoOnline();
    }
};

TEST_F(OnlineShopControllerTest, WritesResolveLocallyAndMergeTheBackendsAnswers) {
    SetBalance(CURRENCY::COINS, 100);
    const auto heal = Product("potions", "heal");
    routes().SetQuantity("potions", "heal", 5);  // the backend knows better
    const auto bought = Resolved(ShopController::Buy(heal, CURRENCY::COINS, 1));
    EXPECT_EQ(bought->Quantity, 1) << "resolved before the reply";
    ASSERT_TRUE(StepUntil([&] { return heal->Quantity == 6; }));
    const auto buy = backend().Requests(ShopController::BUY_ROUTE).at(0);
    EXPECT_EQ(buy.fields.at("currency"), "coins");
    EXPECT_EQ(buy.fields.at("quantity"), "1");
    EXPECT_EQ(Product("potions", "heal"), heal) << "merged into the same object";

    // Each answer's product replaces the local values in the catalogue's own object.
    routes().SetQuantity("potions", "heal", 9);
    (void)Resolved(ShopController::UseProduct(heal, 1));
    EXPECT_EQ(heal->Quantity, 5);
    ASSERT_TRUE(StepUntil([&] { return heal->Quantity == 8; }));

    (void)Resolved(ShopController::ActivateProduct(heal));
    ASSERT_TRUE(StepUntil([&] { return routes().Activated("potions", "heal"); }));

    // Signed unlocks: the backend checks the signature before it grants.
    routes().SetQuantity("potions", "heal", 20);
    (void)Resolved(ShopController::UnlockShopProduct("potions", "heal", 1, CURRENCY::NONE));
    EXPECT_EQ(heal->Quantity, 9);
    ASSERT_TRUE(StepUntil([&] { return heal->Quantity == 21; }));
    routes().SetQuantity("potions", "mana", 5);
    (void)Resolved(ShopController::UnlockMultipleShopProducts(
        {Ref("skins", "blue", 1), Ref("potions", "mana", 2)}, CURRENCY::NONE));
    const auto mana = Product("potions", "mana");
    ASSERT_TRUE(StepUntil([&] { return mana->Quantity == 7; }));
    EXPECT_EQ(routes().Quantity("skins", "blue"), 1);
    EXPECT_EQ(Product("potions", "mana"), mana);
}

TEST_F(OnlineShopControllerTest, ARefusedLocalActivationSendsNothing) {
    (void)Owned("hats", "cap", 1);
    (void)Owned("hats", "crown", 1);
    (void)Resolved(ShopController::ActivateProduct(Product("hats", "cap")));
    ASSERT_TRUE(StepUntil([&] { return backend().Hits(ShopController::ACTIVATE_ROUTE) == 1; }));
    EXPECT_FALSE(Settle(ShopController::ActivateProduct(Product("hats", "crown"))).value);
    for (int frame = 0; frame < 10; ++frame) {
        Step();
    }
    EXPECT_EQ(backend().Hits(ShopController::ACTIVATE_ROUTE), 1);
}

TEST_F(OnlineShopControllerTest, BuyUniqueResolvesTheBackendsProductsOrGivesTheMoneyBack) {
    SetBalance(CURRENCY::SOFT, 20);
    routes().SetQuantity("potions", "mana", 7);
    const auto bought =
        Resolved(ShopController::BuyUnique(Product("potions", "mana"), CURRENCY::SOFT, 2));
    ASSERT_EQ(bought.size(), 1U);
    EXPECT_EQ(bought[0], Product("potions", "mana"));
    EXPECT_EQ(bought[0]->Quantity, 9);
    EXPECT_EQ(Balance(CURRENCY::SOFT), 10);

    backend().SetReply(ShopController::BUY_ROUTE,
                       {200, BackendTests::TestBackend::Refusal(703, "Not enough coins")});
    EXPECT_EQ(
        Settle(ShopController::BuyUnique(Product("potions", "mana"), CURRENCY::SOFT, 1)).message(),
        "Not enough coins");
    EXPECT_EQ(Balance(CURRENCY::SOFT), 10) << "given back";
    EXPECT_EQ(Product("potions", "mana")->Quantity, 9);
}

TEST_F(OnlineShopControllerTest, PooledShopRequestsReplayOnceTheHostResolvesAgain) {
    SetBalance(CURRENCY::COINS, 100);
    const auto heal = Product("potions", "heal");
    BackendTests::TestBackend::Unreachable(
        transport(), Vorlin::Services::GamingCloud::WorkspaceSettings::StageHost());
    (void)Resolved(ShopController::Buy(heal, CURRENCY::COINS, 2));
    ASSERT_TRUE(StepUntil([&] { return DataLoader::REQUESTS_POOL().Requests().size() == 1; }));
    EXPECT_EQ(heal->Quantity, 2);

    backend().Attach(transport());
    (void)Resolved(ShopController::UseProduct(heal, 1));
    ASSERT_TRUE(StepUntil([&] { return backend().Hits(ShopController::USE_ROUTE) == 1; }));
    EXPECT_EQ(backend().Hits(ShopController::BUY_ROUTE), 1) << "replayed first";
    ASSERT_TRUE(StepUntil([&] { return routes().Quantity("potions", "heal") == 1; }));
}

}  // namespace
