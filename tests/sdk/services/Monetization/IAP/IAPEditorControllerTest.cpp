// The purchase flow in the engine's editor mode: the monetization front starts the editor
// controller instead of the store, which answers after the settings' delays and fails where they
// say so.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "../Ads/AdsTest.h"
#include "platform/engine/Application.h"
#include "platform/vendors/StorePurchasingSimulator.h"
#include "sdk/services/Monetization/IAP/IAPEditorController.h"
#include "sdk/services/Monetization/IAP/IAPManager.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace {

using Shell::VorlinSDK::Services::Monetization::IAP::IAPEditorController;
using Vorlin::Services::Monetization::IAPEditorConfig;
using Vorlin::Services::Monetization::IAPProduct;
using Vorlin::Services::Monetization::MonetizationManager;
using Vorlin::Services::Monetization::IAP::IAPManager;
using Names = std::vector<std::string>;

// How a promise settled: "pending", "resolved", "true", "false", the number of products, or
// "rejected: " + the message.
template <class T>
std::shared_ptr<std::string> Watch(const Platform::Promise<T>& promise) {
    // The handlers share ownership of the text, so it stays valid however late the promise
    // settles. A test keeps the returned pointer and reads it again after each step of the clock.
    auto text = std::make_shared<std::string>("pending");
    const auto rejected = [text](const std::exception_ptr& error) {
        *text = "rejected: " + Engine::ExceptionMessage(error);
    };
    if constexpr (std::is_void_v<T>) {
        promise.Then([text] { *text = "resolved"; }, rejected);
    } else if constexpr (std::is_same_v<T, bool>) {
        promise.Then([text](bool value) { *text = value ? "true" : "false"; }, rejected);
    } else {
        // This branch takes whatever is neither void nor bool to be a list of products, so a
        // promise of another type needs a branch of its own.
        promise.Then(
            [text](const std::vector<IAPProduct>& products) {
                *text = std::to_string(products.size()) + " products";
            },
            rejected);
    }
    return text;
}

class IAPEditorControllerTest : public AdsTests::AdsTest {
  protected:
    // The purchase manager goes before the store, and both go before the base class takes down
    // what they ran on.
    void TearDown() override {
        IAPManager::Reset();
        Platform::Vendors::ResetStore();
        AdsTest::TearDown();
    }

    // An editor-mode run whose purchase settings hold these editor values; the store simulator
    // is installed only to tell that nothing asks it.
    void UseEditorSettings(const std::string& editorConfig) {
        // The caller's editorConfig is joined in as raw JSON, so it has to be a complete object,
        // braces included.
        assets.Write("Resources/Monetization/MonetizationConfig.json", R"({
            "type": "MonetizationConfig",
            "fields": {
                "ads": {"ironsourceConfig": {"androidAppKey": "app-key"},
                        "loadingScreenPrefab": {"template": "Test/Loading"}},
                "iap": {"noAds": {"bundle": "com.dunmere.noads", "type": "NON_CONSOMABLE"},
                        "otherProducts": [{"name": "gems", "bundle": "com.dunmere.gems",
                                           "type": "CONSOMABLE"}],
                        "editorConfig": )" + editorConfig +
                                                                           R"(}
            }
        })");
        assets.Write("templates/Test/Loading.json", R"({"objects": [{"name": "LoadingScreen"}]})");
        // Both files are written before the restart, so that the new run finds them. The mode is
        // set after it, on the application object that belongs to the new runtime.
        Restart({.assetsFolder = assets.path()});
        runtime().application().mode = Engine::ApplicationMode::Editor;
        InEurope(false);
        analytics = RecordAnalytics();
        StartAnalytics();
        UseNetwork({});
        // Ownership moves to the vendors' registry, and the raw pointer taken beforehand is good
        // until the store is reset or replaced.
        auto store = std::make_unique<Platform::StorePurchasingSimulator>(
            Platform::StorePurchasingSimulatorSettings{});
        store_ = store.get();
        Platform::Vendors::SetStore(std::move(store));
    }

    Platform::StorePurchasingSimulator* store_ = nullptr;
};

TEST_F(IAPEditorControllerTest, TheFrontStartsTheEditorControllerAndBuysAfterTheDelays) {
    // The three delays differ, so that each wait below can be matched to its own setting: 2
    // seconds to start, 3 to answer a purchase and 1 to restore.
    UseEditorSettings(R"({"purchaseInitTime": 2, "purchaseResponseTime": 3, "restoreTime": 1})");
    ASSERT_TRUE(Engine::Application::isEditor());
    auto& front = MonetizationManager::Instance();
    const auto init = front.Init();
    // 1.5 seconds stay short of the 2-second start and the next 1.0 brings the total to 2.5.
    // Checking on both sides shows that the delay is kept and not just that the start succeeds.
    Seconds(1.5);
    EXPECT_FALSE(front.IAPCorrectlyInit());
    Seconds(1.0);
    ASSERT_FALSE(init.IsPending());
    EXPECT_TRUE(front.IAPCorrectlyInit());
    EXPECT_EQ(front.IAPState(), 1);
    ASSERT_NE(dynamic_cast<IAPEditorController*>(IAPManager::Instance()->Controller()), nullptr);
    EXPECT_FALSE(store_->initialized()) << "the editor reaches no store";

    // A consumable is consumed once bought: its caller gets true.
    const auto gems = Watch(front.BuyInApp("gems"));
    // 2.9 seconds fall just short of the 3-second answer, and 0.2 more cross it.
    Seconds(2.9);
    EXPECT_EQ(*gems, "pending");
    Seconds(0.2);
    EXPECT_EQ(*gems, "true");
    const auto noAds = Watch(front.BuyNoAds());
    Seconds(3.1);
    EXPECT_EQ(*noAds, "true");
    EXPECT_TRUE(front.HasNoAds());

    // The editor controller describes each product alike: even an id that is not configured gets
    // these fixed texts and the price of 2.
    EXPECT_EQ(IAPManager::Instance()->GetLocalizedInfos("anything")->ToString(),
              R"({"title":"IAP Name","description":"IAP Description","localizedPrice":2,)"
              R"("localizedPriceString":"$2.0","isoCurrencyCode":"USD"})");
    const auto restore = Watch(IAPManager::Instance()->RestorePurchases());
    EXPECT_EQ(*restore, "pending");
    Seconds(1.1);
    // The restore succeeds with an empty list even though the no-ads product was bought a moment
    // ago, so in the editor it can't be used to bring purchases back.
    EXPECT_EQ(*restore, "0 products");
}

TEST_F(IAPEditorControllerTest, ConfiguredFailuresAfterTheirDelays) {
    // A null restore marks the case whose start fails. Its purchase and restore are then expected
    // to be refused without a wait, whereas the other case steps the clock for each of them.
    struct Case {
        const char* config;
        const char* init;
        const char* buy;
        const char* restore;
    };
    const std::vector<Case> cases = {
        {R"({"purchaseInitFail": true, "purchaseInitTime": 2})",
         "rejected: OnControllerInitializedFailed : PurchasingUnavailable",
         "rejected: IAP Controller not Initialized", nullptr},
        {R"({"purchaseInitTime": 2, "purchasesFail": true, "purchaseResponseTime": 2,
             "restoreFail": true, "restoreTime": 2})",
         "resolved", "rejected: PurchaseFailed : see MonetizationConfig",
         "rejected: OnRestoringEnd: Restoring Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        UseEditorSettings(c.config);
        // A manager made directly, without the front, so that the text of each rejection can be
        // read from its own promises.
        IAPManager manager;
        const auto init = Watch(manager.Init());
        // Each configured delay here is 2 seconds, bracketed by 1.9 seconds, when the answer must
        // still be open, and 2.1 seconds, when it must have come.
        Seconds(1.9);
        EXPECT_EQ(*init, "pending");
        Seconds(0.2);
        EXPECT_EQ(*init, c.init);
        if (c.restore == nullptr) {
            // The editor controller refuses at once while it is not up.
            EXPECT_EQ(*Watch(manager.BuyInApp("gems")), c.buy);
            EXPECT_EQ(*Watch(manager.RestorePurchases()),
                      "rejected: OnRestoringStart: Restoring Failed: IAP Controller not "
                      "Initialized");
            continue;
        }
        const auto buy = Watch(manager.BuyInApp("gems"));
        Seconds(1.9);
        EXPECT_EQ(*buy, "pending");
        Seconds(0.2);
        EXPECT_EQ(*buy, c.buy);
        const auto restore = Watch(manager.RestorePurchases());
        Seconds(1.9);
        EXPECT_EQ(*restore, "pending");
        Seconds(0.2);
        EXPECT_EQ(*restore, c.restore);
        // The failed purchase must leave no bought flag behind.
        EXPECT_FALSE(manager.HasBought("gems"));
        IAPManager::Reset();
    }
}

TEST_F(IAPEditorControllerTest, IsUpBeforeItsInitialisedEventIsRaised) {
    // The default settings are used as they are; the two frames stepped below are enough for both
    // the start and the purchase to be answered.
    IAPEditorConfig config;
    auto controller = std::make_shared<IAPEditorController>(config);
    Names events;
    const auto failed = controller->PurchaseFailed.Connect(
        [&events](const std::string& id, const std::string& reason) {
            events.push_back("failed " + id + " " + reason);
        });
    const auto completed = controller->PurchaseCompleted.Connect(
        [&events](const std::string& id) { events.push_back("completed " + id); });
    // Before the start a purchase is answered through the failure event, and consuming returns
    // false; neither is kept for later, since no completion for this call shows up in the events
    // below.
    controller->BuyProductID("com.dunmere.gems");
    EXPECT_FALSE(controller->ConsumeProductID("com.dunmere.gems"));

    // A handler that buys as soon as it hears of the initialisation is served.
    const auto initialised = controller->ControllerInitialized.Connect([&] {
        events.emplace_back("initialised");
        controller->BuyProductID("com.dunmere.gems");
    });
    controller->InitializePurchasing({IAPProduct(
        "com.dunmere.gems", Vorlin::Services::Monetization::IAPConfigType::CONSOMABLE, "gems")});
    controller->InitializePurchasing({});  // up already: nothing
    Step(2);
    EXPECT_EQ(events, (Names{"failed com.dunmere.gems IAP Controller not Initialized",
                             "initialised", "completed com.dunmere.gems"}));
    EXPECT_TRUE(controller->ConsumeProductID("com.dunmere.gems"));
    // One product is left, so the second call with its empty list neither replaced nor cleared the
    // products of the first.
    EXPECT_EQ(controller->Products().size(), 1U);
}

}  // namespace
