/*
 * Runs a simulated store through initialisation, purchase, confirmation and restart, with a
 * listener that records what it is told. A test installs a simulator, initialises it with a
 * listener and a catalogue, then steps frames until the simulated delays have passed; the
 * controller handed over on success starts the purchases. Pending and owned transactions live in a
 * records file in the data folder, which is what lets them outlast a store and a runtime. A
 * purchase stays pending until the listener answers Complete or it is confirmed or finished later,
 * and until then each start delivers it again.
 */
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "harness/Harness.h"
#include "platform/vendors/StorePurchasingSimulator.h"

namespace {

using Platform::InitializationFailureReason;
using Platform::Product;
using Platform::ProductType;
using Platform::PurchaseFailureReason;
using Platform::PurchaseProcessingResult;
using Platform::StoreInitOutcome;
using Platform::StorePurchaseOutcome;

// Records what the store tells it, as "Name(arguments)".
class RecordingListener final : public Platform::StoreListener {
  public:
    // Keeping both objects lets a test start purchases later; they stay null when initialisation
    // fails, which the failure test relies on.
    void OnInitialized(std::shared_ptr<Platform::StoreController> c,
                       std::shared_ptr<Platform::StoreExtensionProvider> e) override {
        events.push_back("OnInitialized");
        controller = std::move(c);
        extensions = std::move(e);
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        events.push_back("OnInitializeFailed(" + std::string(Platform::ToString(reason)) + ")");
    }
    // The event and a copy of the product are recorded before the throw, so a test can still see a
    // delivery that ended in an exception.
    PurchaseProcessingResult ProcessPurchase(const Platform::PurchaseEventArgs& purchase) override {
        events.push_back("ProcessPurchase(" + purchase.purchasedProduct.definition.id + ")");
        processed.push_back(purchase.purchasedProduct);
        if (throws) {
            throw std::runtime_error("the reward could not be saved");
        }
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        events.push_back("OnPurchaseFailed(" + product.definition.id + "," +
                         std::string(Platform::ToString(reason)) + ")");
    }

    // Hands over the events and leaves the list empty, so each check covers just what happened
    // since the previous one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    std::vector<Product> processed;
    // Shared ownership lets a test hold the controller after the listener, or even the store, is
    // gone.
    std::shared_ptr<Platform::StoreController> controller;
    std::shared_ptr<Platform::StoreExtensionProvider> extensions;
    // Complete finishes a purchase at once; Pending leaves it to be confirmed later and delivered
    // again at the next start.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    bool throws = false;
};

// The coins have a different id in each store, while the other two products give none and so use
// their own id. The three types matter, since a consumable is not owned after it is finished and a
// non-consumable is.
Platform::ConfigurationBuilder Catalogue() {
    Platform::ConfigurationBuilder builder;
    builder
        .AddProduct("coins_small", ProductType::Consumable,
                    {{Platform::StoreName::GooglePlay, "com.dunmere.coins.small"},
                     {Platform::StoreName::AppleAppStore, "coins.small.ios"}})
        .AddProduct("no_ads", ProductType::NonConsumable)
        .AddProduct("vip", ProductType::Subscription);
    return builder;
}

class StorePurchasingSimulatorTest : public TestHarness::EngineTest {
  protected:
    // The runtime must exist before the store is reset, and at the end the store goes before the
    // runtime does.
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Vendors::ResetStore();
    }
    void TearDown() override {
        Platform::Vendors::ResetStore();
        EngineTest::TearDown();
    }

    // At 60 frames a second, initialisation takes 30 frames and a purchase 60. Just the coins are
    // listed, so the other catalogue products depend on the default listing.
    static Platform::StorePurchasingSimulatorSettings Quick() {
        Platform::StorePurchasingSimulatorSettings settings;
        settings.initializeSeconds = 0.5;
        settings.purchaseSeconds = 1.0;
        Platform::StoreProductListing coins;
        coins.storeSpecificId = "com.dunmere.coins.small";
        coins.title = "Small coins";
        coins.description = "A handful of coins";
        coins.price = 1.99;
        coins.priceString = "1,99 €";
        coins.currencyCode = "EUR";
        settings.products.push_back(coins);
        return settings;
    }

    // The path is worked out from the current runtime on each call, so it should be asked for
    // again after a restart rather than kept.
    std::filesystem::path RecordsFile() {
        return Platform::StorePurchasingSimulator::DefaultRecordsFile(runtime().dataFolder());
    }

    // A simulator over the data folder's records, installed as the process's store.
    Platform::StorePurchasingSimulator& Install(Platform::StorePurchasingSimulatorSettings s) {
        // Constructing the simulator already reads the records file, so a test that needs special
        // contents must write them before this call. The returned reference is good until the
        // process's store is replaced or reset, because ownership moves there.
        auto simulator =
            std::make_unique<Platform::StorePurchasingSimulator>(std::move(s), RecordsFile());
        auto& store = *simulator;
        Platform::Vendors::SetStore(std::move(simulator));
        return store;
    }

    // A new run of the program on the same device: new runtime, the default store over the data
    // folder's records, new listener.
    std::shared_ptr<RecordingListener> Restart(
        PurchaseProcessingResult answer = PurchaseProcessingResult::Complete) {
        // The runtime is replaced before the store, so that the default store is created within
        // the new one. References to the earlier simulator must not be used after this. The new
        // store has its own default settings, not those of Quick.
        StartRuntime();
        Platform::Vendors::ResetStore();
        auto listener = std::make_shared<RecordingListener>();
        listener->answer = answer;
        Platform::Vendors::Store().Initialize(listener, Catalogue());
        StepSeconds(0.5);
        return listener;
    }

    // Rounds up to whole frames and adds one, so that a deadline falling exactly on a frame has
    // surely passed: 0.25 s gives 16 frames, 0.5 s gives 31 and 1 s gives 61.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0)) + 1); }
};

TEST_F(StorePurchasingSimulatorTest, InitialisationListsProductsWithTheirStoreIdsAndMetadata) {
    struct Case {
        const char* store;
        const char* coinsId;
    };
    for (const Case& c : {Case{"GooglePlay", "com.dunmere.coins.small"},
                          Case{"AppleAppStore", "coins.small.ios"}}) {
        SCOPED_TRACE(c.store);
        auto settings = Quick();
        settings.store = c.store;
        // The listing must carry the id the catalogue gives for this store, or the coins would get
        // the default listing instead of this title and price.
        settings.products[0].storeSpecificId = c.coinsId;
        auto& store = Install(settings);
        auto listener = std::make_shared<RecordingListener>();
        store.Initialize(listener, Catalogue());
        EXPECT_TRUE(listener->events.empty());
        // 15 frames are 0.25 s, half of the initialisation time. The 16 that follow make 31, just
        // past the 30 needed.
        Step(15);
        EXPECT_TRUE(listener->events.empty());
        StepSeconds(0.25);
        EXPECT_EQ(listener->Take(), std::vector<std::string>{"OnInitialized"});
        ASSERT_NE(listener->controller, nullptr);
        ASSERT_NE(listener->extensions, nullptr);
        EXPECT_TRUE(store.initialized());

        // This is a local copy, which keeps the pointers found below valid for the rest of the
        // turn.
        const auto products = listener->controller->products();
        ASSERT_EQ(products.all().size(), 3u);
        const Product* coins = products.WithID("coins_small");
        ASSERT_NE(coins, nullptr);
        // Both look-ups lead to the same entry, so the two ids are two keys to one product.
        EXPECT_EQ(coins, products.WithStoreSpecificID(c.coinsId));
        EXPECT_EQ(coins->definition.type, ProductType::Consumable);
        EXPECT_TRUE(coins->availableToPurchase);
        EXPECT_EQ(coins->metadata.localizedTitle, "Small coins");
        EXPECT_EQ(coins->metadata.localizedDescription, "A handful of coins");
        EXPECT_EQ(coins->metadata.localizedPrice, 1.99);
        EXPECT_EQ(coins->metadata.localizedPriceString, "1,99 €");
        EXPECT_EQ(coins->metadata.isoCurrencyCode, "EUR");
        EXPECT_FALSE(coins->hasReceipt());
        // Not listed: offered with the default listing under its own id.
        const Product* noAds = products.WithID("no_ads");
        ASSERT_NE(noAds, nullptr);
        EXPECT_EQ(noAds->definition.storeSpecificId, "no_ads");
        EXPECT_EQ(noAds->metadata.localizedTitle, "no_ads");
        EXPECT_EQ(noAds->metadata.localizedPriceString, "$0.99");
        EXPECT_EQ(products.WithID("missing"), nullptr);
    }

    // Without the default listing, products the store does not list cannot be bought.
    auto settings = Quick();
    // The coins are still listed, so initialisation succeeds; the subscription stays in the
    // product list but is marked as unavailable.
    settings.listUnknownProducts = false;
    Install(settings);
    auto listener = std::make_shared<RecordingListener>();
    Platform::Vendors::Store().Initialize(listener, Catalogue());
    StepSeconds(0.5);
    ASSERT_NE(listener->controller, nullptr);
    EXPECT_FALSE(listener->controller->products().WithID("vip")->availableToPurchase);
    // The refusal arrives with the next frame, without the purchase time of a sale that could go
    // through.
    listener->controller->InitiatePurchase("vip");
    Step();
    EXPECT_EQ(listener->Take(), (std::vector<std::string>{
                                    "OnInitialized", "OnPurchaseFailed(vip,ProductUnavailable)"}));
}

TEST_F(StorePurchasingSimulatorTest, InitialisationFailures) {
    struct Case {
        StoreInitOutcome outcome;
        bool listUnknownProducts;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {StoreInitOutcome::PurchasingUnavailable, true,
         "OnInitializeFailed(PurchasingUnavailable)"},
        {StoreInitOutcome::AppNotKnown, true, "OnInitializeFailed(AppNotKnown)"},
        {StoreInitOutcome::NoProductsAvailable, true, "OnInitializeFailed(NoProductsAvailable)"},
        // The store would start, but offers none of the products.
        {StoreInitOutcome::Success, false, "OnInitializeFailed(NoProductsAvailable)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The default settings list none of the catalogue's products, so with the default listing
        // off there is nothing to offer, even though the scripted outcome is Success.
        Platform::StorePurchasingSimulatorSettings settings;
        settings.initialization = c.outcome;
        settings.listUnknownProducts = c.listUnknownProducts;
        auto& store = Install(settings);
        auto listener = std::make_shared<RecordingListener>();
        store.Initialize(listener, Catalogue());
        StepSeconds(settings.initializeSeconds);
        EXPECT_EQ(listener->Take(), std::vector<std::string>{c.expected});
        EXPECT_FALSE(store.initialized());
        // A failed start hands over no controller, so a caller has nothing to buy with.
        EXPECT_EQ(listener->controller, nullptr);
    }
}

TEST_F(StorePurchasingSimulatorTest, APurchaseCarriesItsReceipt) {
    for (const char* storeName : {"GooglePlay", "AppleAppStore"}) {
        SCOPED_TRACE(storeName);
        auto settings = Quick();
        settings.store = storeName;
        settings.packageName = "org.example.simulated";
        auto& store = Install(settings);
        auto listener = std::make_shared<RecordingListener>();
        store.Initialize(listener, Catalogue());
        StepSeconds(0.5);
        listener->Take();

        listener->controller->InitiatePurchase("no_ads");
        // Half of the purchase time has passed and nothing may be reported yet; the next 31 frames
        // go past the full second.
        Step(30);
        EXPECT_TRUE(listener->events.empty());
        StepSeconds(0.5);
        EXPECT_EQ(listener->Take(), std::vector<std::string>{"ProcessPurchase(no_ads)"});
        ASSERT_EQ(listener->processed.size(), 1u);
        const Product& bought = listener->processed[0];
        ASSERT_TRUE(bought.hasReceipt());
        // The receipt is a JSON object naming the store and the transaction, with the store's own
        // data as a string under "Payload".
        const auto receipt = nlohmann::json::parse(bought.receipt);
        EXPECT_EQ(receipt.at("Store"), storeName);
        EXPECT_EQ(receipt.at("TransactionID"), bought.transactionID);
        EXPECT_FALSE(bought.transactionID.empty());
        const std::string payload = receipt.at("Payload");
        // The Google Play payload is JSON text that holds another JSON text under "json", so it
        // takes two more parses to reach the order. The order id equals the transaction id.
        if (std::string(storeName) == "GooglePlay") {
            const auto decoded = nlohmann::json::parse(payload);
            const auto data = nlohmann::json::parse(decoded.at("json").get<std::string>());
            EXPECT_EQ(data.at("productId"), "no_ads");
            EXPECT_EQ(data.at("orderId"), bought.transactionID);
            EXPECT_EQ(data.at("packageName"), "org.example.simulated");
            EXPECT_FALSE(decoded.at("signature").get<std::string>().empty());
        } else {
            // The App Store payload is not JSON and uses nothing but Base64 characters.
            EXPECT_FALSE(nlohmann::json::accept(payload));
            EXPECT_EQ(payload.find_first_not_of(
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                      std::string::npos);
        }
        // Complete finishes it: nothing pending, the non-consumable is owned.
        EXPECT_TRUE(store.PendingTransactions().empty());
        ASSERT_EQ(store.OwnedProducts().size(), 1u);
        EXPECT_EQ(store.OwnedProducts()[0].transactionId, bought.transactionID);
        // The product list reflects the purchase too, with the same receipt the listener was
        // given.
        EXPECT_EQ(listener->controller->products().WithID("no_ads")->receipt, bought.receipt);
        // Without this the second store would read the records of the first, find the product
        // already owned and refuse the purchase as a duplicate.
        std::filesystem::remove(RecordsFile());
    }
}

TEST_F(StorePurchasingSimulatorTest, FailedAndDuplicatePurchases) {
    auto settings = Quick();
    settings.products[0].purchaseOutcome = StorePurchaseOutcome::UserCancelled;
    auto& store = Install(settings);
    auto listener = std::make_shared<RecordingListener>();
    store.Initialize(listener, Catalogue());
    StepSeconds(0.5);
    listener->Take();
    auto& controller = *listener->controller;

    // The outcome of the listing, after the purchase time; meanwhile another purchase waits.
    controller.InitiatePurchase("coins_small");
    controller.InitiatePurchase("no_ads");
    // An id outside the catalogue is reported as unavailable even while another purchase is
    // running, so that check wins over the one for a pending purchase.
    controller.InitiatePurchase("unknown");
    Step();
    // Both refusals arrive in the first frame, in the order of the requests, and overtake the
    // coins purchase that was started before them.
    EXPECT_EQ(listener->Take(),
              (std::vector<std::string>{"OnPurchaseFailed(no_ads,ExistingPurchasePending)",
                                        "OnPurchaseFailed(unknown,ProductUnavailable)"}));
    StepSeconds(1.0);
    EXPECT_EQ(listener->Take(),
              std::vector<std::string>{"OnPurchaseFailed(coins_small,UserCancelled)"});

    // The settings of an installed store can be changed in place; the next purchase uses the new
    // outcome without another initialisation.
    store.settings().products[0].purchaseOutcome = StorePurchaseOutcome::DuplicateTransaction;
    controller.InitiatePurchase("coins_small");
    StepSeconds(1.0);
    EXPECT_EQ(listener->Take(),
              std::vector<std::string>{"OnPurchaseFailed(coins_small,DuplicateTransaction)"});

    // A consumable can be bought again once finished; an owned non-consumable cannot.
    store.settings().products[0].purchaseOutcome = StorePurchaseOutcome::Success;
    for (const char* id : {"coins_small", "coins_small", "no_ads"}) {
        controller.InitiatePurchase(id);
        StepSeconds(1.0);
    }
    EXPECT_EQ(listener->Take(), (std::vector<std::string>{"ProcessPurchase(coins_small)",
                                                          "ProcessPurchase(coins_small)",
                                                          "ProcessPurchase(no_ads)"}));
    ASSERT_EQ(listener->processed.size(), 3u);
    // Buying the same consumable twice gives two transactions, so the id can tell a new purchase
    // from a repeated delivery.
    EXPECT_NE(listener->processed[0].transactionID, listener->processed[1].transactionID);
    // Ownership is checked up front, so one frame is enough for the refusal.
    controller.InitiatePurchase("no_ads");
    Step();
    EXPECT_EQ(listener->Take(),
              std::vector<std::string>{"OnPurchaseFailed(no_ads,DuplicateTransaction)"});

    // Owned on the device: the next run sees its receipt and still refuses it.
    auto next = Restart();
    // Nothing is delivered again, because the earlier purchases were all finished. Only the owned
    // product keeps a receipt; the used-up coins have none.
    EXPECT_EQ(next->Take(), std::vector<std::string>{"OnInitialized"});
    EXPECT_TRUE(next->controller->products().WithID("no_ads")->hasReceipt());
    EXPECT_FALSE(next->controller->products().WithID("coins_small")->hasReceipt());
    next->controller->InitiatePurchase("no_ads");
    Step();
    EXPECT_EQ(next->Take(),
              std::vector<std::string>{"OnPurchaseFailed(no_ads,DuplicateTransaction)"});
}

TEST_F(StorePurchasingSimulatorTest, APendingPurchaseIsDeliveredAgainUntilFinished) {
    auto& store = Install(Quick());
    auto listener = std::make_shared<RecordingListener>();
    listener->answer = PurchaseProcessingResult::Pending;
    store.Initialize(listener, Catalogue());
    StepSeconds(0.5);
    listener->controller->InitiatePurchase("no_ads");
    StepSeconds(1.0);
    EXPECT_EQ(listener->Take(),
              (std::vector<std::string>{"OnInitialized", "ProcessPurchase(no_ads)"}));
    ASSERT_EQ(listener->processed.size(), 1u);
    // Copied so that the later runs can be compared with it after this store is gone.
    const std::string transaction = listener->processed[0].transactionID;
    ASSERT_EQ(store.PendingTransactions().size(), 1u);
    // The product is not owned yet, so the reason is the pending purchase and not a duplicate
    // transaction.
    listener->controller->InitiatePurchase("no_ads");
    Step();
    EXPECT_EQ(listener->Take(),
              std::vector<std::string>{"OnPurchaseFailed(no_ads,ExistingPurchasePending)"});

    // Each start delivers it again, with the same transaction and receipt, while it stays pending.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto next = Restart(PurchaseProcessingResult::Pending);
        EXPECT_EQ(next->Take(),
                  (std::vector<std::string>{"OnInitialized", "ProcessPurchase(no_ads)"}));
        ASSERT_EQ(next->processed.size(), 1u);
        EXPECT_EQ(next->processed[0].transactionID, transaction);
        EXPECT_EQ(next->processed[0].receipt, listener->processed[0].receipt);
        // The first restart leaves the purchase pending, which makes the second deliver it once
        // more. The second confirms it, so the start after the loop reports nothing but its
        // initialisation.
        if (run == 1) {
            next->controller->ConfirmPendingPurchase(next->processed[0]);
        }
    }
    auto finished = Restart();
    EXPECT_EQ(finished->Take(), std::vector<std::string>{"OnInitialized"});
    // Confirming a non-consumable turns it from pending into owned, so its receipt is still there
    // in a later run.
    EXPECT_TRUE(finished->controller->products().WithID("no_ads")->hasReceipt());
    // The restart replaced the store, so the current one is fetched from the process; the cast
    // gives null if it is some other kind.
    auto* simulator =
        dynamic_cast<Platform::StorePurchasingSimulator*>(&Platform::Vendors::Store());
    ASSERT_NE(simulator, nullptr);
    EXPECT_TRUE(simulator->PendingTransactions().empty());
}

TEST_F(StorePurchasingSimulatorTest, AListenerThatThrowsLeavesThePurchasePending) {
    auto& store = Install(Quick());
    auto listener = std::make_shared<RecordingListener>();
    listener->throws = true;
    store.Initialize(listener, Catalogue());
    StepSeconds(0.5);
    listener->controller->InitiatePurchase("coins_small");
    StepSeconds(1.0);
    // The store catches the listener's exception and logs its message. It takes the purchase as
    // unanswered, so a reward that failed to save can be granted at the next start.
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "the reward could not be saved"));
    ASSERT_EQ(store.PendingTransactions().size(), 1u);

    // The new listener does not throw and answers Complete, which finishes the purchase left over
    // from the first run.
    auto next = Restart();
    EXPECT_EQ(next->Take(),
              (std::vector<std::string>{"OnInitialized", "ProcessPurchase(coins_small)"}));
    auto* simulator =
        dynamic_cast<Platform::StorePurchasingSimulator*>(&Platform::Vendors::Store());
    ASSERT_NE(simulator, nullptr);
    EXPECT_TRUE(simulator->PendingTransactions().empty());
    // A consumable is not owned once finished.
    EXPECT_TRUE(simulator->OwnedProducts().empty());
}

TEST_F(StorePurchasingSimulatorTest, TheGooglePlayExtensionFinishesATransaction) {
    auto& store = Install(Quick());
    auto listener = std::make_shared<RecordingListener>();
    listener->answer = PurchaseProcessingResult::Pending;
    store.Initialize(listener, Catalogue());
    StepSeconds(0.5);
    listener->controller->InitiatePurchase("coins_small");
    StepSeconds(1.0);
    ASSERT_EQ(listener->processed.size(), 1u);
    // The product is right but the transaction is not, so the store warns and changes nothing. The
    // second call, with the id from the delivered purchase, finishes it.
    listener->extensions->GooglePlay().FinishTransaction("coins_small", "not-a-transaction");
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "No pending transaction"));
    EXPECT_EQ(store.PendingTransactions().size(), 1u);
    listener->extensions->GooglePlay().FinishTransaction("coins_small",
                                                         listener->processed[0].transactionID);
    EXPECT_TRUE(store.PendingTransactions().empty());
}

TEST_F(StorePurchasingSimulatorTest, DamagedRecordsAreKeptAsideAndAGoneListenerIsNotCalled) {
    // The text breaks off in the middle of an array, as after an interrupted write. It has to be
    // in place before the store is created, since that is when the records are read.
    data().Write(std::filesystem::relative(RecordsFile(), data().path()), "{\"pending\": [1,");
    auto& store = Install(Quick());
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "cannot be read"));
    auto aside = RecordsFile();
    // This appends to the file name itself; the "/=" operator would add another path level
    // instead.
    aside += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_TRUE(store.PendingTransactions().empty());

    auto listener = std::make_shared<RecordingListener>();
    store.Initialize(listener, Catalogue());
    StepSeconds(0.5);
    listener->controller->InitiatePurchase("coins_small");
    // The controller is reachable through the listener alone, so it is copied out before the
    // listener is dropped.
    const auto controller = listener->controller;
    // The purchase is under way at this point. The store must not keep the listener alive, or it
    // would be delivered after all.
    listener.reset();
    StepSeconds(1.0);
    // Nobody took it: it stays pending, in a readable file.
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "stays pending"));
    EXPECT_EQ(store.PendingTransactions().size(), 1u);
    // A second simulator reads the same file afresh, so equal lists show that the pending purchase
    // reached the disk and not just the first store's memory.
    EXPECT_EQ(Platform::StorePurchasingSimulator({}, RecordsFile()).PendingTransactions(),
              store.PendingTransactions());

    // A controller that outlives its store does nothing.
    Platform::Vendors::ResetStore();
    // The call must be harmless though the store it came from no longer exists: it leaves a
    // warning, and the product list is empty rather than stale.
    controller->InitiatePurchase("coins_small");
    EXPECT_TRUE(controller->products().all().empty());
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "The store is gone"));
}

TEST_F(StorePurchasingSimulatorTest, TheDefaultStoreReadsItsSettingsAsset) {
    TestHarness::TempFolder assets;
    // Outcomes are written by name in the asset and must come back as the matching enum values.
    assets.Write("Resources/Vendors/StorePurchasingSimulator.json", R"({
        "type": "StorePurchasingSimulatorAsset",
        "fields": {
            "store": "AppleAppStore",
            "initialization": "AppNotKnown",
            "products": [{"storeSpecificId": "coins.small.ios", "price": 2.5,
                          "purchaseOutcome": "PaymentDeclined"}]
        }
    })");
    // The asset is written first, then a runtime starts with its folder, and only then is the
    // store reset, so the default store is created where it can find the asset.
    StartRuntime({assets.path()});
    Platform::Vendors::ResetStore();
    auto* simulator =
        dynamic_cast<Platform::StorePurchasingSimulator*>(&Platform::Vendors::Store());
    ASSERT_NE(simulator, nullptr);
    EXPECT_EQ(simulator->settings().store, "AppleAppStore");
    EXPECT_EQ(simulator->settings().initialization, StoreInitOutcome::AppNotKnown);
    ASSERT_EQ(simulator->settings().products.size(), 1u);
    EXPECT_EQ(simulator->settings().products[0].price, 2.5);
    EXPECT_EQ(simulator->settings().products[0].purchaseOutcome,
              StorePurchaseOutcome::PaymentDeclined);
}

}  // namespace
