// The monetization front on the manual clock: the start-up chain outside Europe, a failing stage,
// the first run in Europe waiting for the consent pop-up, and the guards before start-up.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GDPR/ConsentTest.h"
#include "platform/engine/Time.h"
#include "sdk/services/Monetization/MonetizationConfig.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace {

using ConsentTests::RecordingAnalytics;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
using Vorlin::Services::Monetization::IAPProduct;
using Vorlin::Services::Monetization::IMonetizationAds;
using Vorlin::Services::Monetization::IMonetizationPurchases;
using Vorlin::Services::Monetization::MonetizationConfig;
using Vorlin::Services::Monetization::MonetizationManager;
using Vorlin::Services::Monetization::MonetizationServices;
using Names = std::vector<std::string>;

// What the fake services were asked, in order.
struct Calls {
    // Commands are logged here, some with their arguments, while queries such as IsRewardedReady
    // and HasBought leave no entry. Comparing the whole list therefore checks order, arguments and
    // the absence of extra commands at once.
    Names names;
    // What the purchase start gives, when set; else a resolved promise.
    std::optional<Platform::Promise<void>> purchaseInit;
};

// Advertising that works at once: its promises are settled before they are returned, so a test can
// check results without stepping the clock. The log is held by shared pointer because the manager
// owns the fake, while the fixture still reads the log.
class FakeAds final : public IMonetizationAds {
  public:
    explicit FakeAds(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}

    Platform::Promise<void> Init() override {
        calls_->names.push_back("ads init");
        return Platform::Promise<void>::Resolved();
    }
    // These queries answer true while a refusing front answers false, so a true result from the
    // front shows that the call reached the service.
    bool IsRewardedReady() override { return true; }
    bool IsInterstitialReady() override { return true; }
    bool IsDisplayingBanner() override { return true; }
    Platform::Promise<bool> DisplayInterstitial(const std::string& location, bool conditional,
                                                bool loadingScreen) override {
        // The flags become suffixes, so swapped or dropped arguments show in the log: location
        // "menu" with both flags set gives "interstitial menu c l", and with neither gives
        // "interstitial menu".
        calls_->names.push_back("interstitial " + location + (conditional ? " c" : "") +
                                (loadingScreen ? " l" : ""));
        return Platform::Promise<bool>::Resolved(true);
    }
    Platform::Promise<bool> DisplayRewarded(const std::string& location,
                                            std::function<void()> reward,
                                            bool loadingScreen) override {
        calls_->names.push_back("rewarded " + location + (loadingScreen ? " l" : ""));
        // The reward runs and the event goes out before the promise is returned, so both effects
        // can be checked as soon as the display call comes back. The event carries the location,
        // which the front has to relay to its own listeners.
        reward();
        RewardedRewarded.Emit(location);
        return Platform::Promise<bool>::Resolved(false);
    }
    Platform::Promise<bool> DisplayBanner() override {
        calls_->names.push_back("banner");
        return Platform::Promise<bool>::Resolved(true);
    }
    void HideBanner(bool remember) override {
        // The two texts keep the flag visible, which is how the tests see the value the front
        // passes when HideBanner is called without an argument.
        calls_->names.push_back(remember ? "hide remember" : "hide");
    }
    Platform::Promise<bool> ReDisplayBanner() override {
        calls_->names.push_back("redisplay");
        return Platform::Promise<bool>::Resolved(true);
    }
    bool IsConditionalDisplay() override { return true; }

  private:
    std::shared_ptr<Calls> calls_;
};

// A store whose start a test can hold back or fail through Calls, and which knows the one product
// name "gems". Any other name gives false, so the tests can tell that the name was passed on.
class FakePurchases final : public IMonetizationPurchases {
  public:
    explicit FakePurchases(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}

    Platform::Promise<void> Init() override {
        calls_->names.push_back("iap init");
        // Gives out a copy of the promise held in Calls. The copy shares its outcome with the
        // test's own handle, so settling that handle later completes this start.
        return calls_->purchaseInit.value_or(Platform::Promise<void>::Resolved());
    }
    Platform::Promise<bool> BuyInApp(const std::string& name) override {
        calls_->names.push_back("buy " + name);
        return Platform::Promise<bool>::Resolved(true);
    }
    Platform::Promise<bool> BuyNoAds() override {
        calls_->names.push_back("buy no ads");
        return Platform::Promise<bool>::Resolved(true);
    }
    bool ConsumeProduct(const std::string& name) override { return name == "gems"; }
    bool ConsumeNoAds() override { return true; }
    bool HasBought(const std::string& name) override { return name == "gems"; }
    bool HasNoAds() override { return true; }
    Platform::Promise<std::vector<IAPProduct>> RestorePurchases() override {
        return Platform::Promise<std::vector<IAPProduct>>::Resolved(
            {IAPProduct("com.bundle.gems", {}, "gems")});
    }

  private:
    std::shared_ptr<Calls> calls_;
};

class MonetizationManagerTest : public ConsentTests::ConsentTest {
  protected:
    // The manager goes while the runtime still runs.
    void TearDown() override {
        MonetizationManager::Reset();
        ConsentTest::TearDown();
    }

    // A service not supplied is one the factory fails to make.
    void SupplyServices(bool ads, bool purchases) {
        // The setters are static, so both factories are first replaced by ones that give nothing.
        // Otherwise a service left out here could still come from a factory set earlier.
        MonetizationServices::SetAdsFactory([] { return nullptr; });
        MonetizationServices::SetPurchasesFactory([] { return nullptr; });
        if (ads) {
            MonetizationServices::SetAdsFactory([this] {
                auto made = std::make_unique<FakeAds>(calls);
                // Ownership leaves with the returned pointer, so this raw one is valid only as
                // long as the manager keeps the service. It is null until the factory has run, and
                // is overwritten if the factory runs again.
                madeAds = made.get();
                return made;
            });
        }
        if (purchases) {
            MonetizationServices::SetPurchasesFactory(
                [this] { return std::make_unique<FakePurchases>(calls); });
        }
    }

    // Fetched afresh at each use, so that no test holds a reference across
    // MonetizationManager::Reset.
    [[nodiscard]] static MonetizationManager& Front() { return MonetizationManager::Instance(); }

    // The message a promise was rejected with ("" when it was not rejected).
    template <class T>
    [[nodiscard]] static std::string Rejection(const Platform::Promise<T>& promise) {
        // The promise must already be settled when it is passed in: the handler writes into this
        // local, and the text is returned straight after Catch. A promise still pending would give
        // "", the same as a resolved one.
        std::string message;
        promise.Catch([&message](const std::exception_ptr& error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                message = e.what();
            }
            // A handler on a promise with a value must supply a replacement value, so a refused
            // bool promise recovers with false. For void there is nothing to return, and T{} is
            // left out at compile time.
            if constexpr (!std::is_void_v<T>) {
                return T{};
            }
        });
        return message;
    }

    // Every guarded operation: those returning a promise give their rejection, the others their
    // logged error (with a false result).
    void ExpectAllRefused(const std::string& adsMessage, const std::string& iapMessage) {
        auto& front = Front();
        bool rewarded = false;
        // Braced lists are evaluated left to right, so all nine operations are called in this
        // order before the first comparison. One wrong message then does not keep the others from
        // being tried.
        const std::vector<std::pair<std::string, std::string>> promised = {
            {Rejection(front.DisplayInterstitial("menu", true, true)), adsMessage},
            {Rejection(front.DisplayRewarded(
                 "shop", [&rewarded] { rewarded = true; }, true)),
             adsMessage},
            {Rejection(front.DisplayBanner()), adsMessage},
            {Rejection(front.ReDisplayBanner()), adsMessage},
            {Rejection(front.BuyInApp("gems")), iapMessage},
            {Rejection(front.BuyNoAds()), iapMessage},
            {Rejection(front.ConsumeInApp("gems")), iapMessage},
            {Rejection(front.ConsumeNoAds()), iapMessage},
            {Rejection(front.RestorePurchase()), iapMessage},
        };
        for (const auto& [got, expected] : promised) {
            EXPECT_EQ(got, expected);
        }
        // A refused display must not hand out the reward: the callback was passed to the front but
        // may not have run.
        EXPECT_FALSE(rewarded);
        EXPECT_FALSE(front.IsRewardedReady());
        EXPECT_FALSE(front.IsInterstitialReady());
        EXPECT_FALSE(front.IsDisplayingBanner());

        // Drops whatever the operations above logged, so that the errors gathered below come from
        // the next four calls alone.
        log().Clear();
        front.HideBanner();
        EXPECT_FALSE(front.IsConditionalDisplay());
        EXPECT_FALSE(front.HasBought("gems"));
        EXPECT_FALSE(front.HasNoAds());
        std::vector<std::string> errors;
        for (const auto& line : log().lines()) {
            if (line.type == Engine::LogType::Error) {
                errors.push_back(line.text);
            }
        }
        // The order follows the calls: HideBanner and IsConditionalDisplay are guarded by the ads
        // state, HasBought and HasNoAds by the purchase state. An exact match also fails if one
        // call logs its error twice.
        EXPECT_EQ(errors, (Names{adsMessage, adsMessage, iapMessage, iapMessage}));
    }

    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    FakeAds* madeAds = nullptr;
};

// The prefix and the text are joined without a separator, so a full message ends in "AdsManagerNot
// initialized".
const std::string kAds = "Vorlin.Services.Monetization.Ads.AdsManager";
const std::string kIAP = "Vorlin.Services.Monetization.IAP.IAPManager";
const std::string kGDPR = "Vorlin.Services.ExternalServices.GDPR.GDPRManager";

TEST_F(MonetizationManagerTest, BeforeStartUpEveryServiceIsRefusedAsNotInitialized) {
    // Both services can be made here, so the refusals come from Init not having been called and
    // not from a missing service.
    SupplyServices(true, true);
    ExpectAllRefused(kAds + "Not initialized", kIAP + "Not initialized");
    EXPECT_FALSE(Front().IsCorrectlyInit());
    EXPECT_FALSE(Front().IAPCorrectlyInit());
    log().Clear();
    Front().DisplayGDPR("Settings");
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, kGDPR + "Not initialized"));
    EXPECT_TRUE(calls->names.empty());
}

TEST_F(MonetizationManagerTest, OutsideEuropeTheChainInitialisesEverythingAndPassesCallsOn) {
    InEurope(false);
    SupplyServices(true, true);
    auto analytics = RecordAnalytics();

    auto init = Front().Init();
    // Everything the chain waits for is already settled, so it finishes inside Init without a step
    // of the clock.
    ASSERT_TRUE(init.IsResolved());
    bool initialised = false;
    init.Then([&initialised](bool value) { initialised = value; });
    EXPECT_TRUE(initialised);
    // Purchases are started before advertising, although the chain waits for them last.
    EXPECT_EQ(calls->names, (Names{"iap init", "ads init"}));
    // The states read 1 for a stage that succeeded, 0 for one not finished and -1 for one that
    // failed.
    EXPECT_EQ(Front().AdsState(), 1);
    EXPECT_EQ(Front().IAPState(), 1);
    EXPECT_EQ(Front().GDPRState(), 1);
    EXPECT_TRUE(Front().IsCorrectlyInit());
    EXPECT_TRUE(Front().IAPCorrectlyInit());
    EXPECT_TRUE(AnalyticsCenter::IsInitialized());
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, " iap init time"));
    Step(30);
    // The clock has not moved between the start and the end of the purchase stage, so the measured
    // time is 0.
    EXPECT_EQ(analytics->events, (Names{"iap init time {time: 0}"}));

    // The advertising events reach the front's listeners of the same event only.
    Names heard;
    auto onHidden = Front().BannerHidden.Connect(
        [&heard](const std::string& error) { heard.push_back("hidden " + error); });
    auto onLoaded = Front().BannerLoaded.Connect(
        [&heard](const std::string& error) { heard.push_back("loaded " + error); });
    auto onRewarded = Front().RewardedRewarded.Connect(
        [&heard](const std::string& location) { heard.push_back("rewarded " + location); });

    bool rewarded = false;
    auto display = Front().DisplayRewarded(
        "shop", [&rewarded] { rewarded = true; }, true);
    EXPECT_TRUE(display.IsResolved());
    EXPECT_TRUE(rewarded);
    EXPECT_TRUE(Front().DisplayInterstitial("menu", true, true).IsResolved());
    EXPECT_TRUE(Front().DisplayBanner().IsResolved());
    // Called without an argument, which has to arrive at the service as true and be logged as
    // "hide remember".
    Front().HideBanner();
    EXPECT_TRUE(Front().ReDisplayBanner().IsResolved());
    EXPECT_TRUE(Front().IsRewardedReady());
    EXPECT_TRUE(Front().IsConditionalDisplay());
    EXPECT_TRUE(Front().BuyInApp("gems").IsResolved());
    EXPECT_TRUE(Front().BuyNoAds().IsResolved());
    EXPECT_TRUE(Front().HasBought("gems"));
    EXPECT_FALSE(Front().HasBought("coins"));
    bool consumed = false;
    Front().ConsumeInApp("gems").Then([&consumed](bool value) { consumed = value; });
    EXPECT_TRUE(consumed);
    std::vector<IAPProduct> restored;
    Front().RestorePurchase().Then(
        [&restored](std::vector<IAPProduct> products) { restored = std::move(products); });
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].Name(), "gems");
    // Nine entries, two from start-up and seven from the commands above. The queries, ConsumeInApp
    // and RestorePurchase are checked by their results instead, as the fake does not log them.
    EXPECT_EQ(calls->names,
              (Names{"iap init", "ads init", "rewarded shop l", "interstitial menu c l", "banner",
                     "hide remember", "redisplay", "buy gems", "buy no ads"}));

    ASSERT_NE(madeAds, nullptr);
    madeAds->BannerHidden.Emit("gone");
    // BannerLoaded has a listener too, so a relay wired to the wrong event would add a "loaded"
    // entry or replace the "hidden" one.
    EXPECT_EQ(heard, (Names{"rewarded shop", "hidden gone"}));

    // A second start runs the stages again; the states stay and nothing is bound twice.
    EXPECT_TRUE(Front().Init().IsResolved());
    // Emptied so that the next display must give exactly one entry. If the second Init had bound
    // the relays again, "rewarded camp" would be heard twice.
    heard.clear();
    (void)Front().DisplayRewarded(
        "camp", [] {}, true);
    EXPECT_EQ(heard, (Names{"rewarded camp"}));
    Step(30);
    EXPECT_EQ(analytics->events.size(), 1u) << "the start-up time is sent once";
}

TEST_F(MonetizationManagerTest, AFailingStageIsRefusedWhileTheChainGoesOn) {
    InEurope(false);
    SupplyServices(false, true);

    auto init = Front().Init();
    ASSERT_TRUE(init.IsResolved());
    // Starts as true so that the false below can only come from the handler: a failed stage makes
    // Init resolve with false and not reject.
    bool initialised = true;
    init.Then([&initialised](bool value) { initialised = value; });
    EXPECT_FALSE(initialised);
    EXPECT_EQ(Front().AdsState(), -1);
    EXPECT_EQ(Front().GDPRState(), 1);
    EXPECT_EQ(Front().IAPState(), 1);
    EXPECT_FALSE(Front().IsCorrectlyInit());
    EXPECT_TRUE(Front().IAPCorrectlyInit());
    // A factory that gives null is treated like a failing start: the stage logs this error and its
    // state becomes -1.
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Fail to Init : No service supplied"));
    EXPECT_TRUE(AnalyticsCenter::IsInitialized()) << "analytics starts before the ads stage";

    EXPECT_EQ(Rejection(Front().DisplayInterstitial("menu", true, true)),
              kAds + "Didn't initialized correctly");
    EXPECT_EQ(Rejection(Front().DisplayRewarded(
                  "shop", [] {}, true)),
              kAds + "Didn't initialized correctly");
    EXPECT_FALSE(Front().IsRewardedReady());
    EXPECT_TRUE(Front().HasBought("gems")) << "purchases unaffected";

    log().Clear();
    Front().DisplayGDPR("Settings");
    // The consent stage succeeded by itself, so its guard lets the call through although the ads
    // stage failed.
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u) << "consent still served";
}

TEST_F(MonetizationManagerTest, PurchasesAreAwaitedLastAndTheirFailureLeavesTheRestInitialised) {
    InEurope(false);
    SupplyServices(true, true);
    auto analytics = RecordAnalytics();
    // The slow pass runs first, so the event list it compares holds no event from the other pass.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing purchase start" : "slow purchase start");
        // Each pass needs a fresh manager, since states reached in one start are kept by the
        // instance.
        MonetizationManager::Reset();
        Platform::Promise<void> purchaseInit;
        // The test and the fake now share one pending promise, which the test settles by hand
        // further down.
        calls->purchaseInit = purchaseInit;
        const double start = Engine::Time::timeAsDouble();

        auto init = Front().Init();
        EXPECT_TRUE(init.IsPending());
        EXPECT_EQ(Front().AdsState(), 1) << "advertising does not wait for purchases";
        // While the purchase start is pending its state is still 0, so the refusal says not
        // initialized and not failed.
        EXPECT_EQ(Rejection(Front().BuyNoAds()), kIAP + "Not initialized");
        // Moves the clock far enough for the waiting time to reach at least one whole second,
        // which the slow pass checks below.
        Step(150);
        if (fails) {
            purchaseInit.Reject(std::runtime_error("store unavailable"));
        } else {
            purchaseInit.Resolve();
        }
        // The chain ends with a resolved promise in both passes. IsCorrectlyInit leaves purchases
        // out, so it holds even when the store failed, and IAPCorrectlyInit alone tells the passes
        // apart.
        ASSERT_TRUE(init.IsResolved());
        EXPECT_TRUE(Front().IsCorrectlyInit());
        EXPECT_EQ(Front().IAPCorrectlyInit(), !fails);
        if (fails) {
            EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Fail to Init : store unavailable"));
            EXPECT_EQ(Rejection(Front().BuyNoAds()), kIAP + "Didn't initialized correctly");
        } else {
            // The cast cuts off the fraction, as the event carries whole seconds: a wait of 2.5
            // would be expected as 2.
            const int seconds = static_cast<int>(Engine::Time::timeAsDouble() - start);
            EXPECT_GT(seconds, 0);
            Step(30);
            EXPECT_EQ(analytics->events,
                      (Names{"iap init time {time: " + std::to_string(seconds) + "}"}));
        }
    }
}

TEST_F(MonetizationManagerTest, NoServiceAtAllRefusesBothAsFailed) {
    SupplyServices(false, false);
    InEurope(false);
    (void)Front().Init();
    ExpectAllRefused(kAds + "Didn't initialized correctly", kIAP + "Didn't initialized correctly");
    // Consent does not depend on either factory, so its stage succeeds even when nothing is
    // supplied.
    EXPECT_EQ(Front().GDPRState(), 1);
}

TEST_F(MonetizationManagerTest, FirstRunInEuropeWaitsForTheConsentPopUp) {
    InEurope(true);
    SupplyServices(true, true);

    auto init = Front().Init();
    EXPECT_TRUE(init.IsPending());
    // The ads start is missing from the list because it, like analytics, comes after consent in
    // the chain.
    EXPECT_EQ(calls->names, Names{"iap init"}) << "purchases start at once";
    Step(30);
    EXPECT_TRUE(init.IsPending()) << "waits for the player";
    // Still 0 after the steps: an unanswered pop-up counts as not finished, so ads and the consent
    // display are refused as not initialized.
    EXPECT_EQ(Front().GDPRState(), 0);
    EXPECT_FALSE(AnalyticsCenter::IsInitialized());
    EXPECT_EQ(Rejection(Front().DisplayBanner()), kAds + "Not initialized");
    log().Clear();
    Front().DisplayGDPR("Settings");
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, kGDPR + "Not initialized"));

    // The tap completes the consent stage, and the rest of the chain runs within it: analytics and
    // ads are up by the next line, with no further step.
    ASSERT_TRUE(Tap("FirstPage/AcceptButton"));
    EXPECT_TRUE(init.IsResolved());
    EXPECT_EQ(calls->names, (Names{"iap init", "ads init"}));
    EXPECT_TRUE(Front().IsCorrectlyInit());
    EXPECT_TRUE(Front().IAPCorrectlyInit());
    EXPECT_TRUE(AnalyticsCenter::IsInitialized());
}

TEST_F(MonetizationManagerTest, SettingsWithoutAnAssetHoldTheDefaultsAndFeedTheConsentRecord) {
    // A build without the settings asset (the shipped one configures products).
    TestHarness::TempFolder assets;
    // The fixture has already started a runtime with its own assets, so it is restarted on the
    // empty folder before the settings are read.
    StopRuntime();
    StartRuntime({.assetsFolder = assets.path()});
    const auto& config = MonetizationConfig::Instance();
    EXPECT_EQ(config.Ads().MinimumTime(), 30);
    EXPECT_EQ(config.Ads().BannerPosition(),
              Vorlin::Services::Monetization::BannerPosition::BOTTOM);
    EXPECT_EQ(config.Ads().RewardedPreloadingType(),
              Vorlin::Services::Monetization::PreloadingType::PRELOADING_AND_WAITING);
    EXPECT_TRUE(config.Iap().OtherProducts().empty());
    // Compares addresses: the consent code must use the very record inside the settings, not an
    // equal copy.
    EXPECT_EQ(&ConsentTests::GDPRSettings::Current(), &config.Gdpr());
}

TEST_F(MonetizationManagerTest, TheSettingsAssetIsReadAndItsConsentRecordHandedOver) {
    TestHarness::TempFolder assets;
    // Written before the restart so that the runtime finds it. Enum values appear both by name, as
    // in "TOP", and by number, as in type 2, and both forms must be understood.
    assets.Write("Resources/Monetization/MonetizationConfig.json", R"({
        "type": "MonetizationConfig",
        "fields": {
            "ads": {"minimumTime": 45, "bannerPosition": "TOP", "pauseGameDuringAd": true,
                    "editorConfig": {"loadingTime": 1.5, "adFinishesWithSuccess": true},
                    "ironsourceConfig": {"androidAppKey": "android-key"}},
            "iap": {"noAds": {"bundle": "com.dunmere.noads", "type": "NON_CONSOMABLE"},
                    "otherProducts": [{"name": "gems", "bundle": "com.dunmere.gems", "type": 2}]},
            "gdpr": {"linkToPrivacy": "https://privacy.example/dunmere"}}})");
    StopRuntime();
    StartRuntime({.assetsFolder = assets.path()});

    const auto& config = MonetizationConfig::Instance();
    EXPECT_EQ(config.Ads().MinimumTime(), 45);
    EXPECT_EQ(config.Ads().BannerPosition(), Vorlin::Services::Monetization::BannerPosition::TOP);
    EXPECT_TRUE(config.Ads().PauseGameDuringAd());
    EXPECT_FLOAT_EQ(config.Ads().EditorConfig().LoadingTime(), 1.5f);
    EXPECT_TRUE(config.Ads().EditorConfig().AdSuccess());
    EXPECT_EQ(config.Ads().IronsourceConfig().AndroidAppKey(), "android-key");
    // The asset does not mention this field, so the default has to survive the loading of its
    // neighbours.
    EXPECT_EQ(config.Ads().RewardedPreloadingType(),
              Vorlin::Services::Monetization::PreloadingType::PRELOADING_AND_WAITING);
    EXPECT_EQ(config.Iap().NoAds().Type(),
              Vorlin::Services::Monetization::IAPConfigType::NON_CONSOMABLE);
    ASSERT_EQ(config.Iap().OtherProducts().size(), 1u);
    EXPECT_EQ(config.Iap().OtherProducts()[0].Name(), "gems");
    // The number 2 in the asset has to come out as this enumerator.
    EXPECT_EQ(config.Iap().OtherProducts()[0].Type(),
              Vorlin::Services::Monetization::IAPConfigType::AUTO_RENEW_SUB);
    EXPECT_EQ(ConsentTests::GDPRSettings::Current().linkToPrivacy,
              "https://privacy.example/dunmere");
}

}  // namespace
