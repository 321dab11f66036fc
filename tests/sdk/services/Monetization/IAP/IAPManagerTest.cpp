// The purchase flow over the store simulator, on the manual clock: buying a consumable and the
// no-ads product, failed and duplicate purchases, the store's initialisation outcomes, the no-ads
// flag across a restart, and a purchase whose flags cannot be saved staying with the store.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "../../GDPR/ConsentTest.h"
#include "platform/engine/SavedSettings.h"
#include "platform/vendors/StorePurchasingSimulator.h"
#include "sdk/services/Monetization/IAP/IAPController.h"
#include "sdk/services/Monetization/IAP/IAPManager.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace {

using Platform::StorePurchaseOutcome;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
using Vorlin::Services::ExternalServices::Analytics::IAnalyticsProvider;
using Vorlin::Services::Monetization::IAPProduct;
using Vorlin::Services::Monetization::MonetizationManager;
using Vorlin::Services::Monetization::MonetizationServices;
using Vorlin::Services::Monetization::IAP::IAPManager;
using Names = std::vector<std::string>;

// One product of each kind: a non-consumable, a consumable and a subscription. The manager buys by
// configuration name, such as gems, while the store knows the bundle, such as com.dunmere.gems.
// The product under noAds goes by the name NoAds.
constexpr const char* kConfig = R"({
    "type": "MonetizationConfig",
    "fields": {"iap": {
        "noAds": {"bundle": "com.dunmere.noads", "type": "NON_CONSOMABLE"},
        "otherProducts": [
            {"name": "gems", "bundle": "com.dunmere.gems", "type": "CONSOMABLE"},
            {"name": "vip", "bundle": "com.dunmere.vip", "type": "AUTO_RENEW_SUB"}
        ]
    }}
})";

// The transactions analytics is handed: "product currency quantity price receipt? signature?".
class RecordingTransactions final : public IAnalyticsProvider {
  public:
    // The record is shared with the test, because the provider itself is handed over to the
    // analytics center and can't be reached from here.
    explicit RecordingTransactions(std::shared_ptr<Names> record) : record_(std::move(record)) {}
    // Ready from the start, so that analytics has no reason to hold transactions back.
    bool IsReady() override { return true; }
    void Init() override {}
    void SendEvent(const std::string&, float,
                   Vorlin::Services::ExternalServices::Analytics::AnalyticsParameters) override {}
    void SendTransaction(const std::string& productId, const std::string& currencyCode,
                         int quantity, double unitPrice,
                         const std::optional<std::string>& transactionId,
                         const std::optional<std::string>& receipt,
                         const std::optional<std::string>& signature) override {
        std::ostringstream line;
        // Optional parts show up as words when present. The receipt counts only if it contains an
        // orderId field, and the signature only if it isn't empty, so a purchase of gems reads
        // "com.dunmere.gems EUR 1 1.99 receipt signature".
        line << productId << " " << currencyCode << " " << quantity << " " << unitPrice
             << (transactionId ? " transaction" : "")
             << (receipt && receipt->find("\"orderId\"") != std::string::npos ? " receipt" : "")
             << (signature && !signature->empty() ? " signature" : "");
        record_->push_back(line.str());
    }

  private:
    std::shared_ptr<Names> record_;
};

// While it lives, no file of the process can grow or be written: saved settings cannot commit.
class FilesRefused {
  public:
    // The signal is ignored before the limit drops. Writing past the limit raises SIGXFSZ, whose
    // default action ends the process; once it is ignored, the write fails with an error that the
    // code under test can handle.
    FilesRefused() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previousAction_);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Starting from the current limits keeps the hard limit as it was. Only the soft one goes
        // to zero, and a process may raise that again without special rights, which the destructor
        // relies on.
        rlimit none = previous_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // Copying is ruled out because each copy's destructor would restore the limit, ending the
    // refusal while the original still stands.
    FilesRefused(const FilesRefused&) = delete;
    FilesRefused& operator=(const FilesRefused&) = delete;
    // The reverse order of the constructor: the limit is lifted first, so that no write can raise
    // the signal once its old action is back.
    ~FilesRefused() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
    }

  private:
    rlimit previous_{};
    struct sigaction previousAction_ {};
};

// The simulator behind a listener that, on the first purchase it is handed, stops every file
// write of the process until Allow(): the run can no longer store anything.
class StoreThatLosesTheDisk final : public Platform::StorePurchasing {
  public:
    explicit StoreThatLosesTheDisk(std::unique_ptr<Platform::StorePurchasingSimulator> inner)
        : inner_(std::move(inner)) {}
    void Initialize(const std::shared_ptr<Platform::StoreListener>& listener,
                    const Platform::ConfigurationBuilder& builder) override {
        // The simulator is given the relay in place of the real listener, so each store event
        // passes through it. The member keeps the relay alive as long as this store.
        relay_ = std::make_shared<Relay>(listener, this);
        inner_->Initialize(relay_, builder);
    }
    // Destroying the guard brings the former limit and signal action back. Until then every file
    // write of the process is affected, the test's own included.
    void Allow() { refused_.reset(); }
    [[nodiscard]] Platform::StorePurchasingSimulator& inner() { return *inner_; }

  private:
    // Passes the store's events on unchanged. The target is held weakly so that the relay doesn't
    // prolong the life of the manager's listener; events that come after it has gone are dropped.
    struct Relay final : Platform::StoreListener {
        Relay(std::weak_ptr<Platform::StoreListener> to, StoreThatLosesTheDisk* owner)
            : target(std::move(to)), store(owner) {}
        void OnInitialized(std::shared_ptr<Platform::StoreController> c,
                           std::shared_ptr<Platform::StoreExtensionProvider> e) override {
            if (auto t = target.lock()) {
                t->OnInitialized(std::move(c), std::move(e));
            }
        }
        void OnInitializeFailed(Platform::InitializationFailureReason reason) override {
            if (auto t = target.lock()) {
                t->OnInitializeFailed(reason);
            }
        }
        Platform::PurchaseProcessingResult ProcessPurchase(
            const Platform::PurchaseEventArgs& purchase) override {
            // The refusal begins before the purchase is passed on, so that already the saving of
            // this very purchase fails. A refusal that stands is left as it is, and after Allow()
            // the next purchase would start a new one.
            if (!store->refused_) {
                store->refused_.emplace();
            }
            auto t = target.lock();
            // With no listener left nobody can grant the purchase, so Pending keeps the
            // transaction with the store.
            return t ? t->ProcessPurchase(purchase) : Platform::PurchaseProcessingResult::Pending;
        }
        void OnPurchaseFailed(const Platform::Product& product,
                              Platform::PurchaseFailureReason reason) override {
            if (auto t = target.lock()) {
                t->OnPurchaseFailed(product, reason);
            }
        }
        std::weak_ptr<Platform::StoreListener> target;
        // A plain pointer back to the store that holds this relay, needed to reach its refusal.
        StoreThatLosesTheDisk* store;
    };

    std::unique_ptr<Platform::StorePurchasingSimulator> inner_;
    std::shared_ptr<Relay> relay_;
    // Declared last and therefore destroyed first, so files can be written again before the relay
    // and the simulator are torn down.
    std::optional<FilesRefused> refused_;
};

class IAPManagerTest : public ConsentTests::ConsentTest {
  protected:
    // The configuration is written before the runtime starts on the folder that holds it.
    void SetUp() override {
        ConsentTest::SetUp();
        assets_.Write("Resources/Monetization/MonetizationConfig.json", kConfig);
        StartRuntime({assets_.path()});
    }
    // The purchase managers and the store go while the runtime still runs.
    void TearDown() override {
        ResetPurchases();
        ConsentTest::TearDown();
    }

    // From the user to the used: the front first, then the purchase manager, and last the store
    // they talk to.
    static void ResetPurchases() {
        MonetizationManager::Reset();
        IAPManager::Reset();
        Platform::Vendors::ResetStore();
    }

    // The store as the tests set it up: gems in euros, no-ads with a price text that is no
    // number, vip listed but not on sale.
    static Platform::StorePurchasingSimulatorSettings StoreSettings() {
        Platform::StorePurchasingSimulatorSettings settings;
        // The tests step 0.5 seconds for a start and 1.0 for a purchase to match these two values;
        // changing one here means changing those waits too.
        settings.initializeSeconds = 0.5;
        settings.purchaseSeconds = 1.0;
        Platform::StoreProductListing gems;
        gems.storeSpecificId = "com.dunmere.gems";
        gems.title = "Gems";
        gems.description = "A pouch of gems";
        gems.price = 1.99;
        gems.priceString = "1.99";
        gems.currencyCode = "EUR";
        Platform::StoreProductListing noAds;
        // No currency is set for this listing, and the transactions recorded further down show it
        // as USD.
        noAds.storeSpecificId = "com.dunmere.noads";
        noAds.price = 2.99;
        noAds.priceString = "$2.99";
        Platform::StoreProductListing vip;
        vip.storeSpecificId = "com.dunmere.vip";
        vip.available = false;
        settings.products = {gems, noAds, vip};
        return settings;
    }

    // The records file lies in the runtime's data folder, so the runtime has to be running.
    // Simulators built in later runs use the same file, which is how owned and pending purchases
    // are still known after a restart.
    std::unique_ptr<Platform::StorePurchasingSimulator> MakeStore(
        Platform::StorePurchasingSimulatorSettings settings = StoreSettings()) {
        return std::make_unique<Platform::StorePurchasingSimulator>(
            std::move(settings),
            Platform::StorePurchasingSimulator::DefaultRecordsFile(runtime().dataFolder()));
    }
    // The reference stays good until the store is reset or another one is installed; ownership is
    // with the vendors' registry.
    Platform::StorePurchasingSimulator& InstallStore(
        Platform::StorePurchasingSimulatorSettings settings = StoreSettings()) {
        auto store = MakeStore(std::move(settings));
        auto& reference = *store;
        Platform::Vendors::SetStore(std::move(store));
        return reference;
    }
    // The listing of a store id in the installed simulator's settings.
    static Platform::StoreProductListing& Listing(Platform::StorePurchasingSimulator& store,
                                                  const std::string& storeId) {
        // The listing is returned for writing, so a test can change how the installed store
        // answers its next purchase. An id without a listing is a mistake in the test and throws.
        for (auto& listing : store.settings().products) {
            if (listing.storeSpecificId == storeId) {
                return listing;
            }
        }
        throw std::logic_error("no listing " + storeId);
    }

    // A new run of the program on the same device, with the test settings.
    void NextRun() {
        // The purchase objects go before the runtime is restarted. No store is left afterwards, so
        // the caller has to install a new one before it starts a manager.
        ResetPurchases();
        Restart({assets_.path()});
    }

    // The factory is registered before analytics starts, so that the recording provider is the one
    // it uses. A test that calls this after NextRun gets a fresh list holding that run's
    // transactions alone.
    std::shared_ptr<Names> RecordTransactions() {
        auto record = std::make_shared<Names>();
        AnalyticsCenter::RegisterProviderFactory(
            Vorlin::Services::ExternalServices::Analytics::PROVIDERS::FACEBOOK,
            [record] { return std::make_unique<RecordingTransactions>(record); });
        StartAnalytics();
        return record;
    }

    // Counts 60 frames to the second and adds two, so that a delay of the same length has surely
    // run out: 0.5 seconds become 32 frames and 1.0 second 62.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0) + 2); }

    // What saved settings hold on disk for the bought flags ("" when nothing was committed).
    [[nodiscard]] std::string CommittedFlags() {
        // Opens the database file itself instead of asking the manager, whose flags in memory may
        // be ahead of what was saved.
        const Engine::SavedSettings onDisk(data().path() / "data" / "settings.sqlite");
        const std::string entry = onDisk.GetString(
            Vorlin::Services::DevTools::Cache::DataCache::GetCacheKey(IAPManager::IAP_CACHE_KEY));
        // The flags are stored as an object inside a list, and the cut keeps the object. For
        // [{"NoAds":true}] the start is 0 and the closing pair is at 14, so 14 characters from
        // position 1 give {"NoAds":true}. An entry without such a list comes back whole.
        const auto start = entry.find("[{");
        return start == std::string::npos ? entry
                                          : entry.substr(start + 1, entry.find("}]") - start);
    }

    // How a promise settled: "pending", "resolved", "true", "false", a list of product names,
    // or "rejected: " + the message.
    template <class T>
    static std::shared_ptr<std::string> Watch(const Platform::Promise<T>& promise) {
        auto text = std::make_shared<std::string>("pending");
        const auto rejected = [text](const std::exception_ptr& error) {
            *text = "rejected: " + Engine::ExceptionMessage(error);
        };
        if constexpr (std::is_void_v<T>) {
            promise.Then([text] { *text = "resolved"; }, rejected);
        } else if constexpr (std::is_same_v<T, bool>) {
            promise.Then([text](bool value) { *text = value ? "true" : "false"; }, rejected);
        } else {
            promise.Then(
                [text](const std::vector<IAPProduct>& products) {
                    *text = "[";
                    // Each name is preceded by a space, so two products read "[ NoAds gems ]" and
                    // an empty list reads "[ ]".
                    for (const auto& product : products) {
                        *text += " " + product.Name();
                    }
                    *text += " ]";
                },
                rejected);
        }
        return text;
    }

    TestHarness::TempFolder assets_;
};

TEST_F(IAPManagerTest, BuysAConsumableAndTheNoAdsProductAndTellsTheStoreAfterSaving) {
    auto& store = InstallStore();
    const auto transactions = RecordTransactions();
    IAPManager manager;
    const auto init = Watch(manager.Init());
    EXPECT_EQ(*init, "pending");
    EXPECT_FALSE(manager.IsInitialized());
    StepSeconds(0.5);
    ASSERT_EQ(*init, "resolved");
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.GetLocalizedInfos("com.dunmere.gems")->ToString(),
              R"({"title":"Gems","description":"A pouch of gems","localizedPrice":1.99,)"
              R"("localizedPriceString":"1.99","isoCurrencyCode":"EUR"})");
    EXPECT_EQ(manager.GetLocalizedInfos("gems"), nullptr) << "store ids only";

    // The buyer's continuation runs while the store still holds the transaction.
    const auto buy = manager.BuyInApp("gems");
    std::vector<std::size_t> pendingWhileGranted;
    // Counts the open transactions at the moment the buyer hears of the purchase. A count of 1
    // shows that the store is told to finish only after that, so a purchase isn't lost if the run
    // ends in between.
    buy.Then([&](bool) { pendingWhileGranted.push_back(store.PendingTransactions().size()); });
    const auto gems = Watch(buy);
    // A second call while the first is open starts no purchase of its own: it logs the warning and
    // settles together with the first.
    const auto again = Watch(manager.BuyInApp("gems"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "Buy PENDING"));
    // 30 frames are half a second, well short of the one-second purchase.
    Step(30);
    EXPECT_EQ(*gems, "pending");
    StepSeconds(1.0);
    EXPECT_EQ(*gems, "true");
    EXPECT_EQ(*again, "true") << "one purchase reached the store";
    EXPECT_EQ(pendingWhileGranted, std::vector<std::size_t>{1});
    EXPECT_TRUE(store.PendingTransactions().empty());
    // A consumable is used up once it is finished, so the store doesn't list it as owned and it
    // can be bought again. The no-ads product below stays owned.
    EXPECT_TRUE(store.OwnedProducts().empty());
    // Consuming clears the flag while the buy resolves; the completion then sets it.
    EXPECT_TRUE(manager.HasBought("gems"));

    const auto noAds = Watch(manager.BuyNoAds());
    StepSeconds(1.0);
    EXPECT_EQ(*noAds, "true");
    EXPECT_TRUE(manager.HasNoAds());
    ASSERT_EQ(store.OwnedProducts().size(), 1u);
    EXPECT_EQ(CommittedFlags(), R"({"NoAds":true,"gems":true})");
    // The transactions reach the analytics providers some frames after the purchase.
    Step(10);
    // The price is reported as 2.99 although the no-ads price text "$2.99" can't be read as a
    // number, and the text "1.99" of the gems gives the same value as their price.
    EXPECT_EQ(*transactions, (Names{"com.dunmere.gems EUR 1 1.99 receipt signature",
                                    "com.dunmere.noads USD 1 2.99 receipt signature"}));

    // Consuming: a subscription cannot be, an unknown name is refused, the no-ads product is.
    EXPECT_FALSE(manager.ConsumeProduct("vip"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning,
                               "Can't consume com.dunmere.vip: product is not from type "
                               "Consumable/NonConsumable."));
    EXPECT_FALSE(manager.ConsumeProduct("missing"));
    // Consuming clears the flag in memory and on disk, as the committed text below shows, while
    // the entry itself stays with the value false.
    EXPECT_TRUE(manager.ConsumeNoAds());
    EXPECT_FALSE(manager.HasNoAds());
    EXPECT_EQ(CommittedFlags(), R"({"NoAds":false,"gems":true})");

    // The store-backed controller refuses restores.
    EXPECT_EQ(*Watch(manager.RestorePurchases()),
              "rejected: OnRestoringStart: Restoring Failed: This plateform does not support the "
              "restore purchases.");
}

TEST_F(IAPManagerTest, FailedAndDuplicatePurchases) {
    auto& store = InstallStore();
    IAPManager early;
    (void)early.Init();
    // The start is still under way, so the purchase is refused at once and isn't queued until the
    // store is up.
    EXPECT_EQ(*Watch(early.BuyNoAds()), "rejected: BuyProductID FAIL. Not initialized.");
    StepSeconds(0.5);
    ASSERT_TRUE(early.IsInitialized());

    // Bought, then consumed on the device while the store keeps it owned.
    (void)early.BuyNoAds();
    StepSeconds(1.0);
    ASSERT_TRUE(early.HasNoAds());
    // This clears the flag on the device alone. The store still owns the product, which sets up
    // the duplicate in the NoAds case below.
    ASSERT_TRUE(early.ConsumeNoAds());

    // atOnce is what the promise holds right after the call, and later is what it holds once the
    // purchase time has passed. A null later means that the first answer was final.
    struct Case {
        const char* name;
        StorePurchaseOutcome outcome;
        const char* atOnce;
        const char* later;
    };
    const std::vector<Case> cases = {
        {"missing", StorePurchaseOutcome::Success,
         "rejected: Please send a correct iap name. missing doesn't referenced", nullptr},
        {"vip", StorePurchaseOutcome::Success,
         "rejected: BuyProductID: FAIL. Not purchasing product, either is not found or is not "
         "available for purchase",
         nullptr},
        {"gems", StorePurchaseOutcome::UserCancelled, "pending", "rejected: UserCancelled"},
        // Owned already: the store reports a duplicate.
        {"NoAds", StorePurchaseOutcome::Success, "pending", "false"},
        // A consumable's caller gets the consume step's result.
        {"gems", StorePurchaseOutcome::DuplicateTransaction, "pending", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.atOnce);
        // The outcome is set on the gems whichever product the case buys; the cases for other
        // names pass Success, which leaves the gems at their normal behaviour.
        Listing(store, "com.dunmere.gems").purchaseOutcome = c.outcome;
        const auto bought = Watch(early.BuyInApp(c.name));
        EXPECT_EQ(*bought, c.atOnce);
        StepSeconds(1.0);
        EXPECT_EQ(*bought, c.later != nullptr ? c.later : c.atOnce);
        // None of these cases may leave a flag, not even the duplicate of the consumable, whose
        // caller gets true.
        EXPECT_FALSE(early.HasBought(c.name));
    }
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning,
                               "Please send a correct iap name. missing doesn't referenced"));
    EXPECT_TRUE(store.PendingTransactions().empty());
}

TEST_F(IAPManagerTest, InitialisationOutcomes) {
    struct Case {
        Platform::StoreInitOutcome outcome;
        const char* expected;
    };
    for (const Case& c : {Case{Platform::StoreInitOutcome::PurchasingUnavailable,
                               "rejected: OnControllerInitializedFailed : PurchasingUnavailable"},
                          Case{Platform::StoreInitOutcome::AppNotKnown,
                               "rejected: OnControllerInitializedFailed : AppNotKnown"},
                          Case{Platform::StoreInitOutcome::NoProductsAvailable,
                               "rejected: OnControllerInitializedFailed : NoProductsAvailable"}}) {
        SCOPED_TRACE(c.expected);
        auto settings = StoreSettings();
        settings.initialization = c.outcome;
        // Each case installs its own store, which takes the place of the one before.
        InstallStore(settings);
        IAPManager manager;
        const auto init = Watch(manager.Init());
        StepSeconds(0.5);
        EXPECT_EQ(*init, c.expected);
        // No frame is stepped here, so the failure has to be there at once: the second call
        // neither asks the store again nor opens a new wait.
        EXPECT_EQ(*Watch(manager.Init()), c.expected) << "a second start gives the first";
        EXPECT_FALSE(manager.IsInitialized());
        EXPECT_EQ(*Watch(manager.BuyInApp("gems")),
                  "rejected: BuyProductID FAIL. Not initialized.");
    }

    // Settings without products: nothing starts.
    TestHarness::TempFolder empty;
    empty.Write("Resources/Monetization/MonetizationConfig.json",
                R"({"type": "MonetizationConfig", "fields": {}})");
    // A new runtime on a folder whose configuration has no purchase section, so the manager has no
    // products to start with.
    StartRuntime({empty.path()});
    InstallStore();
    IAPManager manager;
    // Having nothing to sell isn't a failure: the start resolves at once, but the manager stays
    // uninitialised and has no controller. The calls below must cope with that null controller.
    EXPECT_EQ(*Watch(manager.Init()), "resolved");
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_EQ(manager.Controller(), nullptr);
    EXPECT_EQ(manager.GetLocalizedInfos("com.dunmere.gems"), nullptr);
    EXPECT_EQ(*Watch(manager.RestorePurchases()),
              "rejected: OnRestoringStart: Restoring Failed: no product is configured");
    EXPECT_FALSE(manager.ConsumeNoAds());
}

TEST_F(IAPManagerTest, ReceiptsWithoutPurchaseData) {
    // An Apple receipt carries no purchase data to report: the purchase completes unreported.
    auto settings = StoreSettings();
    settings.store = Platform::StoreName::AppleAppStore;
    auto& store = InstallStore(settings);
    const auto transactions = RecordTransactions();
    IAPManager manager;
    (void)manager.Init();
    StepSeconds(0.5);
    EXPECT_EQ(*Watch(manager.BuyInApp("gems")), "pending");
    StepSeconds(1.0);
    EXPECT_TRUE(manager.HasBought("gems"));
    EXPECT_TRUE(store.PendingTransactions().empty());
    Step(10);
    // The purchase was granted and finished as usual; after ten frames, the wait with which the
    // other tests see their transactions, nothing has been reported.
    EXPECT_TRUE(transactions->empty());

    // A purchase without a receipt cannot be granted: the buy fails and the store keeps it.
    auto* controller =
        dynamic_cast<Vorlin::Services::Monetization::IAP::IAPController*>(manager.Controller());
    ASSERT_NE(controller, nullptr);
    // The purchase is left waiting for the store, whose answer would take a second. The event
    // built below is handed to the controller before that, so the waiting buy is settled by it.
    const auto bought = Watch(manager.BuyNoAds());
    // Made by hand from the product as the store lists it. It hasn't been bought yet, so it
    // carries no receipt.
    Platform::PurchaseEventArgs purchase;
    purchase.purchasedProduct =
        *controller->StoreController()->products().WithID("com.dunmere.noads");
    EXPECT_EQ(controller->ProcessPurchase(purchase), Platform::PurchaseProcessingResult::Pending);
    EXPECT_EQ(*bought, "rejected: No receipt");
    EXPECT_FALSE(manager.HasNoAds());
}

TEST_F(IAPManagerTest, AConfigurationNameGivenTwiceKeepsItsFirstProduct) {
    TestHarness::TempFolder twice;
    twice.Write("Resources/Monetization/MonetizationConfig.json", R"({
        "type": "MonetizationConfig",
        "fields": {"iap": {
            "noAds": {"bundle": "com.dunmere.noads", "type": "NON_CONSOMABLE"},
            "otherProducts": [
                {"name": "NoAds", "bundle": "com.dunmere.gems", "type": "CONSOMABLE"},
                {"name": "NoAds", "bundle": "com.dunmere.vip", "type": "AUTO_RENEW_SUB"}
            ]
        }}
    })");
    StartRuntime({twice.path()});
    auto& store = InstallStore();
    IAPManager manager;
    (void)manager.Init();
    // Three entries claim the name NoAds: the two under otherProducts and the noAds product
    // itself. The first is kept and each of the other two gives a warning.
    EXPECT_EQ(log().Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning,
                               "The iap name NoAds is configured twice: the first is kept"));
    StepSeconds(0.5);
    // The first entry, a consumable: the store gets the gems and finishes them.
    EXPECT_EQ(*Watch(manager.BuyNoAds()), "pending");
    StepSeconds(1.0);
    // The flag goes by the configuration name, so buying the gems under the name NoAds counts as
    // having no ads.
    EXPECT_TRUE(manager.HasNoAds());
    EXPECT_TRUE(store.OwnedProducts().empty());
}

TEST_F(IAPManagerTest, TheNoAdsFlagBoughtThroughTheFrontSurvivesARestart) {
    InEurope(false);
    // Makes the front use the real purchase manager. It is called again after the restart, since
    // the second run needs the factory too.
    const auto supply = [] {
        MonetizationServices::SetPurchasesFactory([] { return std::make_unique<IAPManager>(); });
    };
    supply();
    InstallStore();
    auto& front = MonetizationManager::Instance();
    (void)front.Init();
    StepSeconds(0.5);
    ASSERT_TRUE(front.IAPCorrectlyInit());
    const auto bought = Watch(front.BuyNoAds());
    StepSeconds(1.0);
    EXPECT_EQ(*bought, "true");
    EXPECT_TRUE(front.HasNoAds());

    // The managers and the store are rebuilt, but the data folder stays, so the flag can come only
    // from saved settings.
    NextRun();
    InEurope(false);
    supply();
    InstallStore();
    auto& next = MonetizationManager::Instance();
    // The manager exists before the front's start-up and has already read its flags, so ads can be
    // held back without waiting for the store.
    ASSERT_NE(IAPManager::Instance(), nullptr);
    EXPECT_TRUE(IAPManager::Instance()->HasNoAds()) << "known before the start-up";
    (void)next.Init();
    StepSeconds(0.5);
    ASSERT_TRUE(next.IAPCorrectlyInit());
    EXPECT_TRUE(next.HasNoAds());
    // Owned in the store: buying again is a duplicate, which changes nothing.
    const auto again = Watch(next.BuyNoAds());
    StepSeconds(1.0);
    EXPECT_EQ(*again, "false");
    EXPECT_TRUE(next.HasNoAds());
}

TEST_F(IAPManagerTest, APurchaseThatCannotBeSavedStaysWithTheStoreUntilTheNextStart) {
    // The plain pointer is taken before ownership moves to the vendors' registry; the test needs
    // it to look at the inner simulator and to lift the refusal.
    auto disk = std::make_unique<StoreThatLosesTheDisk>(MakeStore());
    auto* store = disk.get();
    Platform::Vendors::SetStore(std::move(disk));
    {
        // The manager lives in a block of its own so that it is gone before the next run begins.
        IAPManager manager;
        (void)manager.Init();
        StepSeconds(0.5);
        const auto bought = Watch(manager.BuyNoAds());
        StepSeconds(1.0);
        EXPECT_EQ(*bought, "true") << "granted in this run";
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "stays pending with the store"));
        // Because the flags couldn't be saved, the store is told to keep the transaction.
        // Finishing it here would leave no trace of the purchase on either side after a restart.
        EXPECT_EQ(store->inner().PendingTransactions().size(), 1u);
        EXPECT_TRUE(store->inner().OwnedProducts().empty());
        // The runtime stops while writing is still refused, so a save during shutdown can't put
        // the flag on disk either. Allowing writes first could hide the loss this test is about.
        StopRuntime();
        store->Allow();
    }
    EXPECT_EQ(CommittedFlags(), "") << "nothing reached the disk";

    NextRun();
    const auto transactions = RecordTransactions();
    auto& next = InstallStore();
    IAPManager manager;
    // The purchase of the last run left nothing in the saved settings, so the new manager starts
    // without the flag.
    EXPECT_FALSE(manager.HasNoAds());
    (void)manager.Init();
    StepSeconds(0.5);
    // No buy was called in this run: the store hands over the open transaction during its start,
    // and the manager grants it. This time the saving works, so the transaction is finished and
    // the product becomes owned.
    EXPECT_TRUE(manager.HasNoAds()) << "delivered again at the start";
    EXPECT_TRUE(next.PendingTransactions().empty());
    EXPECT_EQ(next.OwnedProducts().size(), 1u);
    EXPECT_EQ(CommittedFlags(), R"({"NoAds":true})");
    Step(10);
    EXPECT_EQ(*transactions, Names{"com.dunmere.noads USD 1 2.99 receipt signature"});
}

TEST_F(IAPManagerTest, OnlyAPurchaseThatNoBuyWaitsForReachesTheReplayedPurchaseHook) {
    // The list is shared with the hook, so the same record serves both runs.
    auto replayed = std::make_shared<Names>();
    const auto record = [replayed](const std::string& name) { replayed->push_back(name); };
    auto disk = std::make_unique<StoreThatLosesTheDisk>(MakeStore());
    auto* store = disk.get();
    Platform::Vendors::SetStore(std::move(disk));
    IAPManager::SetReplayedPurchaseHook(record);
    {
        IAPManager manager;
        (void)manager.Init();
        StepSeconds(0.5);
        EXPECT_EQ(*Watch(manager.BuyInApp("gems")), "pending");
        StepSeconds(1.0);
        // A buy was waiting for this purchase, so its promise carried the result. Calling the hook
        // as well would let the same gems be granted twice.
        EXPECT_TRUE(replayed->empty()) << "its buyer took it";
        EXPECT_EQ(store->inner().PendingTransactions().size(), 1u) << "not saved: kept";
        StopRuntime();
        store->Allow();
    }

    NextRun();
    // The hook is set again for the new run, and before the manager starts, since the open
    // purchase is delivered during that start.
    IAPManager::SetReplayedPurchaseHook(record);
    auto& next = InstallStore();
    IAPManager manager;
    (void)manager.Init();
    StepSeconds(0.5);
    // The hook gets the configuration name and not the store id, and it is called once for the one
    // open purchase.
    EXPECT_EQ(*replayed, Names{"gems"}) << "delivered again at the start, with no buyer";
    EXPECT_TRUE(next.PendingTransactions().empty());
}

}  // namespace
