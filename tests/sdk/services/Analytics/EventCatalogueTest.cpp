#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/services/Analytics/CatalogueTest.h"
#include "sdk/services/Analytics/Events/AdsEvents.h"
#include "sdk/services/Analytics/Events/CommonEvents.h"
#include "sdk/services/Analytics/Events/GDPREvents.h"
#include "sdk/services/Analytics/Events/HyperCasualGameEvents.h"
#include "sdk/services/Analytics/Events/IAPEvents.h"
#include "sdk/services/Analytics/Events/PopupEvents.h"
#include "sdk/services/Analytics/Events/ShopEvents.h"

namespace {

using namespace AnalyticsTests;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::ExternalServices::Ads::AdsEvents;
using Vorlin::Services::ExternalServices::Ads::CROSSPROMOTION_FORMAT;
using Vorlin::Services::ExternalServices::Ads::INIT_STATE;
using Vorlin::Services::ExternalServices::Analytics::CommonEvents;
using Vorlin::Services::ExternalServices::Analytics::COMPLETION_STATUS;
using Vorlin::Services::ExternalServices::Analytics::GDPREvents;
using Vorlin::Services::ExternalServices::Analytics::HyperCasualGameEvents;
using Vorlin::Services::ExternalServices::Analytics::IAPEvents;
using Vorlin::Services::ExternalServices::Analytics::PopupEvents;
using Vorlin::Services::ExternalServices::Analytics::ShopEvents;
using Vorlin::Services::Monetization::AdType::AD_TYPE;
using Vorlin::Tools::Runtime::GameTimer;
using CONSENT_TARGET = GDPREvents::CONSENT_TARGET;
using CONSENT_TYPE = GDPREvents::CONSENT_TYPE;

struct Case {
    const char* name;
    std::function<void()> send;
    std::vector<Delivery> expected;
};

// An advertising stage: to Amplitude under baseKey + " ad" with "ad type", to the rest of the
// game-play list under baseKey + " " + the type, without it.
std::vector<Delivery> AdStage(const std::string& baseKey, const std::string& type, float value,
                              const AnalyticsParameters& parameters) {
    AnalyticsParameters forAmplitude = parameters;
    forAmplitude.Set("ad type", type);
    return Join({To({PROVIDERS::AMPLITUDE}, baseKey + " ad", value, forAmplitude),
                 To(kWithoutAmplitude, baseKey + " " + type, value, parameters)});
}

// What the catalogue reads of a cross-promotion model.
struct PromotionModel {
    std::string name;
    CROSSPROMOTION_FORMAT format;
    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] CROSSPROMOTION_FORMAT AdsFormatEnum() const { return format; }
};

class EventCatalogueTest : public CatalogueTest {
  protected:
    void Check(const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            c.send();
            EXPECT_EQ(TakeEvents(), ByProvider(c.expected)) << c.name;
        }
    }
    [[nodiscard]] static std::string Stored(const char* key) {
        const auto object = DataCache::GetJSONObject(key);
        return object ? object->ToString() : "";
    }
};

TEST_F(EventCatalogueTest, ConsentPopUpPurchaseAndShopEvents) {
    Check({
        {"pop-up shown", [] { GDPREvents::PopUpShow(true, "Init"); },
         To(kGamePlay, "show popup GDPR", 1, {{"custom", true}, {"location", "Init"}})},
        {"consent changed",
         [] { GDPREvents::ConsentChange(CONSENT_TARGET::ADS, CONSENT_TYPE::DENIED); },
         To(kWithoutAmplitude, "set consent GDPR ADS", 1, {{"consent", CONSENT_TYPE::DENIED}})},
        {"each target by its name",
         [] { GDPREvents::ConsentChange(CONSENT_TARGET::ALREADY_READ, CONSENT_TYPE::ACCEPTED); },
         To(kWithoutAmplitude, "set consent GDPR ALREADY_READ", 1,
            {{"consent", CONSENT_TYPE::ACCEPTED}})},
        {"pop-up", [] { PopupEvents::ShowPopup("offer", "map"); },
         To(kGamePlay, "show popup", 1, {{"name", "offer"}, {"location", "map"}})},
        {"rating pop-up", [] { PopupEvents::ShowRatingPopUp("settings"); },
         To(kGamePlay, "show popup", 1, {{"name", "rating"}, {"location", "settings"}})},
        {"no ads bought", [] { IAPEvents::BuyNoAds(); }, To(kGamePlay, "buy no ads", 1)},
        {"try buy", [] { ShopEvents::TryBuy("gems_10"); },
         To(kGamePlay, "try buy", 1, {{"item", "gems_10"}})},
        {"bought", [] { ShopEvents::Bought("gems_10"); },
         To(kGamePlay, "buy", 1, {{"item", "gems_10"}})},
        {"failed", [] { ShopEvents::FailBuy("gems_10", "cancelled"); },
         To(kGamePlay, "error buy", 1, {{"item", "gems_10"}, {"reason", "cancelled"}})},
        {"earned", [] { ShopEvents::ResourcesEarned("coins", 12.5f, "currency", "c1"); },
         To(kGamePlay, "resources earned", 1,
            {{"name", "coins"}, {"amount", 12.5f}, {"itemType", "currency"}, {"itemId", "c1"}})},
        {"spent", [] { ShopEvents::ResourcesSpent("coins", 3.0f, "upgrade", "speed"); },
         To(kGamePlay, "resources spent", 1,
            {{"name", "coins"}, {"amount", 3.0f}, {"itemType", "upgrade"}, {"itemId", "speed"}})},
        {"skin unlocked", [] { ShopEvents::UnlockSkin("red"); },
         To(kGamePlay, "unlock", 1, {{"type", "skin"}, {"name", "red"}})},
    });
}

TEST_F(EventCatalogueTest, AdvertisingStagesGoToAmplitudeWithTheTypeAndToTheOthersPerType) {
    Check({
        {"request", [] { AdsEvents::Request(AD_TYPE::REWARDED); },
         AdStage("request loading", "rewarded", 1, {})},
        {"retry",
         [] {
             AdsEvents::Retry(AD_TYPE::INTERSTITIAL, 2, {{"network", "x"}});
         },
         AdStage("retry loading", "interstitial", 1, {{"network", "x"}, {"index", 2}})},
        {"loaded", [] { AdsEvents::SucceededLoading(AD_TYPE::BANNER); },
         AdStage("loaded", "banner", 1, {})},
        {"failed loading", [] { AdsEvents::FailedLoading(AD_TYPE::REWARDED, "no fill"); },
         AdStage("failed loading", "rewarded", 1, {{"error", "no fill"}})},
        {"failed displaying", [] { AdsEvents::FailedDisplaying(AD_TYPE::CROSS_PROMO, "closed"); },
         AdStage("failed displaying", "cross_promo", 1, {{"error", "closed"}})},
        {"print with a location first",
         [] {
             AdsEvents::PrintAds(AD_TYPE::INTERSTITIAL, "level up", {{"extra", 1}});
         },
         AdStage("print", "interstitial", 1, {{"location", "level up"}, {"extra", 1}})},
        {"a given location wins over the caller's",
         [] {
             AdsEvents::PrintAds(AD_TYPE::REWARDED, "mine", {{"location", "caller"}});
         },
         AdStage("print", "rewarded", 1, {{"location", "mine"}})},
        {"an empty location keeps the caller's",
         [] {
             AdsEvents::PrintAds(AD_TYPE::REWARDED, "", {{"location", "caller"}});
         },
         AdStage("print", "rewarded", 1, {{"location", "caller"}})},
        {"missed without location", [] { AdsEvents::MissedAd(AD_TYPE::REWARDED, ""); },
         AdStage("missed", "rewarded", 1, {})},
        {"cross-promotion printed",
         [] {
             AdsEvents::PrintCrossPromotion(
                 PromotionModel{"Other Game", CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434}, "hub");
         },
         AdStage("print CP", "video_square_404_434", 1,
                 {{"name", "Other Game"}, {"location", "hub"}})},
        {"cross-promotion without location",
         [] {
             AdsEvents::PrintCrossPromotion(
                 PromotionModel{"Other Game", CROSSPROMOTION_FORMAT::POPUP}, "");
         },
         AdStage("print CP", "popup", 1, {{"name", "Other Game"}})},
        {"ad provider started",
         [] {
             AdsEvents::InitializeAdProvider(INIT_STATE::DONE, "ironSource", {{"time", 3}});
         },
         To(kGamePlay, "initialize ad provider", 1,
            {{"time", 3}, {"state", "DONE"}, {"provider name", "ironSource"}})},
    });
}

TEST_F(EventCatalogueTest, ShownAdsAreCountedPerTypeAndTheCountsAreStored) {
    Check({
        {"first rewarded on a fresh device",
         [] { AdsEvents::AdsShown(AD_TYPE::REWARDED, true, "Upgrade Speed"); },
         AdStage("shown", "rewarded", 1, {{"location", "Upgrade Speed"}, {"success", true}})},
        {"a failed show keeps the count",
         [] { AdsEvents::AdsShown(AD_TYPE::REWARDED, false, "Upgrade Speed"); },
         AdStage("shown", "rewarded", 1, {{"location", "Upgrade Speed"}, {"success", false}})},
        {"second rewarded", [] { AdsEvents::AdsShown(AD_TYPE::REWARDED, true, "VIP"); },
         AdStage("shown", "rewarded", 2, {{"location", "VIP"}, {"success", true}})},
        {"interstitials count apart", [] { AdsEvents::AdsShown(AD_TYPE::INTERSTITIAL, true, ""); },
         AdStage("shown", "interstitial", 1, {{"success", true}})},
        {"banners have no counter", [] { AdsEvents::AdsShown(AD_TYPE::BANNER, true, ""); },
         AdStage("shown", "banner", 0, {{"success", true}})},
    });
    EXPECT_EQ(Stored(AdsEvents::CACHE_KEY), R"({"REWARDED count":2,"INTERSTITIAL count":1})");
}

TEST_F(EventCatalogueTest, SessionsAndMenus) {
    const float opened = GameTimer::GetTime();
    CommonEvents::OpenMenu("shop");
    EXPECT_EQ(TakeEvents(), ByProvider(Join({To(kGamePlay, "reachability", 1,
                                                {{"status", "ReachableViaLocalAreaNetwork"}}),
                                             To(kWithoutAmplitude, "session count", 1),
                                             To(kGamePlay, "open menu", 1, {{"name", "shop"}})})));
    EXPECT_EQ(Stored(CommonEvents::CACHE_KEY), R"({"sessionCount":1})");

    // Closing does not forget the opening: the next opening closes "shop" again, timed from it.
    const float now = GameTimer::GetTime();
    CommonEvents::CloseMenu("shop");
    CommonEvents::OpenMenu("settings");
    const float shown = now - opened;
    EXPECT_EQ(
        TakeEvents(),
        ByProvider(Join({To(kGamePlay, "close menu", shown, {{"name", "shop"}, {"time", shown}}),
                         To(kGamePlay, "close menu", shown, {{"name", "shop"}, {"time", shown}}),
                         To(kGamePlay, "open menu", 1, {{"name", "settings"}})})));

    const float time = GameTimer::GetTime();
    CommonEvents::SessionTimeEvent();
    EXPECT_EQ(TakeEvents(), To(kGamePlay, "session time", time));
}

TEST_F(EventCatalogueTest, LevelsCountAttemptsUntilCompletedThenRetries) {
    const float started = GameTimer::GetTime();
    HyperCasualGameEvents::StartGame("classic", 1, "red", {{"booster", true}, {"mode", "x"}});
    HyperCasualGameEvents::StartGame("classic", 1, std::nullopt);
    const AnalyticsParameters modeAndLevel{{"mode", "classic"}, {"level", 1}};
    EXPECT_EQ(TakeEvents(),
              ByProvider(Join({To(kWithoutAmplitude, "play skin", 1, {{"name", "red"}}),
                               To(kGamePlay, "start game", 1,
                                  {{"mode", "classic"},
                                   {"level", 1},
                                   {"skin name", "red"},
                                   {"attempt", 1},
                                   {"retry", 0},
                                   {"booster", true}}),
                               To(kGamePlay, "start game", 1,
                                  {{"mode", "classic"},
                                   {"level", 1},
                                   {"skin name", "NONE"},
                                   {"attempt", 2},
                                   {"retry", 0}})})));

    const float time = GameTimer::GetTime() - started;
    HyperCasualGameEvents::EndGame(COMPLETION_STATUS::COMPLETE, 250.0f, "((spike)", 100,
                                   {{"score", 1}, {"coins", 7}});
    EXPECT_EQ(TakeEvents(),
              ByProvider(Join({To(kGamePlay, "end game", 1,
                                  {{"mode", "classic"},
                                   {"score", 250.0f},
                                   {"status", "COMPLETE"},
                                   {"level", 1},
                                   {"death item", "spike)"},
                                   {"completion", 100},
                                   {"time", time},
                                   {"coins", 7}}),
                               To(kWithoutAmplitude, "game score", 1,
                                  {{"mode", "classic"}, {"level", 1}, {"score", 250.0f}}),
                               To(kWithoutAmplitude, "game attempt", 2, modeAndLevel),
                               To(kWithoutAmplitude, "game reached", 1, modeAndLevel),
                               To(kWithoutAmplitude, "game time", time, modeAndLevel)})));
    EXPECT_EQ(HyperCasualGameEvents::lastStageCleared("classic"), 1);
    EXPECT_EQ(HyperCasualGameEvents::numberOfAttempt("classic"), 0);

    // Level 1 again is a retry, counted under "classic1"; ending it sends "game retry".
    HyperCasualGameEvents::StartGame("classic", 1, std::nullopt);
    HyperCasualGameEvents::EndGame(COMPLETION_STATUS::FAIL, 3.0f, std::nullopt, 10);
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(events[0].parameters.Find("retry")->ToString(), "1");
    EXPECT_EQ(events[0].parameters.Find("attempt")->ToString(), "0");
    EXPECT_EQ(*events[1].parameters.Find("death item"), AnalyticsValue("NONE"));
    EXPECT_EQ(*events[1].parameters.Find("status"), AnalyticsValue("FAIL"));
    EXPECT_EQ(events[3].key, "game retry");
    EXPECT_EQ(HyperCasualGameEvents::numberOfRetry("classic1"), 1);
}

TEST_F(EventCatalogueTest, EndingAGameThatWasNeverStartedOnlyWarns) {
    HyperCasualGameEvents::EndGame(COMPLETION_STATUS::COMPLETE, 1.0f, std::nullopt, 100);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "EndGame"));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(DataCache::GetJSONObject(HyperCasualGameEvents::CACHE_KEY));
}

TEST_F(EventCatalogueTest, CountersSurviveARestartAndOnlyTheLevelCountersALogOut) {
    CommonEvents::Init();
    HyperCasualGameEvents::StartGame("classic", 1, std::nullopt);
    HyperCasualGameEvents::EndGame(COMPLETION_STATUS::COMPLETE, 1.0f, std::nullopt, 100);
    HyperCasualGameEvents::StartGame("classic", 2, std::nullopt);
    HyperCasualGameEvents::EndGame(COMPLETION_STATUS::FAIL, 1.0f, std::nullopt, 50);
    AdsEvents::AdsShown(AD_TYPE::REWARDED, true, "");
    AdsEvents::AdsShown(AD_TYPE::INTERSTITIAL, true, "");
    AdsEvents::AdsShown(AD_TYPE::REWARDED, true, "");
    Settle();

    Restart();
    CommonEvents::Init();
    EXPECT_EQ(CommonEvents::sessionCount(), 2);
    EXPECT_EQ(HyperCasualGameEvents::lastStageCleared("classic"), 1);
    EXPECT_EQ(HyperCasualGameEvents::numberOfAttempt("classic"), 1);
    HyperCasualGameEvents::StartGame("classic", 2, std::nullopt);  // second attempt at 2
    HyperCasualGameEvents::StartGame("classic", 1, std::nullopt);  // a retry of 1
    AdsEvents::AdsShown(AD_TYPE::REWARDED, true, "");
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 14u);
    EXPECT_EQ(events[1], (Delivery{PROVIDERS::GCP, "session count", 2, {}}));
    EXPECT_EQ(events[2].parameters.Find("attempt")->ToString(), "2");
    EXPECT_EQ(events[3].parameters.Find("retry")->ToString(), "1");
    EXPECT_EQ(events[4].key, "shown rewarded");
    EXPECT_EQ(events[4].value, 3.0f);
    EXPECT_EQ(Stored(AdsEvents::CACHE_KEY), R"({"REWARDED count":3,"INTERSTITIAL count":1})");

    DataCache::RemoveAll();
    Restart();
    CommonEvents::Init();
    EXPECT_EQ(CommonEvents::sessionCount(), 3);
    EXPECT_EQ(HyperCasualGameEvents::lastStageCleared("classic"), -1);
    EXPECT_EQ(AdsEvents::AdCount(AD_TYPE::REWARDED), 3);
}

}  // namespace
