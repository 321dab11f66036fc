// The daily check-in's records: the application's configuration with its restore prices, one day
// of the calendar with its state and action token, the check-in status, the reset result, and
// the shipped calendar.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RetentionModelTest.h"
#include "platform/engine/Application.h"
#include "platform/engine/FileText.h"
#include "sdk/environment/GamingCloud/DailyRewardConfig.h"
#include "sdk/retention/DailyRewards/DailyRewardRecords.h"
#include "sdk/shop/ShopProduct.h"
#include "sdk/shop/ShopProductRef.h"

namespace {

using RetentionTests::RetentionModelTest;
using Vorlin::Libs::JSON::JSONArray;
using Vorlin::Libs::JSON::JSONNode;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Services::DailyReward::DailyRewardCheckinResponse;
using Vorlin::Services::DailyReward::DailyRewardConfig;
using Vorlin::Services::DailyReward::DailyRewardProduct;
using Vorlin::Services::DailyReward::DailyRewardResetResponse;
using Vorlin::Services::DailyReward::DailyRewardRestorePriceSingleInfos;
using Vorlin::Services::Security::ActionToken;
using Vorlin::Services::Shop::CURRENCY;
using STATE = DailyRewardProduct::STATE;

using DailyRewardRecordsTest = RetentionModelTest;

// The tests feed the daily reward records with JSON that is complete, partial, of the wrong type
// or written by the records themselves, and check what is read, kept and written. Days and
// check-in statuses share one life cycle: a token is created or handed in, survives storing, and
// is dropped when the claim consumes it. A day's state text alone does not make it claimable; it
// must also hold a token. The last test compares two shipped files that have to be changed
// together.
TEST_F(DailyRewardRecordsTest, TheConfigurationFindsEachCurrencysRestorePriceByItsKey) {
    const DailyRewardConfig config(Json(R"({
        "rewards": [{"category_id":"boosts","product_id":"speed","quantity":2}, 7],
        "restore_price": {
            "premium_currency": {"active":true,"price":20,"currency":"premium_currency"},
            "coins": {"active":false,"price":500},
            "iap": {"active":true,"price":1,"sku":"restore_day"},
            "soft_currency": {"price":3}}})"));

    ASSERT_EQ(config.Rewards.size(), 1U);  // the element that is no object is skipped
    // The configuration keeps its rewards as JSON; RewardRefs turns them into product references.
    const auto rewards = Vorlin::Services::DailyReward::RewardRefs(config);
    ASSERT_EQ(rewards.size(), 1U);
    EXPECT_EQ(rewards[0]->Describe(), "boosts/speed");
    EXPECT_EQ(rewards[0]->Quantity, 2);

    struct Case {
        CURRENCY currency;
        int price;
        bool active;
    };
    // The coins and soft currency entries have no "currency" member, so the lookup must go by the
    // entry's key. NONE has no key of its own and gets the soft currency's price of 3. An entry
    // without "active" reads as inactive.
    for (const Case& c : {Case{CURRENCY::PREMIUM, 20, true}, Case{CURRENCY::COINS, 500, false},
                          Case{CURRENCY::IAP, 1, true}, Case{CURRENCY::SOFT, 3, false},
                          Case{CURRENCY::NONE, 3, false}}) {
        SCOPED_TRACE(static_cast<int>(c.currency));
        const auto& price = config.GetRestorePrice(c.currency);
        EXPECT_EQ(price->Price, c.price);
        EXPECT_EQ(price->Active, c.active);
    }
    EXPECT_EQ(config.GetRestorePrice(CURRENCY::IAP)->Sku, "restore_day");

    // The purchase currency's key is lower case: an upper-case entry is not it.
    const DailyRewardConfig upper(Json(R"({"restore_price":{"IAP":{"active":true,"price":1}}})"));
    // An absent price throws instead of giving null, so callers must be ready for that before they
    // use the result.
    EXPECT_THROW((void)upper.GetRestorePrice(CURRENCY::IAP), std::out_of_range);
}

TEST_F(DailyRewardRecordsTest, AnEmptyConfigurationReadsAsNothingAndStillWritesBothMembers) {
    const DailyRewardConfig config(Json("{}"));
    EXPECT_TRUE(config.Rewards.empty());
    EXPECT_TRUE(config.RestorePrice.empty());
    EXPECT_THROW((void)config.GetRestorePrice(CURRENCY::PREMIUM), std::out_of_range);
    // Both members are written even when empty, so a reader finds them in each written
    // configuration.
    EXPECT_EQ(config.ToJSON()->ToString(), R"({"rewards":[],"restore_price":{}})");

    // Written and read again, a full configuration is the same.
    const DailyRewardConfig full(Json(R"({"rewards":[{"category_id":"c","product_id":"p",
        "quantity":1}],"restore_price":{"coins":{"active":true,"price":5,"currency":"coins"}}})"));
    // Comparing the texts covers every member at once, and the lookup below shows that the price
    // can still be found by currency.
    const DailyRewardConfig again(full.ToJSON());
    EXPECT_EQ(again.ToJSON()->ToString(), full.ToJSON()->ToString());
    EXPECT_EQ(again.GetRestorePrice(CURRENCY::COINS)->Price, 5);
}

TEST_F(DailyRewardRecordsTest, APriceWithoutCurrencyOrSkuWritesOnlyItsFlagAndAmount) {
    const DailyRewardRestorePriceSingleInfos price(Json(R"({"price":12})"));
    EXPECT_FALSE(price.Active);
    EXPECT_FALSE(price.Currency.has_value());
    EXPECT_FALSE(price.Sku.has_value());
    // Absent optional members are left out of the JSON instead of being written as null or as
    // empty text.
    EXPECT_EQ(price.ToJSON()->Keys(), (std::vector<std::string>{"active", "price"}));
}

TEST_F(DailyRewardRecordsTest, ADayReadsItsRewardAndOnlyTheExactStateTexts) {
    struct Case {
        const char* json;
        STATE before;
        STATE after;
    };
    // Where a text is recognised, the state before differs from the state after, so a read that
    // did nothing would fail. An absent member, the capitalised "Claimed" and the number 3 all
    // leave the earlier state as it was.
    for (const Case& c : {
             Case{R"({})", STATE::MISSED, STATE::MISSED},
             Case{R"({"state":"claimed"})", STATE::CLAIMABLE, STATE::CLAIMED},
             Case{R"({"state":"unavailable"})", STATE::CLAIMABLE, STATE::UNAVAILABLE},
             Case{R"({"state":"missed"})", STATE::CLAIMABLE, STATE::MISSED},
             Case{R"({"state":"claimable"})", STATE::CLAIMED, STATE::CLAIMABLE},
             Case{R"({"state":"Claimed"})", STATE::UNAVAILABLE, STATE::UNAVAILABLE},
             Case{R"({"state":3})", STATE::UNAVAILABLE, STATE::UNAVAILABLE},
         }) {
        SCOPED_TRACE(c.json);
        DailyRewardProduct day;
        day.SetState(c.before);
        day.Init(Json(c.json));
        EXPECT_EQ(day.State, c.after);
    }

    const DailyRewardProduct fresh(Json(R"({"category_id":"chests","product_id":"small_chest",
        "quantity":1})"));
    EXPECT_EQ(fresh.State, STATE::CLAIMABLE);
    // A new day's state is claimable by default, but without a token it cannot be claimed yet.
    EXPECT_FALSE(fresh.IsClaimable());
    EXPECT_EQ(fresh.Product->Describe(), "chests/small_chest");
    // The reward's fields are written flat beside the state, and no token member appears while
    // there is none.
    EXPECT_EQ(fresh.ToJSON()->ToString(),
              R"({"category_id":"chests","product_id":"small_chest","quantity":1,)"
              R"("state":"claimable"})");
}

TEST_F(DailyRewardRecordsTest, ADaysTokenSurvivesItsJSONUntilTheClaimConsumesIt) {
    // The day starts as unavailable, so the change made by creating a token is visible.
    DailyRewardProduct day(Json(R"({"category_id":"boosts","product_id":"speed","quantity":1,
        "state":"unavailable"})"));
    // Called without an argument, this makes a new token, keeps it in the day and sets the state
    // to claimable in one step.
    const auto token = day.CreateActionToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->action_id, "daily_reward");
    EXPECT_EQ(token->action_token().size(), 36U);
    EXPECT_TRUE(day.IsClaimable());
    EXPECT_EQ(day.State, STATE::CLAIMABLE);

    const DailyRewardProduct stored(day.ToJSON());
    ASSERT_TRUE(stored.ActionToken);
    // The token's text must come back unchanged, since a day stored before the claim has to be
    // claimable when it is read again.
    EXPECT_EQ(stored.ActionToken->action_token(), token->action_token());
    EXPECT_TRUE(stored.IsClaimable());

    // Consuming does two things together: it drops the token and sets the state to claimed.
    // Reading the written day again must not bring the claim back.
    day.ConsumeActionToken();
    const auto json = day.ToJSON();
    EXPECT_FALSE(json->Has("action_token"));
    EXPECT_EQ(json->Get("state").ToText(), "claimed");
    EXPECT_FALSE(DailyRewardProduct(json).IsClaimable());

    // A token handed in is held as it is.
    auto given = std::make_shared<ActionToken>("daily_reward", nullptr);
    // The day was claimed just above; a new token makes it claimable again. The pointer comparison
    // shows that the day holds the given token and not a copy.
    day.CreateActionToken(given);
    EXPECT_EQ(day.ActionToken.get(), given.get());
    EXPECT_EQ(day.State, STATE::CLAIMABLE);
}

TEST_F(DailyRewardRecordsTest, TheCheckInStatusReadsWhatIsPresentAndDropsItsTokenOnClaim) {
    const DailyRewardCheckinResponse claimOnly(Json(R"({"should_claim":true})"));
    EXPECT_TRUE(claimOnly.ShouldClaim);
    EXPECT_FALSE(claimOnly.ShouldRestore);
    EXPECT_FALSE(claimOnly.ActionToken);
    // Both flags are written even when one was absent from what was read, while a missing token is
    // left out.
    EXPECT_EQ(claimOnly.ToJSON()->ToString(), R"({"should_restore":false,"should_claim":true})");

    DailyRewardCheckinResponse status;
    status.SetShouldRestore(true);
    status.SetShouldClaim(true);
    const auto token =
        status.CreateActionToken(std::make_shared<ActionToken>("daily_reward", nullptr));
    DailyRewardCheckinResponse stored(status.ToJSON());
    EXPECT_TRUE(stored.ShouldRestore);
    ASSERT_TRUE(stored.ActionToken);
    EXPECT_EQ(stored.ActionToken->action_token(), token->action_token());

    // A later read without the members leaves what was held.
    stored.Init(Json("{}"));
    EXPECT_TRUE(stored.ShouldClaim);
    EXPECT_TRUE(stored.ActionToken);

    stored.ConsumeActionToken();
    // The claim lowers its own flag only. Restoring is a separate matter, and ShouldRestore stays
    // set until something else changes it.
    EXPECT_FALSE(stored.ShouldClaim);
    EXPECT_TRUE(stored.ShouldRestore);
    EXPECT_FALSE(stored.ToJSON()->Has("action_token"));
}

TEST_F(DailyRewardRecordsTest, TheResetResultAlwaysHoldsAToken) {
    const DailyRewardResetResponse bare(Json("{}"));
    // Unlike a day or a status, a reset result creates a token when the JSON has none, so
    // ActionToken can be used here without a null check.
    ASSERT_TRUE(bare.ActionToken);
    EXPECT_TRUE(bare.Products.empty());
    EXPECT_TRUE(bare.ToJSON()->Has("action_token"));
    EXPECT_TRUE(bare.ToJSON()->Has("products"));

    DailyRewardResetResponse reset(Json(R"({
        "products":[{"category_id":"boosts","product_id":"speed","quantity":1}],
        "action_token":{"action_id":"daily_reward","action_token":"abc"}})"));
    ASSERT_EQ(reset.Products.size(), 1U);
    // This id joins category and product with an underscore, while Describe uses a slash; the two
    // texts are not interchangeable.
    EXPECT_EQ(reset.Products[0]->CategoryProductId(), "boosts_speed");
    // A token that was sent is kept, and a new one is made only when it is absent. The second
    // round trip checks the same for a written result.
    EXPECT_EQ(reset.ActionToken->action_token(), "abc");
    const DailyRewardResetResponse again(reset.ToJSON());
    EXPECT_EQ(again.ActionToken->action_token(), "abc");
    ASSERT_EQ(again.Products.size(), 1U);

    // An emptied list is written as an empty array, and the member does not disappear.
    reset.SetProducts({});
    EXPECT_EQ(reset.ToJSON()->Get("products")->Count(), 0);
}

TEST_F(DailyRewardRecordsTest, TheShippedCalendarIsAWeekOfTheConfiguredRewards) {
    const auto text =
        Engine::ReadFileText(Engine::Application::streamingAssetsPath() / "daily_rewards.json");
    ASSERT_TRUE(text);
    const auto days = JSONNode::Parse(*text).As<JSONArray>();
    ASSERT_TRUE(days);
    const auto application =
        Engine::ReadFileText(Engine::Application::streamingAssetsPath() / "application.json");
    ASSERT_TRUE(application);
    const auto record = JSONNode::Parse(*application).As<JSONArray>();
    ASSERT_TRUE(record);
    // The application file is an array whose first element is the record; the daily reward
    // configuration lies under its modules.
    const auto modules = record->Get(0).As<JSONObject>()->Get("modules").As<JSONObject>();
    ASSERT_TRUE(modules);
    const DailyRewardConfig config(modules->Get("daily_reward").As<JSONObject>());

    ASSERT_EQ(days->Count(), 7);
    // The count is asserted before the loop because the day's index is also used to look into
    // Rewards.
    ASSERT_EQ(config.Rewards.size(), 7U);
    for (int i = 0; i < days->Count(); ++i) {
        SCOPED_TRACE(i);
        const DailyRewardProduct day(days->Get(i).As<JSONObject>());
        // Day i must be exactly reward i of the configuration, including the quantity and the
        // order of the members, since the texts are compared. A reward changed in one file only
        // fails here with its index in the trace.
        EXPECT_EQ(day.Product->ToJSON()->ToString(),
                  config.Rewards[static_cast<std::size_t>(i)]->ToString());
        // Shipped days hold no token; a day becomes claimable only once one is created at run
        // time.
        EXPECT_FALSE(day.IsClaimable());
    }
}

}  // namespace
