#pragma once
// Fixture of the shop's service tests: the backend fixture with a small catalogue shipped as
// "shop_catalogue.json" and sold by the backend's shop routes, an application record whose
// "shop" module names the starting pack, and helpers to read the player's catalogue and wallets.
// The build's offline account mode holds unless a test calls GoOnline().
//
// The catalogue: "hats" (single ownership, a second activation refused), "skins" (single
// ownership, a new activation replaces the active one), "potions" (multiple ownership, several
// active at once), "flags" (an activation mode of 0) and "product_packs" with the pack
// "starter" (3 heal, 1 cap).
#include <memory>
#include <string>

#include "../environment/Backend/BackendTest.h"
#include "Backend/ShopRoutes.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/SDK/AccountMode.h"
#include "sdk/shop/MoneyController.h"
#include "sdk/shop/ShopController.h"
#include "sdk/shop/ShopSDK.h"

namespace ShopTests {

inline constexpr const char* kCatalogue = R"({
 "hats": {"category_id": "hats", "name": "Hats", "multiOwnership": false, "multiActivations": 2,
  "products": [
   {"category_id": "hats", "product_id": "cap", "name": "Cap", "level": 0, "order": 10,
    "released": true, "prices": {"coins": 100, "premium_currency": 0}},
   {"category_id": "hats", "product_id": "crown", "name": "Crown", "level": 1, "order": 2,
    "released": true, "prices": {"coins": 500, "IAP": {"price": 199, "currency": "USD"}}}]},
 "skins": {"category_id": "skins", "multiOwnership": false, "multiActivations": 3,
  "products": [
   {"category_id": "skins", "product_id": "red", "level": 2, "released": true},
   {"category_id": "skins", "product_id": "blue", "level": 2, "released": true}]},
 "potions": {"category_id": "potions", "multiOwnership": true, "multiActivations": 1,
  "products": [
   {"category_id": "potions", "product_id": "heal", "name": "Heal", "level": 0, "released": true,
    "prices": {"coins": 10}},
   {"category_id": "potions", "product_id": "mana", "level": 3, "released": true,
    "prices": {"soft_currency": 5}}]},
 "flags": {"category_id": "flags", "multiOwnership": false,
  "products": [
   {"category_id": "flags", "product_id": "north", "released": true},
   {"category_id": "flags", "product_id": "south", "released": true}]},
 "product_packs": {"category_id": "product_packs", "multiOwnership": false,
  "products": [
   {"category_id": "product_packs", "product_id": "starter", "released": true, "content": [
     {"category_id": "potions", "product_id": "heal", "quantity": 3},
     {"category_id": "hats", "product_id": "cap", "quantity": 1}]}]}
})";

inline constexpr const char* kApplication =
    R"([{"slug": "dunmere", "name": "Dunmere", "versionNumber": "1.4.0",
         "modules": {"shop": {"starting_inventory": "starter"}}}])";

class ShopTest : public BackendTests::BackendTest {
  protected:
    using CURRENCY = Vorlin::Services::Shop::CURRENCY;
    using ShopController = Vorlin::Services::Shop::ShopController;
    using ShopSDK = Vorlin::Services::Shop::ShopSDK;
    using MoneyController = Vorlin::Services::Shop::MoneyController;
    using ShopCataloguePtr = Vorlin::Services::Shop::ShopCataloguePtr;
    using ShopProductPtr = Vorlin::Services::Shop::ShopProductPtr;

    void SetUp() override {
        BackendTest::SetUp();
        Ship("shop_catalogue.json", std::string("[") + kCatalogue + "]");
        Ship("application.json", kApplication);
        routes_ = std::make_unique<BackendTests::ShopRoutes>(kCatalogue);
        routes_->Install(backend());
    }

    [[nodiscard]] BackendTests::ShopRoutes& routes() { return *routes_; }

    // Player routes reach the local backend from now on (until the process-wide reset), with an
    // open player session.
    static void GoOnline() {
        Vorlin::Services::DevTools::AccountMode::SetOffline(false);
        Vorlin::Services::GamingCloud::Session::Instance()->Id = "player-1";
        Vorlin::Services::GamingCloud::Session::Instance()->Token = "token-1";
    }

    // Opens the stage server's administrative member session (for the administrative catalogue).
    static void OpenMemberSession() {
        using Vorlin::Libs::JSON::JSONNodeRef;
        using Vorlin::Services::GamingCloud::ENVIRONMENT;
        const std::string stage(Vorlin::Services::GamingCloud::WorkspaceSettings::StageHost());
        auto login = Vorlin::Libs::JSON::JSONObject::Create();
        login->Add("id", JSONNodeRef(BackendTests::TestBackend::MemberId(stage)));
        login->Add("token", JSONNodeRef(BackendTests::TestBackend::MemberToken(stage)));
        Vorlin::Services::GamingCloud::MemberController::GetSession(ENVIRONMENT::STAGE)
            ->Open(login);
    }

    // The settled value of a promise that must resolve.
    template <class T>
    T Resolved(const Platform::Promise<T>& promise) {
        auto outcome = Settle(promise);
        EXPECT_TRUE(outcome.value) << outcome.message();
        return outcome.value ? *outcome.value : T{};
    }

    ShopCataloguePtr Catalogue() { return Resolved(ShopController::GetCatalogue()); }
    ShopProductPtr Product(const std::string& categoryId, const std::string& productId) {
        return Resolved(ShopController::GetProduct(categoryId, productId));
    }
    int Quantity(const std::string& categoryId, const std::string& productId) {
        const auto product = Product(categoryId, productId);
        return product ? product->Quantity : -1;
    }
    static int Balance(CURRENCY currency) {
        int amount = -1;
        MoneyController::GetWallet(currency).Done(
            [&](const Vorlin::Services::Shop::WalletView& view) { amount = view.Amount; });
        return amount;
    }
    static void SetBalance(CURRENCY currency, int amount) {
        (void)MoneyController::SetWalletBalance(currency, amount);
    }

  private:
    std::unique_ptr<BackendTests::ShopRoutes> routes_;
};

}  // namespace ShopTests
