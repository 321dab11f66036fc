// The store purchase service over the store simulator, on the manual clock: the answers before the
// store is up, initialising a service read earlier, buying (one promise per product), failing,
// consuming, and what reaches analytics and the listener center.
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../GDPR/ConsentTest.h"
#include "platform/engine/GameObject.h"
#include "platform/vendors/StorePurchasingSimulator.h"
#include "sdk/services/ExternalServices/IAP/IAPManager.h"
#include "sdk/toolkit/Events/ListenerPool.h"

namespace {

using Platform::PurchaseProcessingResult;
using Platform::StorePurchaseOutcome;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
using Vorlin::Services::ExternalServices::Analytics::IAnalyticsProvider;
using Vorlin::Services::ExternalServices::IAP::IAPManager;
using Vorlin::Services::Monetization::IAPConfigType;
using Vorlin::Services::Monetization::IAPProduct;
using Vorlin::Tools::EventListenerCenter;
using Names = std::vector<std::string>;

// The transactions analytics is handed: "product currency quantity price receipt signature".
class RecordingTransactions final : public IAnalyticsProvider {
  public:
    // The test keeps its own pointer to the same record, so it can read the lines while the
    // analytics front owns the provider the factory made.
    explicit RecordingTransactions(std::shared_ptr<Names> record) : record_(std::move(record)) {}
    bool IsReady() override { return true; }
    void Init() override {}
    // Events are dropped here: the tests using this provider compare transactions only.
    void SendEvent(const std::string&, float,
                   Vorlin::Services::ExternalServices::Analytics::AnalyticsParameters) override {}
    void SendTransaction(const std::string& productId, const std::string& currencyCode,
                         int quantity, double unitPrice,
                         const std::optional<std::string>& transactionId,
                         const std::optional<std::string>& receipt,
                         const std::optional<std::string>& signature) override {
        std::ostringstream line;
        // Optional parts add a word only when they are there, so a missing word in the expected
        // line is a check too: "com.dunmere.gems EUR 1 1.99 receipt signature" also says that no
        // transaction id was handed over. The receipt counts only if its text holds an "orderId"
        // key.
        line << productId << " " << currencyCode << " " << quantity << " " << unitPrice
             << (transactionId ? " transaction" : "")
             << (receipt && receipt->find("\"orderId\"") != std::string::npos ? " receipt" : "")
             << (signature && !signature->empty() ? " signature" : "");
        record_->push_back(line.str());
    }

  private:
    std::shared_ptr<Names> record_;
};

// Turns a promise into text a test can compare: "pending", "resolved" or "rejected: <message>".
// The handlers hold the string by shared pointer, so it stays valid however late they run. Tests
// that read *Watch(...) in the same expression rely on an already settled promise calling its
// handler inside Then.
template <class T>
std::shared_ptr<std::string> Watch(const Platform::Promise<T>& promise) {
    auto text = std::make_shared<std::string>("pending");
    promise.Then([text](const T&) { *text = "resolved"; },
                 [text](const std::exception_ptr& error) {
                     *text = "rejected: " + Engine::ExceptionMessage(error);
                 });
    return text;
}

class StorePurchaseServiceTest : public ConsentTests::ConsentTest {
  protected:
    void SetUp() override {
        ConsentTest::SetUp();
        Platform::StorePurchasingSimulatorSettings settings;
        // Both delays are above zero, so a start or a purchase stays pending until the test steps
        // the clock, which leaves room to look at the state in between.
        settings.initializeSeconds = 0.5;
        settings.purchaseSeconds = 1.0;
        Platform::StoreProductListing gems;
        gems.storeSpecificId = "com.dunmere.gems";
        gems.title = "Gems";
        gems.price = 1.99;
        gems.priceString = "1,99 €";  // no number in the current culture
        gems.currencyCode = "EUR";
        Platform::StoreProductListing vip;
        // This listing goes by the store's own id, not by the product id "com.dunmere.vip".
        // Products() ties the two together through SetSubscription.
        vip.storeSpecificId = "gp.vip";
        Platform::StoreProductListing chest;
        chest.storeSpecificId = "com.dunmere.chest";
        // Listed but not on sale, which makes BuyProductID refuse the chest without asking the
        // store.
        chest.available = false;
        settings.products = {gems, vip, chest};
        auto simulator = std::make_unique<Platform::StorePurchasingSimulator>(settings);
        // Taken before the move, which hands over ownership but leaves the object where it is. The
        // pointer is good until ResetStore in TearDown.
        store_ = simulator.get();
        Platform::Vendors::SetStore(std::move(simulator));
    }
    void TearDown() override {
        // The reverse of SetUp: the service goes while its store still exists, then the store,
        // then the base runtime.
        IAPManager::Reset();
        Platform::Vendors::ResetStore();
        ConsentTest::TearDown();
    }

    // One product of each type the tests need: a consumable, a subscription whose store ids differ
    // from its product id, and a non-consumable that is not on sale.
    static std::vector<IAPProduct> Products() {
        IAPProduct vip("com.dunmere.vip", IAPConfigType::AUTO_RENEW_SUB, "vip");
        vip.SetSubscription("ios.vip", "gp.vip");
        return {IAPProduct("com.dunmere.gems", IAPConfigType::CONSOMABLE, "gems"), vip,
                IAPProduct("com.dunmere.chest", IAPConfigType::NON_CONSOMABLE, "chest")};
    }
    // Brings the service up for tests that are not about starting. The promise of Init can be
    // dropped because IsInitialized is checked after the store's 0.5 seconds have passed.
    IAPManager& Started() {
        (void)IAPManager::Init(Products());
        StepSeconds(0.5);
        // EXPECT and not ASSERT, since ASSERT returns without a value and so does not compile in a
        // function that returns a reference.
        EXPECT_TRUE(IAPManager::Instance()->IsInitialized());
        return *IAPManager::Instance();
    }
    // Counts 60 frames to the second and adds two, so a delay of exactly this length has surely
    // run out: 0.5 gives 32 frames, 1.0 gives 62.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0) + 2); }
    // Hands out a reference into the simulator's live settings, so a test can change an outcome
    // after the store has started. An unknown id throws, which fails the test with the id in the
    // message.
    [[nodiscard]] Platform::StoreProductListing& Listing(const std::string& storeId) {
        for (auto& listing : store_->settings().products) {
            if (listing.storeSpecificId == storeId) {
                return listing;
            }
        }
        throw std::logic_error("no listing " + storeId);
    }

    Platform::StorePurchasingSimulator* store_ = nullptr;
};

TEST_F(StorePurchaseServiceTest, BeforeTheStoreIsUpEveryOperationRefuses) {
    // Instance makes the service without Init and keeps giving the same one, so callers may hold
    // the pointer before the store is up.
    IAPManager* service = IAPManager::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(IAPManager::Instance(), service);
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_EQ(*Watch(service->BuyProductID("com.dunmere.gems")),
              "rejected: BuyProductID FAIL. Not initialized.");
    EXPECT_FALSE(service->ConsumeProductID("com.dunmere.gems"));
    EXPECT_EQ(service->GetLocalizedInfos("com.dunmere.gems"), nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning,
                               "IAPManager is not initialized or failed to initialized."));
    // The reason here is the platform and not the missing start, unlike the refusal of
    // BuyProductID above.
    EXPECT_EQ(*Watch(service->RestorePurchases()),
              "rejected: This plateform does not support the restore purchases.");
}

TEST_F(StorePurchaseServiceTest, InitialisesAServiceReadEarlierAndAFailedStartCanBeRetried) {
    store_->settings().initialization = Platform::StoreInitOutcome::AppNotKnown;
    IAPManager* read = IAPManager::Instance();
    const auto failed = Watch(IAPManager::Init(Products()));
    StepSeconds(0.5);
    EXPECT_EQ(*failed, "rejected: OnInitializeFailed InitializationFailureReason:AppNotKnown");
    EXPECT_FALSE(read->IsInitialized());

    store_->settings().initialization = Platform::StoreInitOutcome::Success;
    // Starts empty so that a handler that never ran cannot be mistaken for a builder with zero
    // products.
    std::optional<std::size_t> configured;
    const auto init = IAPManager::Init(Products());
    EXPECT_TRUE(IAPManager::Init(Products()).IsPending()) << "the running start";
    init.Then([&configured](const Platform::ConfigurationBuilder& builder) {
        configured = builder.products().size();
    });
    StepSeconds(0.5);
    EXPECT_EQ(IAPManager::Instance(), read);
    EXPECT_TRUE(read->IsInitialized());
    EXPECT_EQ(configured, 3U);
    // The empty list replaces nothing: the gems are still known in the next check.
    EXPECT_EQ(*Watch(IAPManager::Init({})), "resolved") << "up already: at once";
    EXPECT_EQ(read->GetLocalizedInfos("com.dunmere.gems")->ToString(),
              R"({"title":"Gems","description":"A simulated product","localizedPrice":1.99,)"
              R"("localizedPriceString":"1,99 €","isoCurrencyCode":"EUR"})");
}

TEST_F(StorePurchaseServiceTest, BuysOncePerProductAndTellsAnalyticsAndTheListenerCenter) {
    const auto transactions = std::make_shared<Names>();
    // Registered before StartAnalytics, which initialises the front and then steps 30 frames.
    AnalyticsCenter::RegisterProviderFactory(
        Vorlin::Services::ExternalServices::Analytics::PROVIDERS::FACEBOOK,
        [transactions] { return std::make_unique<RecordingTransactions>(transactions); });
    StartAnalytics();
    IAPManager& service = Started();

    auto* view = Engine::GameObject::Create("shop view");
    Names posted;
    (void)EventListenerCenter::Subscribe<Platform::Product>(
        IAPManager::ProductPurchasedNotification, view,
        [&posted](const Platform::Product& product) { posted.push_back(product.definition.id); });
    Names completed;
    const auto connection = service.purchasedCompleted.Connect(
        [&completed](const std::string& id) { completed.push_back(id); });

    // Both calls come before the clock moves, so the second finds the first still running. Each
    // promise resolves with Complete, yet the product is announced once; a second store purchase
    // would put the id in the lists below twice.
    const auto first = service.BuyProductID("com.dunmere.gems");
    const auto second = service.BuyProductID("com.dunmere.gems");
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "Buy PENDING"));
    std::vector<PurchaseProcessingResult> results;
    for (const auto& promise : {first, second}) {
        promise.Then([&results](PurchaseProcessingResult r) { results.push_back(r); });
    }
    StepSeconds(1.0);
    EXPECT_EQ(results, (std::vector<PurchaseProcessingResult>{PurchaseProcessingResult::Complete,
                                                              PurchaseProcessingResult::Complete}));
    EXPECT_EQ(completed, Names{"com.dunmere.gems"});
    EXPECT_EQ(posted, Names{"com.dunmere.gems"});
    Step(10);
    // The price as a number, not the price text (which does not read as one).
    EXPECT_EQ(*transactions, Names{"com.dunmere.gems EUR 1 1.99 receipt signature"});
    // Answering Complete closes the transaction, so the store has nothing left to hand over again.
    EXPECT_TRUE(store_->PendingTransactions().empty());

    // A settled buy is not handed out again: the next one reaches the store.
    const auto again = Watch(service.BuyProductID("com.dunmere.gems"));
    StepSeconds(1.0);
    EXPECT_EQ(*again, "resolved");
    EXPECT_EQ(completed.size(), 2U);

    // Consuming: a subscription cannot be, an unknown product is refused, the rest are.
    EXPECT_FALSE(service.ConsumeProductID("com.dunmere.vip"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning,
                               "Can't consume com.dunmere.vip: product is not from type "
                               "Consumable/NonConsumable."));
    EXPECT_FALSE(service.ConsumeProductID("com.dunmere.unknown"));
    EXPECT_TRUE(service.ConsumeProductID("com.dunmere.gems"));
}

TEST_F(StorePurchaseServiceTest, FailuresRejectTheBuyWithTheStoresReason) {
    IAPManager& service = Started();
    Names failed;
    (void)EventListenerCenter::Subscribe<Platform::Product>(
        IAPManager::ProductPurchaseFailNotification, Engine::GameObject::Create("view"),
        [&failed](const Platform::Product& product) { failed.push_back(product.definition.id); });

    // Not on sale: refused at once, nothing reaches the store.
    EXPECT_EQ(*Watch(service.BuyProductID("com.dunmere.chest")),
              "rejected: BuyProductID: FAIL. Not purchasing product, either is not found or is "
              "not available for purchase");
    // A product that was never configured gets the same words as one that is not on sale, so
    // callers cannot tell the two apart by the message.
    EXPECT_EQ(*Watch(service.BuyProductID("com.dunmere.missing")),
              "rejected: BuyProductID: FAIL. Not purchasing product, either is not found or is "
              "not available for purchase");

    // The store's failure names the store's own id of the product.
    Listing("gp.vip").purchaseOutcome = StorePurchaseOutcome::PaymentDeclined;
    const auto declined = Watch(service.BuyProductID("com.dunmere.vip"));
    StepSeconds(1.0);
    EXPECT_EQ(*declined,
              "rejected: OnPurchaseFailed: FAIL. Product: 'gp.vip', PurchaseFailureReason: "
              "PaymentDeclined");
    // Only the declined payment was posted; the two refusals above never became purchases and so
    // left no entry.
    EXPECT_EQ(failed, Names{"com.dunmere.vip"});

    // A purchase handed over without a receipt fails and stays with the store.
    const auto buy = Watch(service.BuyProductID("com.dunmere.gems"));
    Platform::PurchaseEventArgs bare;
    bare.purchasedProduct.definition.id = "com.dunmere.gems";
    // Pending, not Complete, keeps the transaction open at the store. The waiting buy is rejected
    // within this same call, as the next check reads it without a step.
    EXPECT_EQ(service.ProcessPurchase(bare), PurchaseProcessingResult::Pending);
    EXPECT_EQ(*buy, "rejected: No receipt");
}

}  // namespace
