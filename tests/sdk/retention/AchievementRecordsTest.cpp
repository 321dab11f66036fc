// The achievement records: reading a catalogue by member name, the order of steps, progress read
// off a step, the next step to show, the JSON of a step and its claim token, the merge of a
// fresh record, and the result of a claim.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AchievementsTest.h"
#include "sdk/retention/Achievements/AchievementReward.h"
#include "sdk/shop/ShopProduct.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/toolkit/ShellLog.h"

namespace {

using RetentionTests::AchievementsTest;
using Vorlin::Services::Achievements::AchievementReward;
using Vorlin::Tools::LogSource;
using Vorlin::Tools::ShellLog;

using AchievementRecordsTest = AchievementsTest;

// The steps are out of order on purpose. Sorted by value, index 0 is 10, 1 is 50 and 2 is 100; as
// given, index 0 is 100. The user value 60 has passed two of the three.
constexpr const char* kDigs = R"({"id":"digs","name":"Digger","user_value":60,"thresholds":[
    {"value":100,"xp":3},{"value":10,"description":"Ten"},{"value":50}]})";

TEST_F(AchievementRecordsTest, CatalogueReadsObjectMembersUnderTheirNamesInOrder) {
    // Three rules in one input: the order of members is kept rather than sorted, the member name
    // zeta wins over the id "other", and b is skipped because 5 is not an object.
    auto json = Json(R"({"zeta":{"id":"other","name":"Z"},"b":5,"alpha":{"user_value":2.9}})");
    auto catalogue = AchievementsCatalogue::Create(json);

    EXPECT_EQ(Ids(*catalogue), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(catalogue->GetAchievement("zeta")->Id, "zeta");
    // A fractional count is cut, not rounded: 2.9 becomes 2.
    EXPECT_EQ(catalogue->GetAchievement("alpha")->UserValue, 2);
    // The member's name is written into the given JSON.
    EXPECT_EQ(json->Get("zeta")->Get("id").ToText(), "zeta");
    EXPECT_FALSE(catalogue->IsEmpty);
    EXPECT_EQ(catalogue->ToJSON()->Keys(), (std::vector<std::string>{"zeta", "alpha"}));

    // IsEmpty tells whether JSON has been read, not whether there are achievements: null leaves it
    // true, while an object without members makes it false.
    AchievementsCatalogue untouched;
    untouched.Init(nullptr);
    EXPECT_TRUE(untouched.IsEmpty);
    untouched.Init(Json("{}"));
    EXPECT_FALSE(untouched.IsEmpty);

    // Re-reading without keeping user data starts over; keeping it merges into the held ones.
    AchievementPtr held = catalogue->GetAchievement("alpha");
    // With both flags set, alpha stays the same object, so pointers taken earlier remain current,
    // and its count stays 2 although the JSON says 9. zeta is kept although the new JSON lacks it,
    // and new is added at the end.
    catalogue->Init(Json(R"({"alpha":{"user_value":9},"new":{}})"), true, true);
    EXPECT_EQ(catalogue->GetAchievement("alpha").get(), held.get());
    EXPECT_EQ(held->UserValue, 2);
    EXPECT_EQ(Ids(*catalogue), (std::vector<std::string>{"zeta", "alpha", "new"}));
    catalogue->Init(Json(R"({"new":{}})"));
    EXPECT_EQ(Ids(*catalogue), std::vector<std::string>{"new"});
}

TEST_F(AchievementRecordsTest, StepsAreHeldByValueAndTokensGoByHeldIndex) {
    // The messages checked below are logged under this tag, so it is switched on first.
    ShellLog::consoleTagEnablerObject().EnableTag(LogSource::Achievements, true);
    auto sorted = Achievement::Create(Json(kDigs));
    EXPECT_EQ(Values(*sorted), (std::vector<int>{10, 50, 100}));
    // Each step points back to its achievement, from which it reads the user's progress.
    for (const auto& threshold : *sorted->Thresholds) {
        EXPECT_EQ(threshold->GetAchievement().get(), sorted.get());
    }
    // The index counts in held order, so 0 is the step of 10 here, though 100 comes first in the
    // JSON.
    sorted->RegisterActionToken("act", "tok", 0);
    EXPECT_EQ((*sorted->Thresholds)[0]->ActionToken, "tok");

    // The false keeps the steps as given, and the same index 0 now means the step of 100. An index
    // is therefore only valid for a list held in the same order.
    auto given = Achievement::Create(Json(kDigs), "digs", false);
    EXPECT_EQ(Values(*given), (std::vector<int>{100, 10, 50}));
    given->RegisterActionToken("act", "tok", 0);
    EXPECT_EQ((*given->Thresholds)[0]->ThresholdValue, 100);
    EXPECT_TRUE((*given->Thresholds)[0]->HasActionToken());

    // Indexes outside the list and unknown achievements are logged and change nothing.
    for (const int index : {3, -1}) {
        // With three steps, 3 is the first index past the end and -1 lies before the start.
        given->RegisterActionToken("act", "other", index);
        EXPECT_TRUE(log().Contains(
            Engine::LogType::Log,
            Achievement::THRESHOLD_NOT_FOUND + std::string(" ") + std::to_string(index)));
    }
    EXPECT_EQ(given->GetUnlockedThresholds().size(), 3U);  // 100 by its token, 10 and 50 reached
    auto catalogue = AchievementsCatalogue::Create(Json(R"({"digs":{}})"));
    catalogue->RegisterActionToken("nope", "act", "tok", 0);
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "Achievement not found with id : nope"));
    // An achievement without steps takes no token.
    catalogue->RegisterActionToken("digs", "act", "tok", 0);
    EXPECT_FALSE(catalogue->GetAchievement("digs")->Thresholds.has_value());
}

TEST_F(AchievementRecordsTest, ProgressIsReadOffTheOwningAchievement) {
    struct Case {
        int userValue;
        int thresholdValue;
        bool token;
        float ratio;
        bool complete;
    };
    // The ratio stops at 1, as for 25 of 10, and a step of zero or less counts as full without a
    // division. Reaching the value is not enough to be complete: 25 of 10 is complete with a token
    // and not without one.
    const Case cases[] = {
        {4, 10, false, 0.4F, false}, {25, 10, true, 1.F, true}, {25, 10, false, 1.F, false},
        {10, 10, true, 1.F, true},   {3, 0, false, 1.F, false}, {0, -3, true, 1.F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.userValue) + " of " + std::to_string(c.thresholdValue));
        auto achievement = Achievement::Create(
            Json(R"({"thresholds":[{"value":)" + std::to_string(c.thresholdValue) + "}]}"), "a");
        // Set after the step was created, which shows that a step keeps no copy of the count but
        // asks its owner each time.
        achievement->UserValue = c.userValue;
        const auto& threshold = achievement->Thresholds->front();
        if (c.token) {
            threshold->RegisterActionToken("act", "tok");
        }
        EXPECT_EQ(threshold->Progress(), c.userValue);
        EXPECT_EQ(threshold->Max(), c.thresholdValue);
        EXPECT_FLOAT_EQ(threshold->Ratio(), c.ratio);
        EXPECT_EQ(threshold->IsComplete(), c.complete);
    }
    // A step without an owner reports no progress instead of failing.
    AchievementThreshold orphan;
    orphan.ThresholdValue = 10;
    EXPECT_EQ(orphan.Progress(), 0);
    EXPECT_FLOAT_EQ(orphan.Ratio(), 0.F);
}

TEST_F(AchievementRecordsTest, TheNextStepIsAnUnclaimedOneElseTheFirstNotReached) {
    struct Case {
        int userValue;
        std::optional<int> tokenOn;  // held index
        std::optional<int> next;
        std::vector<int> unlocked;
    };
    // The walk goes through the held order and stops at the first step that has a token or is not
    // reached. At 60 it passes 10 and 50 and stops at 100; with a token on index 0 it stops at 10.
    // At 150 nothing stops it, and the last step is the answer.
    const Case cases[] = {
        {60, std::nullopt, 100, {10, 50}},
        {60, 0, 10, {10, 50}},
        {150, std::nullopt, 100, {10, 50, 100}},
        {0, std::nullopt, 10, {}},
        {0, 2, 10, {100}},  // the walk meets the unreached 10 first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userValue);
        auto achievement = Achievement::Create(Json(kDigs));
        // Replaces the 60 that comes with the JSON.
        achievement->UserValue = c.userValue;
        if (c.tokenOn) {
            achievement->RegisterActionToken("act", "tok", *c.tokenOn);
        }
        EXPECT_EQ(achievement->GetNextThreshold()->ThresholdValue, c.next);
        std::vector<int> unlocked;
        for (const auto& threshold : achievement->GetUnlockedThresholds()) {
            unlocked.push_back(threshold->ThresholdValue);
        }
        // A step counts as unlocked by its value or by its token, so in the last case 100 is
        // listed at a count of 0.
        EXPECT_EQ(unlocked, c.unlocked);
    }
    // A missing list and an empty one behave alike: there is no next step, and a caller has to be
    // ready for null.
    for (const char* stepless : {R"({"id":"a"})", R"({"id":"a","thresholds":[]})"}) {
        auto achievement = Achievement::Create(Json(stepless));
        EXPECT_FALSE(achievement->GetNextThreshold());
        EXPECT_TRUE(achievement->GetUnlockedThresholds().empty());
    }
}

TEST_F(AchievementRecordsTest, StepsWriteTheirPrizeAndOnlyAWholeToken) {
    auto json = Json(R"({"value":10,"description":"Ten",
        "prize":{"category_id":"boosts","product_id":"speed_boost","quantity":2},
        "actionToken":{"action_id":"act","action_token":"tok"}})");
    auto threshold = AchievementThreshold::Create(json);
    EXPECT_EQ(threshold->Xp, 0);
    EXPECT_FALSE(json->Has("xp"));  // reading adds nothing
    ASSERT_TRUE(threshold->Prize);
    EXPECT_EQ(threshold->Prize->Describe(), "boosts/speed_boost");
    EXPECT_EQ(threshold->Prize->Quantity, 2);

    // Writing, reading and writing again must give the same text, so nothing a step holds here is
    // lost on the way.
    auto again = AchievementThreshold::Create(threshold->ToJSON());
    EXPECT_EQ(again->ToJSON()->ToString(), threshold->ToJSON()->ToString());
    EXPECT_EQ(again->ActionId, "act");
    EXPECT_EQ(again->ActionToken, "tok");
    EXPECT_EQ(again->Description, "Ten");

    // A claimed step keeps its action id in memory but writes no token.
    threshold->ClearActionToken();
    EXPECT_EQ(threshold->ActionId, "act");
    EXPECT_FALSE(threshold->ToJSON()->Has("actionToken"));
    // The action id is written only inside actionToken, so without a token it does not survive a
    // round trip.
    auto claimed = AchievementThreshold::Create(threshold->ToJSON());
    EXPECT_FALSE(claimed->ActionId.has_value());
    EXPECT_FALSE(claimed->HasActionToken());

    // xp and value are written even at 0, while the optional parts are left out.
    auto bare = AchievementThreshold::Create(Json("{}"));
    EXPECT_FALSE(bare->Prize);
    EXPECT_EQ(bare->ToJSON()->ToString(), R"({"xp":0,"value":0})");

    // An achievement without steps writes an empty list.
    EXPECT_EQ(Achievement::Create(Json(R"({"id":"a"})"))->ToJSON()->ToString(),
              R"({"id":"a","user_value":0,"thresholds":[]})");
}

TEST_F(AchievementRecordsTest, AFreshRecordReplacesDefinitionsAndMayKeepTheCount) {
    // Step 10 is in both records and 20 only in the held one, so the merge has one token to carry
    // over and one to drop.
    auto held = Achievement::Create(Json(R"({"id":"a","name":"Old","user_value":7,"thresholds":[
        {"value":10,"actionToken":{"action_id":"x","action_token":"pending"}},
        {"value":20,"actionToken":{"action_id":"y","action_token":"other"}}]})"));
    auto fresh = Achievement::Create(Json(R"({"id":"a","name":"New","thresholds":[
        {"value":10},{"value":30},{"value":5,"actionToken":{"action_id":"z","action_token":"own"}}
        ]})"));

    // The true keeps the held count of 7; the fresh record has no user_value of its own.
    EXPECT_TRUE(held->Update(fresh, true));
    EXPECT_EQ(held->UserValue, 7);
    EXPECT_EQ(held->Name, "New");
    // The list is the fresh record's, sorted: 30 and 5 come in, and 20 goes together with its
    // token.
    EXPECT_EQ(Values(*held), (std::vector<int>{5, 10, 30}));
    // Steps taken from the fresh record must now belong to the held one; with their old owner they
    // would not report 7.
    for (const auto& threshold : *held->Thresholds) {
        EXPECT_EQ(threshold->Progress(), 7);
    }
    // The pending claim of the step of equal value survives; the others are the record's own.
    EXPECT_EQ((*held->Thresholds)[0]->ActionToken, "own");
    EXPECT_EQ((*held->Thresholds)[1]->ActionToken, "pending");
    EXPECT_EQ((*held->Thresholds)[1]->ActionId, "x");
    EXPECT_FALSE((*held->Thresholds)[2]->HasActionToken());

    auto counted = Achievement::Create(Json(R"({"user_value":3})"), "a");
    // Without the flag the count is taken from the record: 7 becomes 3.
    EXPECT_TRUE(held->Update(counted));
    EXPECT_EQ(held->UserValue, 3);
    EXPECT_EQ(held->Name, "New");  // absent texts stay

    // Nothing to copy: false, though the steps are still taken.
    auto stepsOnly = std::make_shared<Achievement>();
    // A list that is present but empty, unlike an absent one, replaces the held steps.
    stepsOnly->Thresholds = Achievement::ThresholdList{};
    // The result speaks of the copied fields alone, so false does not mean that the achievement is
    // unchanged.
    EXPECT_FALSE(held->Update(stepsOnly, true));
    EXPECT_TRUE(held->Thresholds->empty());

    // Update takes other kinds of record too; one that is not an achievement is turned down and
    // changes nothing.
    EXPECT_FALSE(held->Update(AchievementThreshold::Create(Json("{}"))));
    EXPECT_EQ(held->UserValue, 3);
}

TEST_F(AchievementRecordsTest, AClaimResultReadsProductsAndProfile) {
    // The 7 among the products is not an object and is skipped, which leaves one product.
    auto json = Json(R"({"products":[{"category_id":"boosts","product_id":"speed_boost",
        "quantity":2},7],"profile":{"id":"p1"}})");
    AchievementReward reward;
    reward.Init(json);
    ASSERT_EQ(reward.Products.size(), 1U);
    EXPECT_EQ(reward.Products[0]->ProductId, "speed_boost");
    ASSERT_TRUE(reward.User);
    EXPECT_EQ(reward.User->ToJSON()->Get("id").ToText(), "p1");

    // What ToJSON writes can be read back by Init without loss.
    AchievementReward again;
    again.Init(reward.ToJSON());
    EXPECT_EQ(again.ToJSON()->ToString(), reward.ToJSON()->ToString());

    auto empty = Json("{}");
    AchievementReward none;
    none.Init(empty);
    EXPECT_TRUE(none.Products.empty());
    // A profile is created even when the JSON has none, so User is set after Init.
    EXPECT_TRUE(none.User);
    // Unlike a step, this record writes its missing members into the JSON it is given, so the
    // caller's object changes.
    EXPECT_TRUE(empty->Has("products") && empty->Has("profile"));
    // A null user is possible only when passed in directly, and then no profile is written.
    EXPECT_FALSE(AchievementReward(reward.Products, nullptr).ToJSON()->Has("profile"));
}

}  // namespace
