// The game shop on the shipped maps: its button and panel, buying the packs through the purchase
// flow on the store simulator, the price labels, the settings drawer and its restore button, and
// a purchase the store delivers again at start.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Boot/GameManager.h"
#include "game/Boot/GameState.h"
#include "game/Economy/PopUpBoosts.h"
#include "game/Excavation/ExcavationController.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/InAppPurchasePriceTextSetter.h"
#include "game/Screens/RestorePurchaseButtonUI.h"
#include "game/Screens/SettingsButtonUI.h"
#include "game/Screens/ShopPacks.h"
#include "game/Screens/ShopPanelUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace {

using Dunmere::Find;
using Dunmere::ShopPanelUI;
using Engine::LogType;
using Platform::StorePurchaseOutcome;
using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::Monetization::IAPConfigType;
using Vorlin::Services::Monetization::IAPProduct;
using Vorlin::Services::Monetization::IMonetizationPurchases;
using Vorlin::Services::Monetization::MonetizationManager;
using Vorlin::Services::Monetization::MonetizationServices;

// Drives the shop from its button to the granted packs, with a store simulator or a hand-settled
// promise answering in place of a real store. A test prepares the front and the purchases factory,
// boots the first map and waits for purchases to be ready before it buys. A purchase then passes
// from the panel to the store and back as a saved count or boost time, and the tests follow it
// through the wait screen, the log, the store's pending transactions and the packs still owed.
// Save and store contents outlive a restart, which is how repeated grants are caught.
constexpr const char* kShopButton = "Canvas/ShopButton";
constexpr const char* kPanel = "Canvas/ShopMenu/Panel";
constexpr const char* kLoading = "Canvas/IAPLoading";
constexpr const char* kSettingsButton = "Canvas/Settings/Button";
constexpr const char* kDrawer = "Canvas/Settings/Drawer";
constexpr const char* kRestore = "Canvas/Settings/Drawer/Restore";
constexpr const char* kInstantKey = "num_iap_excavation";

// Builds the path of one part of a pack's row. Pack("LargeChestDelivery", "Buy/Price") ends in
// Packs/LargeChestDelivery/Buy/Price, and without a second argument the path is that of the buy
// button.
std::string Pack(const char* row, const char* part = "Buy") {
    return std::string("Canvas/ShopMenu/Panel/Window/Packs/") + row + "/" + part;
}

// Purchases whose restore the test settles.
class RestoringPurchases final : public TestHarness::NoPurchases {
  public:
    // The promise is shared with the test, which keeps its own pointer to settle it after the
    // request has been made.
    explicit RestoringPurchases(std::shared_ptr<Platform::Promise<std::vector<IAPProduct>>> next)
        : next_(std::move(next)) {}
    // Reads the promise at the time of the call, so a new one assigned through the shared pointer
    // is what the next restore receives.
    Platform::Promise<std::vector<IAPProduct>> RestorePurchases() override { return *next_; }

  private:
    std::shared_ptr<Platform::Promise<std::vector<IAPProduct>>> next_;
};

class ShopPanelTest : public BootTests::BootTest {
  protected:
    // Three packs at prices of the test's own; the others at the store's default.
    static Platform::StorePurchasingSimulatorSettings Store(double initializeSeconds = 0.5) {
        Platform::StorePurchasingSimulatorSettings settings;
        // A longer delay keeps purchases unready while the map is already up, which the price
        // label test needs.
        settings.initializeSeconds = initializeSeconds;
        for (const auto& [id, price] :
             {std::pair{"small_chest", "$1.49"}, std::pair{"large_chest", "$4.49"},
              std::pair{"small_profit", "$0.79"}}) {
            Platform::StoreProductListing listing;
            // The ids must match those the packs are sold under, or the prices set here would not
            // reach their labels. "small_chest" becomes "com.dunmere.shop.small_chest".
            listing.storeSpecificId = std::string("com.dunmere.shop.") + id;
            listing.priceString = price;
            settings.products.push_back(listing);
        }
        return settings;
    }
    // Outside Europe, advertising that starts at once and the shipped purchase flow.
    void FrontWithPurchases() {
        ReadyFront();
        // Set after ReadyFront and before the boot, so that this choice of factory is the one in
        // force when the run starts.
        MonetizationServices::SetPurchasesFactory(nullptr);
    }
    // The first map with purchases ready; the store's settings from the asset when none given.
    void BootMap0(std::optional<Platform::StorePurchasingSimulatorSettings> store = Store()) {
        FrontWithPurchases();
        Boot({.store = std::move(store)});
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";
        // The map and the purchases become ready separately, so each has its own wait. Buying
        // before this point would test the start of the store and not the purchase.
        ASSERT_TRUE(StepUntil([] { return MonetizationManager::Instance().IAPCorrectlyInit(); }))
            << "purchases did not start";
        Step(2);
    }
    // Ends the run and starts another on the same save and store. The front and the factory are
    // prepared again before Restart, as they are for a first boot.
    void RestartMap0() {
        Step();
        FrontWithPurchases();
        Restart();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load again";
        ASSERT_TRUE(StepUntil([] { return MonetizationManager::Instance().IAPCorrectlyInit(); }));
        Step(2);
    }
    // Instant excavations bought and not yet collected; a missing key reads as 0.
    static int Instant() { return DataSave::Get<int>(kInstantKey, 0); }
    // Every instant excavation handed out counts one try.
    static int Tries() { return Find<Dunmere::ExcavationController>()->numTry(); }
    // A find can come up in any of the three panels, so one of them being shown is enough.
    [[nodiscard]] bool AResultShows() const {
        for (const char* panel : {"ArtifactPanel", "MoneyPanel", "MapPanel"}) {
            if (Shown(std::string("Canvas/ExcavationPanels/") + panel)) {
                return true;
            }
        }
        return false;
    }
    // Counts the log lines that contain the fragment, each line once. Compare counts from before
    // and after an action, because earlier lines are counted too.
    [[nodiscard]] std::size_t LinesWith(const std::string& fragment) {
        std::size_t count = 0;
        for (const auto& line : log().lines()) {
            count += line.text.find(fragment) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

// Each real pack yields a value from exactly one of the three lookups and 0 from the others. A
// different capital or a trailing space is enough to get 0 from all three.
TEST_F(ShopPanelTest, ThePackTableMatchesNamesExactlyAndByKind) {
    struct Case {
        const char* name;
        int excavations;
        float speed;
        float profit;
    };
    for (const Case& c :
         {Case{"Small chest delivery", 8, 0, 0}, Case{"Large chest delivery", 20, 0, 0},
          Case{"Enormous chest delivery", 50, 0, 0}, Case{"Small speed boost", 0, 599, 0},
          Case{"Large speed boost", 0, 2999, 0}, Case{"Enormous speed boost", 0, 7199, 0},
          Case{"Small profit boost", 0, 0, 599}, Case{"Large profit boost", 0, 0, 2999},
          Case{"Enormous profit boost", 0, 0, 7199}, Case{"large chest delivery", 0, 0, 0},
          Case{"Large chest delivery ", 0, 0, 0}, Case{"", 0, 0, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShopPanelUI::GetNumInstantExcavation(c.name), c.excavations);
        EXPECT_EQ(ShopPanelUI::GetTimeSpeedBoost(c.name), c.speed);
        EXPECT_EQ(ShopPanelUI::GetTimeProfitBoost(c.name), c.profit);
    }
}

TEST_F(ShopPanelTest, AnAscendedPlayerBuysAChestDeliveryThatShowsItsFirstResultAndClosesThePanel) {
    BootMap0();
    EXPECT_FALSE(Shown(kShopButton)) << "hidden until the player has ascended";
    // Saved ahead of the restart, because the button is expected to appear in the next run.
    DataSave::Set(Dunmere::GameManager::HasAscendedKey, true);
    RestartMap0();
    ASSERT_TRUE(Shown(kShopButton));
    EXPECT_FALSE(Shown(kLoading));

    ASSERT_TRUE(Click(kShopButton));
    Step();
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(TextOf(Pack("LargeChestDelivery", "Buy/Price")), "$4.49");
    EXPECT_EQ(TextOf(Pack("LargeChestDelivery", "Name")), "Large chest delivery");

    ASSERT_TRUE(Click(Pack("LargeChestDelivery")));
    // Checked with no step after the click, so the wait screen has to be up before the click
    // returns. It could otherwise miss a frame in which the player taps again.
    EXPECT_TRUE(Shown(kLoading)) << "the wait screen while the store answers";
    // Asked again while the store answers: one purchase, granted once.
    Find<ShopPanelUI>()->GetInstantArtifact("Large chest delivery");
    // The repeated request is turned away with a warning, not an error, so the error count at the
    // end still has to be zero.
    EXPECT_TRUE(log().Contains(LogType::Warning, "is being bought already"));
    EXPECT_FALSE(AResultShows());
    ASSERT_TRUE(StepUntil([this] { return !Shown(kLoading); }, 3.0));
    // The full twenty are still counted while the first result is on show; showing it does not
    // lower the saved number.
    EXPECT_EQ(Instant(), 20);
    EXPECT_TRUE(AResultShows()) << "the first of the twenty at once";
    EXPECT_FALSE(Shown(kPanel));
    // Both sides must be settled: the store has no transaction waiting and the game owes no pack.
    // Either one left over could lead to a second grant in a later run.
    EXPECT_TRUE(store().PendingTransactions().empty());
    EXPECT_TRUE(Dunmere::ShopPacks::Owed().empty());
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(ShopPanelTest, BoughtBoostTimeStartsThePopUpBoostOnceAndLengthensItAfterwards) {
    // Saved before the first boot, so the shop button is there without a restart.
    DataSave::Set(Dunmere::GameManager::HasAscendedKey, true);
    BootMap0();
    // The reference is kept for the whole test, which holds only while the map is not loaded
    // again.
    auto& boost = *Find<Dunmere::PopUpProfitBoost>();
    ASSERT_FALSE(boost.HasBoost());
    ASSERT_EQ(Dunmere::Game().game.profitMultiplier, 1);

    // Buys through the screen, opening the shop each time, and returns once the wait screen has
    // gone. A failed ASSERT_TRUE in here leaves only the lambda.
    const auto buy = [this](const char* row) {
        ASSERT_TRUE(Click(kShopButton));
        Step();
        ASSERT_TRUE(Click(Pack(row)));
        ASSERT_TRUE(StepUntil([this] { return !Shown(kLoading); }, 3.0));
    };
    buy("SmallProfitBoost");
    EXPECT_TRUE(boost.HasBoost());
    EXPECT_EQ(Dunmere::Game().game.profitMultiplier, 2);
    const float afterFirst = DataSave::Get<float>(Dunmere::PopUpProfitBoost::Key, 0.0f);
    EXPECT_NEAR(afterFirst, 599.0f, 0.01f);

    // More time while it runs: longer, and the coins are not doubled a second time.
    buy("LargeProfitBoost");
    // Still 2 and not 4: the second purchase adds time without applying the multiplier again.
    EXPECT_EQ(Dunmere::Game().game.profitMultiplier, 2);
    // Full addition would give 599 + 2999 = 3598. The bound is about 3589, which leaves some nine
    // seconds for time that runs off during the second purchase.
    EXPECT_GT(DataSave::Get<float>(Dunmere::PopUpProfitBoost::Key, 0.0f), afterFirst + 2990.0f);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(ShopPanelTest, AFailedCancelledOrRefusedPurchaseGrantsNothingAndRemovesTheWaitScreen) {
    BootMap0();
    ShopPanelUI& shop = *Find<ShopPanelUI>();
    struct Case {
        const char* name;
        void (ShopPanelUI::*buy)(const std::string&);
        std::optional<StorePurchaseOutcome> outcome;  // none: refused before the store
        const char* logged;
    };
    // The first two cases reach the store and fail there. The others are refused by name: one pack
    // does not exist, and two are real packs asked for through the method of another kind.
    const Case cases[] = {
        {"Small chest delivery", &ShopPanelUI::GetInstantArtifact,
         StorePurchaseOutcome::UserCancelled, "UserCancelled"},
        {"Small chest delivery", &ShopPanelUI::GetInstantArtifact,
         StorePurchaseOutcome::PaymentDeclined, "PaymentDeclined"},
        {"Huge chest delivery", &ShopPanelUI::GetInstantArtifact, std::nullopt,
         "The shop has no pack \"Huge chest delivery\""},
        {"Small chest delivery", &ShopPanelUI::GetSpeedBoost, std::nullopt,
         "The shop has no pack \"Small chest delivery\""},
        {"Large profit boost", &ShopPanelUI::GetInstantArtifact, std::nullopt,
         "The shop has no pack \"Large profit boost\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Index 0 is the small chest, the first product Store() lists and the only one the store
        // is asked for here. The outcome is changed in the running simulator, so each case needs
        // no new boot.
        store().settings().products[0].purchaseOutcome =
            c.outcome.value_or(StorePurchaseOutcome::Success);
        // Opened directly, since this player has not ascended and the shop button is hidden.
        shop.ShowPanel();
        const std::size_t asked = LinesWith("InitiatePurchase");
        (shop.*c.buy)(c.name);
        if (c.outcome) {
            EXPECT_TRUE(Shown(kLoading));
        }
        // Long enough for the store's answer to arrive, so a wait screen that is still up would be
        // a real failure.
        StepSeconds(1.5);
        EXPECT_FALSE(Shown(kLoading));
        EXPECT_TRUE(Shown(kPanel)) << "the panel stays";
        // Tells the two kinds of failure apart: one new request for a case that reaches the store,
        // none for a refused name.
        EXPECT_EQ(LinesWith("InitiatePurchase") - asked, c.outcome ? 1u : 0u);
        // A rejection as an exception, a refused name as an error.
        EXPECT_TRUE(log().Contains(c.outcome ? LogType::Exception : LogType::Error, c.logged));
        // Without this, a message from an earlier case could satisfy the check of a later one.
        log().Clear();
    }
    // Checked after all the cases, so a grant made by any of them would show up here.
    EXPECT_EQ(Instant(), 0);
    EXPECT_FALSE(AResultShows());
    EXPECT_TRUE(store().PendingTransactions().empty());
    EXPECT_TRUE(Dunmere::ShopPacks::Owed().empty());

    // A refused name leaves the flow usable.
    store().settings().products[0].purchaseOutcome = StorePurchaseOutcome::Success;
    shop.GetInstantArtifact("Small chest delivery");
    ASSERT_TRUE(StepUntil([this] { return !Shown(kLoading); }, 3.0));
    EXPECT_EQ(Instant(), 8);
}

TEST_F(ShopPanelTest, PriceLabelsShowTheirPlaceholderUntilTheStoreAnswers) {
    // The store answers well after the map is up.
    FrontWithPurchases();
    Boot({.store = Store(5.0)});
    ASSERT_TRUE(StepUntilMap(1));
    // Guards the test's premise: with the store already ready, the labels would never need their
    // placeholders.
    ASSERT_FALSE(MonetizationManager::Instance().IAPCorrectlyInit());

    // perso picks the label class that carries its own default price; defaultPrice is not used for
    // the other class.
    struct Case {
        bool perso;
        const char* bundle;
        float defaultPrice;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {true, "com.dunmere.shop.small_chest", 1.99f, "$1.99", "$1.49"},
        {false, "com.dunmere.shop.small_profit", 0, "$...", "$0.79"},
        {true, "", 2.5f, "$2.5", "$2.5"},
        {false, "com.dunmere.shop.unknown", 0, "$...", "$..."},
    };
    std::vector<Engine::UI::Text*> labels;
    for (const Case& c : cases) {
        auto* object = Engine::GameObject::Create("PriceLabel");
        // Kept inactive while the components are added, so the product id and default price are in
        // place before the label becomes active.
        object->SetActive(false);
        labels.push_back(object->AddComponent<Engine::UI::Text>());
        if (c.perso) {
            auto* setter = object->AddComponent<Dunmere::InAppPurchasePriceTextSetterPerso>();
            setter->inAppBundle = c.bundle;
            setter->_defaultPrice = c.defaultPrice;
        } else {
            object->AddComponent<Dunmere::InAppPurchasePriceTextSetter>()->inAppBundle = c.bundle;
        }
        object->SetActive(true);
    }
    // A label gone before the store answers is left alone.
    auto* gone = Engine::GameObject::Create("GoneLabel");
    gone->AddComponent<Engine::UI::Text>();
    gone->AddComponent<Dunmere::InAppPurchasePriceTextSetter>()->inAppBundle =
        "com.dunmere.shop.small_chest";
    // Destroyed after its setter was added but before the store is ready, so the store's answer
    // comes when the label no longer exists.
    Engine::Destroy(gone);

    // These frames must fit well inside the five seconds the store takes. The label with a default
    // shows it ("$1.99" for 1.99), and the one without shows "$...".
    Step(30);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(cases[i].bundle);
        EXPECT_EQ(labels[i]->text(), cases[i].before);
    }
    ASSERT_TRUE(StepUntil([] { return MonetizationManager::Instance().IAPCorrectlyInit(); }));
    Step(2);
    // Known products change to the store's price, such as "$1.99" to "$1.49". An id the store does
    // not list keeps its placeholder.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(cases[i].bundle);
        EXPECT_EQ(labels[i]->text(), cases[i].after);
    }
}

TEST_F(ShopPanelTest, EveryShippedPackButtonBuysAConfiguredProductAndShowsItsShippedPrice) {
    // With no settings passed, the prices come from the shipped asset. The small chest then reads
    // $1.99 and not the $1.49 of Store(), which shows where the price came from.
    BootMap0(std::nullopt);
    Find<ShopPanelUI>()->ShowPanel();
    Step(2);
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"SmallChestDelivery", "$1.99"},    {"LargeChestDelivery", "$4.99"},
        {"EnormousChestDelivery", "$9.99"}, {"SmallSpeedBoost", "$0.99"},
        {"LargeSpeedBoost", "$2.99"},       {"EnormousSpeedBoost", "$5.99"},
        {"SmallProfitBoost", "$0.99"},      {"LargeProfitBoost", "$2.99"},
        {"EnormousProfitBoost", "$5.99"}};
    // Speed and profit packs of the same size cost the same, so these prices alone do not prove
    // that a row is tied to the right product.
    for (const auto& [row, price] : rows) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(CanClick(Pack(row)));
        EXPECT_EQ(TextOf(Pack(row, "Buy/Price")), price);
    }
    // The chest rows buy their own packs.
    ASSERT_TRUE(Click(Pack("EnormousChestDelivery")));
    ASSERT_TRUE(StepUntil([this] { return !Shown(kLoading); }, 3.0));
    // Of the chest packs only the enormous one gives 50, so the count identifies the pack that was
    // bought.
    EXPECT_EQ(Instant(), 50);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(ShopPanelTest, TheSettingsDrawerOpensAndItsRestoreLogsWhatTheStoreFoundAndClosesIt) {
    auto restore = std::make_shared<Platform::Promise<std::vector<IAPProduct>>>();
    ReadyFront();
    // The lambda holds its own share of the promise, so every purchases object it makes answers
    // from the one this test settles. It has to be installed before Boot.
    MonetizationServices::SetPurchasesFactory(
        [restore] { return std::make_unique<RestoringPurchases>(restore); });
    Boot();
    ASSERT_TRUE(StepUntilMap(1));
    Step(2);
    auto& settings = *Find<Dunmere::SettingsButtonUI>();
    EXPECT_FALSE(Shown(kDrawer));

    // The button toggles the drawer.
    ASSERT_TRUE(Click(kSettingsButton));
    // Gives the drawer time to finish moving before its visibility is checked.
    StepSeconds(0.5);
    EXPECT_TRUE(settings._isOpen);
    EXPECT_TRUE(Shown(kDrawer));
    ASSERT_TRUE(Click(kSettingsButton));
    StepSeconds(0.5);
    EXPECT_FALSE(settings._isOpen);
    EXPECT_FALSE(Shown(kDrawer));

    // The drawer closes as the request starts; the wait screen stays until the store answers.
    ASSERT_TRUE(Click(kSettingsButton));
    StepSeconds(0.5);
    ASSERT_TRUE(Click(kRestore));
    // Checked before any step: the open state changes within the click, while the drawer itself is
    // given half a second to disappear.
    EXPECT_FALSE(settings._isOpen);
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(kDrawer));
    EXPECT_TRUE(Shown(kLoading));
    restore->Resolve({IAPProduct("com.dunmere.shop.large_chest", IAPConfigType::CONSOMABLE,
                                 "Large chest delivery"),
                      IAPProduct("com.dunmere.noads", IAPConfigType::NON_CONSOMABLE, "NoAds")});
    // The log is read straight after Resolve, so the found products have to be logged before it
    // returns. The wait screen gets one more step to go.
    EXPECT_TRUE(log().Contains(LogType::Log, "Restore found Large chest delivery"));
    EXPECT_TRUE(log().Contains(LogType::Log, "Restore found NoAds"));
    Step();
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_EQ(Instant(), 0) << "a restore grants nothing";

    // A failed restore is logged and removes the wait screen too.
    *restore = Platform::Promise<std::vector<IAPProduct>>();
    // The drawer is closed by now, so the component is called directly and not through a click.
    // The promise was replaced just before because the first one is already settled.
    FindPath(kRestore)->GetComponent<Dunmere::RestorePurchaseButtonUI>()->RestorePurchase();
    Step();
    EXPECT_TRUE(Shown(kLoading));
    restore->Reject(std::runtime_error("Restoring Failed"));
    Step();
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_TRUE(log().Contains(LogType::Exception, "Restoring Failed"));
}

TEST_F(ShopPanelTest, APackPaidInARunThatEndedBeforeItsGrantIsGrantedOnceTheMapIsUpAndOnlyOnce) {
    // The store still holds a purchase from the run that ended before the game took it.
    data().Write("data/vendors/store-simulator.json", R"({
        "nextTransaction": 8,
        "pending": [{"transactionId": "simulated-transaction-0007",
                     "productId": "com.dunmere.shop.large_chest",
                     "storeSpecificId": "com.dunmere.shop.large_chest",
                     "type": "Consumable",
                     "receipt": "{\"Store\": \"GooglePlay\", \"TransactionID\": \"simulated-transaction-0007\", \"Payload\": \"paid earlier\"}"}],
        "owned": []
    })");
    // The store's file is written before this boot, so the simulator starts with the old
    // transaction still pending. Its product is the large chest, worth 20.
    BootMap0();
    // The pending list empties only when the purchase has been dealt with, so waiting for it also
    // proves that the store was told.
    ASSERT_TRUE(StepUntil([this] { return store().PendingTransactions().empty(); }));
    Step(2);
    EXPECT_EQ(Instant(), 20);
    EXPECT_TRUE(AResultShows());
    EXPECT_TRUE(Dunmere::ShopPacks::Owed().empty());

    // Granted once: the run's end collects the twenty, and the next run grants none again.
    RestartMap0();
    // Leaves time for a late second delivery to arrive, which the checks below would then catch.
    StepSeconds(2.0);
    // The twenty have moved from the saved count to the tries, leaving 0 to collect. A second
    // grant would make the saved count 20 again.
    EXPECT_EQ(Tries(), 20);
    EXPECT_EQ(Instant(), 0);
    EXPECT_FALSE(AResultShows());

    // A purchase granted in its own run is not granted again either.
    Find<ShopPanelUI>()->GetInstantArtifact("Small chest delivery");
    ASSERT_TRUE(StepUntil([this] { return !Shown(kLoading); }, 3.0));
    EXPECT_EQ(Instant(), 8);
    RestartMap0();
    StepSeconds(2.0);
    // The 20 from the first pack plus the 8 from this one. Granting either pack twice would raise
    // the tries or leave a count behind.
    EXPECT_EQ(Tries(), 28);
    EXPECT_EQ(Instant(), 0);
    EXPECT_TRUE(store().PendingTransactions().empty());
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

}  // namespace
