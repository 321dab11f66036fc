// Loading and storing the achievements catalogue: the first start from the shipped file with the
// backend alongside, the start-up merge that keeps the player's counts and claims, the
// per-achievement entries and the older one-entry form, the backend as last resort, the lookup
// of one achievement, the administrator's separate store, and the file the game ships.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AchievementsTest.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/retention/Achievements/AchievementsSDK.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/toolkit/ShellLog.h"

namespace {

using RetentionTests::AchievementsTest;
using Vorlin::Services::Achievements::AchievementsSDK;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Cache::TIME_UNIT;

using AchievementsLoadingTest = AchievementsTest;

// The tests drive the SDK's load calls against three sources they control: the cache, the shipped
// file and a backend whose requests stay pending until Answer or Fail. The fixture's routes_ and
// pending_ hold the backend's side, so a test can check what was loaded and also who was asked for
// it. A new process is played by RestartProcess and then InstallRoad, in that order, because the
// restart forgets the road. The catalogue below lists the thresholds of digs as 20, 10, 40, so a
// load that does not sort them fails the comparison with 10, 20, 40.
constexpr const char* kShipped = R"({
    "digs":{"name":"Digger","user_value":0,"thresholds":[{"value":20},{"value":10},{"value":40}]},
    "maps":{"name":"Voyager","thresholds":[{"value":1}]}})";

TEST_F(AchievementsLoadingTest, AFirstStartUsesTheFileUntilTheBackendAnswers) {
    ShipCatalogue(kShipped);
    // Nobody has called Answer yet, so whatever this load resolves with cannot come from the
    // backend.
    const auto loaded = Settle(AchievementsSDK::Init(false));
    ASSERT_TRUE(loaded.value) << loaded.message();
    const AchievementsCataloguePtr& fromFile = *loaded.value;
    EXPECT_EQ(Ids(*fromFile), (std::vector<std::string>{"digs", "maps"}));
    EXPECT_EQ(Values(*fromFile->GetAchievement("digs")), (std::vector<int>{10, 20, 40}));
    // Pointers are compared here: the caller gets the shared instance itself, not an equal copy of
    // it.
    EXPECT_EQ(AchievementsCatalogue::Instance().get(), fromFile.get());
    EXPECT_EQ(StoredKeys(AchievementsCatalogue::KEYS_CACHE_KEY),
              (std::vector<std::string>{"digs", "maps"}));
    EXPECT_EQ(routes_, std::vector<std::string>{AchievementsCatalogue::ROUTE});

    // Later loads answer from memory at once.
    auto again = AchievementsSDK::GetAll(false, false);
    ASSERT_TRUE(again.IsResolved());
    EXPECT_EQ(Now(again).get(), fromFile.get());

    // The answer leaves out digs and maps. That tells a replacement from a merge, since a merge
    // would still list them afterwards.
    Answer(R"({"relics":{"name":"Curator","thresholds":[{"value":3}]}})");
    ASSERT_TRUE(StepUntil(
        [] { return AchievementsCatalogue::Instance()->GetAchievement("relics") != nullptr; }));
    // After the first start the backend's answer replaces the file's content completely, both in
    // memory and in the stored key list.
    EXPECT_EQ(Ids(*AchievementsCatalogue::Instance()), std::vector<std::string>{"relics"});
    EXPECT_EQ(StoredKeys(AchievementsCatalogue::KEYS_CACHE_KEY),
              std::vector<std::string>{"relics"});
    EXPECT_TRUE(DataCache::GetOne<Achievement>(Achievement::CacheKey("relics", false)));
}

TEST_F(AchievementsLoadingTest, TheStartUpMergeKeepsCountsAndPendingClaims) {
    // The stored catalogue disagrees with the file wherever the merge has to choose: another name,
    // a count of 12 against 0, a step 50 the file lacks, a token on step 10, and an achievement
    // the file does not know.
    auto stored = Store(R"({
        "digs":{"name":"Old","user_value":12,"thresholds":[
            {"value":10,"actionToken":{"action_id":"act","action_token":"pending"}},{"value":50}]},
        "legacy":{"user_value":4}})");
    Step();
    RestartProcess();
    InstallRoad();
    ShipCatalogue(kShipped);

    const auto loaded = Settle(AchievementsSDK::Init(false));
    ASSERT_TRUE(loaded.value) << loaded.message();
    const AchievementsCatalogue& catalogue = **loaded.value;
    // The result is the union of both sides: legacy exists only in the store and maps only in the
    // file.
    EXPECT_EQ(Ids(catalogue), (std::vector<std::string>{"digs", "legacy", "maps"}));
    const AchievementPtr digs = catalogue.GetAchievement("digs");
    // The count comes from the store and the name from the file, so new texts can ship without
    // costing the player any progress.
    EXPECT_EQ(digs->UserValue, 12);
    EXPECT_EQ(digs->Name, "Digger");
    // The file decides which steps exist: the stored 50 is gone, while 20 and 40 are new.
    EXPECT_EQ(Values(*digs), (std::vector<int>{10, 20, 40}));
    // The token moves from the stored step 10 to the file's step 10. Without this an unclaimed
    // reward would be lost with the update.
    EXPECT_EQ((*digs->Thresholds)[0]->ActionToken, "pending");
    // Progress gives the achievement's count of 12 and is not capped at the step's own value of
    // 10.
    EXPECT_EQ((*digs->Thresholds)[0]->Progress(), 12);
    EXPECT_EQ(catalogue.GetAchievement("legacy")->UserValue, 4);
    EXPECT_TRUE(routes_.empty());  // nothing was missing

    // The merged catalogue is what the next process finds, without the file.
    Step();
    RestartProcess();
    InstallRoad();
    // With an empty file shipped, the achievements found below must come from the store.
    ShipCatalogue("{}");
    const auto later = Settle(AchievementsSDK::GetAll(false, false));
    ASSERT_TRUE(later.value) << later.message();
    const AchievementPtr kept = (*later.value)->GetAchievement("digs");
    EXPECT_EQ(kept->UserValue, 12);
    EXPECT_EQ(Values(*kept), (std::vector<int>{10, 20, 40}));
    EXPECT_TRUE((*kept->Thresholds)[0]->HasActionToken());
    EXPECT_EQ(Ids(**later.value), (std::vector<std::string>{"digs", "legacy", "maps"}));
}

TEST_F(AchievementsLoadingTest, AMissingEntryAnswersAtOnceAndAsksTheBackend) {
    Store(R"({"a":{"user_value":1},"b":{}})");
    // The key list still names b after its entry is gone, which gives a store that is only partly
    // readable.
    DataCache::RemoveOne(Achievement::CacheKey("b", false));
    // Clearing the instance makes the next call read the store; otherwise it would answer from
    // memory and miss the gap.
    AchievementsCatalogue::SetInstance(nullptr);

    auto got = AchievementsSDK::GetAll(false, true);
    ASSERT_TRUE(got.IsResolved());
    const AchievementsCataloguePtr catalogue = Now(got);
    // The unreadable id is left out instead of failing the whole load, and IsOutDated marks the
    // catalogue as incomplete.
    EXPECT_EQ(Ids(*catalogue), std::vector<std::string>{"a"});
    EXPECT_TRUE(catalogue->IsOutDated);
    EXPECT_EQ(routes_, std::vector<std::string>{AchievementsCatalogue::ROUTE});

    // A failing refresh reaches nobody; the catalogue stays in use.
    Fail("backend down");
    Step(3);
    EXPECT_EQ(AchievementsCatalogue::Instance().get(), catalogue.get());
}

TEST_F(AchievementsLoadingTest, TheOlderOneEntryFormIsReadAndStoredAgain) {
    DataCache::CacheJSONObject(AchievementsCatalogue::CACHE_KEY,
                               Json(R"({"a":{"user_value":3},"b":{"user_value":5}})"), -1,
                               TIME_UNIT::Milliseconds);
    Step();
    RestartProcess();
    InstallRoad();
    const auto loaded = Settle(AchievementsSDK::GetAll(false, false));
    ASSERT_TRUE(loaded.value) << loaded.message();
    EXPECT_EQ(Ids(**loaded.value), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE((*loaded.value)->IsOutDated);
    EXPECT_TRUE(routes_.empty());
    EXPECT_EQ(StoredKeys(AchievementsCatalogue::KEYS_CACHE_KEY),
              (std::vector<std::string>{"a", "b"}));
    // The count of 5 shows that the values were moved into the separate entries, not just the ids
    // into the key list.
    const auto b = DataCache::GetOne<Achievement>(Achievement::CacheKey("b", false));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->UserValue, 5);
}

TEST_F(AchievementsLoadingTest, WithNothingStoredOrShippedTheBackendDecides) {
    // Watch is used because the test itself must answer the request before this promise can
    // settle.
    auto failing = Watch(AchievementsSDK::GetAll(false, false));
    ASSERT_TRUE(StepUntil([&] { return !pending_.empty(); }));
    Step(3);
    EXPECT_FALSE(failing->settled());
    Fail("backend down");
    ASSERT_TRUE(StepUntil([&] { return failing->settled(); }));
    // With no catalogue to fall back on, the backend's message reaches the caller unchanged,
    // unlike the failed refresh of a catalogue in use.
    EXPECT_EQ(failing->message(), "backend down");
    EXPECT_FALSE(AchievementsCatalogue::Instance());

    // The earlier failure is not remembered: a new call sends a new request.
    auto answered = Watch(AchievementsSDK::GetAll(false, true));
    ASSERT_TRUE(StepUntil([&] { return !pending_.empty(); }));
    Answer(R"({"a":{"thresholds":[{"value":2}]}})");
    ASSERT_TRUE(StepUntil([&] { return answered->settled(); }));
    ASSERT_TRUE(answered->value) << answered->message();
    EXPECT_EQ(Ids(**answered->value), std::vector<std::string>{"a"});
    EXPECT_EQ(AchievementsCatalogue::Instance().get(), answered->value->get());
}

TEST_F(AchievementsLoadingTest, OneAchievementIsLookedUpWithOneReload) {
    ShipCatalogue(kShipped);
    // GetOne loads the catalogue itself when none is in memory, and hands out the catalogue's own
    // object.
    const auto digs = Settle(AchievementsSDK::GetOne("digs", false));
    ASSERT_TRUE(digs.value) << digs.message();
    EXPECT_EQ(digs.value->get(), AchievementsCatalogue::Instance()->GetAchievement("digs").get());

    // Stored on disk by now, so the reload asks nobody; the id is still missing.
    const auto missing = Settle(AchievementsSDK::GetOne("x", false));
    EXPECT_EQ(missing.message(), "Achievement x not found");
    EXPECT_EQ(routes_.size(), 1U);  // the first start's request only
}

TEST_F(AchievementsLoadingTest, TheAdministratorsStoreLeavesThePlayersAlone) {
    // The file does not contain mine, so a mix-up between the two stores would show in the ids.
    Store(R"({"mine":{"user_value":8}})");
    ShipCatalogue(kShipped);
    const auto admin = Settle(AchievementsSDK::Init(true));
    ASSERT_TRUE(admin.value) << admin.message();
    EXPECT_EQ(routes_, std::vector<std::string>{AchievementsCatalogue::ADMIN_ROUTE});
    EXPECT_TRUE(DataCache::GetOne<Achievement>(Achievement::CacheKey("digs", true)));
    EXPECT_EQ(StoredKeys(AchievementsCatalogue::ADMIN_KEYS_CACHE_KEY),
              (std::vector<std::string>{"digs", "maps"}));
    EXPECT_EQ(StoredKeys(AchievementsCatalogue::KEYS_CACHE_KEY), std::vector<std::string>{"mine"});

    // The administrator's catalogue was loaded last, yet the player's call must not be given it.
    const auto player = Settle(AchievementsSDK::GetAll(false, true));
    ASSERT_TRUE(player.value) << player.message();
    EXPECT_EQ(Ids(**player.value), std::vector<std::string>{"mine"});
    EXPECT_EQ((*player.value)->GetAchievement("mine")->UserValue, 8);
}

TEST_F(AchievementsLoadingTest, TheShippedFileHoldsRewardingSteps) {
    RestartOnShippedAssets();
    InstallRoad();
    const auto loaded = Settle(AchievementsSDK::Init(false));
    ASSERT_TRUE(loaded.value) << loaded.message();
    const AchievementsCatalogue& catalogue = **loaded.value;
    // An empty catalogue would skip the loop and pass without checking anything.
    ASSERT_FALSE(catalogue.Achievements.empty());
    for (const auto& [id, achievement] : catalogue.Achievements) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(achievement->Name.has_value());
        EXPECT_EQ(achievement->UserValue, 0);
        ASSERT_TRUE(achievement->Thresholds && !achievement->Thresholds->empty());
        // Starting from 0 requires a first step of at least 1, and each later one must be strictly
        // higher: 10, 20 passes, 10, 10 does not.
        int previous = 0;
        for (const auto& threshold : *achievement->Thresholds) {
            EXPECT_GT(threshold->ThresholdValue, previous);
            previous = threshold->ThresholdValue;
            ASSERT_TRUE(threshold->Prize);
            EXPECT_GT(threshold->Prize->Quantity, 0);
            EXPECT_TRUE(threshold->Prize->CategoryId && threshold->Prize->ProductId);
            // A token stands for a player's pending claim, so the shipped file must not carry one.
            EXPECT_FALSE(threshold->HasActionToken());
        }
    }
}

}  // namespace
