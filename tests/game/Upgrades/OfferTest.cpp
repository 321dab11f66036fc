// The free-upgrade offer on the shipped maps, through the game harness on its manual clocks: the
// offer raised a second after the last one, taken by the upgrader carrying its number while the
// coins fall short, the rewarded ad that grants the level without payment, the withdrawal when
// the coins cover the price after all, and the offers nobody takes.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RewardedMapTest.h"
#include "game/Boot/GameState.h"
#include "game/Upgrades/Upgraders.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {

using Dunmere::BigInteger;
using Dunmere::ButtonState;
using Dunmere::Find;
using Dunmere::Game;
using Dunmere::ProfitUpgrader;
using Dunmere::SpeedUpgrader;
using Dunmere::WorkerUpgrader;

class OfferTest : public UpgradeTests::RewardedMapTest {
  protected:
    // The offers are drawn for this number (also after a restart, a new process).
    void DrawFor(int drawn) {
        drawn_ = drawn;
        Game().offer.draw = [this] {
            ++draws_;
            return drawn_;
        };
    }
    // Boots map0 with a mine and no coins; the offers are drawn for this number.
    void StartShortOfCoins(int drawn, const UpgradeTests::SceneEdit& edit = {}) {
        DrawFor(drawn);
        BootMap0(edit);
        DiscoverAMine();
        Currency().coins = BigInteger(0);
    }
    // The offer is raised a second after the map start (or the last offer), and taken 2 s after
    // the upgrader first sees it.
    void StepUntilRaised() {
        ASSERT_TRUE(StepUntil([] { return Game().offer.canShowOffer; }, 1.5));
    }

    static std::string Bar(const std::string& path) { return "Canvas/UpgradeBar/" + path; }
    [[nodiscard]] int draws() const { return draws_; }

  private:
    int drawn_ = 0;
    int draws_ = 0;
};

TEST_F(OfferTest, TheUpgraderTakesItsOfferAndARewardedAdGivesTheLevelWithoutPayment) {
    StartShortOfCoins(2);
    auto& speed = *Find<SpeedUpgrader>();
    int raised = 0;
    const auto counting = speed.UpgradeSpeed.Connect([&raised] { ++raised; });
    StepUntilRaised();
    EXPECT_EQ(Game().offer.randomValue, 2);
    StepSeconds(1.5);
    EXPECT_EQ(speed.buttonState, ButtonState::Normal) << "taken only after 2 s";
    EXPECT_FALSE(CanClick(Bar("Speed")));
    StepSeconds(0.7);
    ASSERT_EQ(speed.buttonState, ButtonState::Reward);
    EXPECT_TRUE(Shown(Bar("Speed/Offer")));
    EXPECT_FALSE(Shown(Bar("Speed/Price")));
    EXPECT_TRUE(CanClick(Bar("Speed")));
    for (const char* other : {"Profit", "Worker"}) {
        EXPECT_FALSE(Shown(Bar(std::string(other) + "/Offer"))) << other;
        EXPECT_FALSE(CanClick(Bar(other))) << other;
    }

    // An ad closed without reward leaves the offer; taps while one runs do nothing.
    ASSERT_TRUE(Click(Bar("Speed")));
    ASSERT_TRUE(Ads().Showing());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "the game stops while the ad runs";
    Click(Bar("Speed"));
    Ads().Finish(End::Refused);
    Step();
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(speed.buttonState, ButtonState::Reward);
    EXPECT_TRUE(Shown(Bar("Speed/Offer")));
    EXPECT_EQ(speed.level(), 1);

    ASSERT_TRUE(Click(Bar("Speed")));
    Ads().Finish(End::Granted);
    Step();
    EXPECT_EQ(Ads().rewarded, std::vector<std::string>(2, "Upgrade Speed"));
    EXPECT_TRUE(Ads().lastLoadingScreen);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(speed.level(), 2);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Currency().coins, BigInteger(0)) << "nothing paid";
    EXPECT_EQ(speed.buttonState, ButtonState::Normal);
    EXPECT_FALSE(Shown(Bar("Speed/Offer")));
    EXPECT_TRUE(Shown(Bar("Speed/Price")));
    EXPECT_EQ(TextOf(Bar("Speed/Level")), "Lvl 2");
    EXPECT_EQ(StoredInt("map0_speed_upgrade_level"), 2);
    EXPECT_FALSE(Game().offer.canShowOffer);
    EXPECT_EQ(Reports("speed_upgrade"), 0) << "a free level is not reported";
    // The next offer follows a second later.
    StepSeconds(1.1);
    EXPECT_EQ(draws(), 2);
    ExpectNoErrors();
}

TEST_F(OfferTest, CoinsThatCoverThePriceWithdrawTheOfferASecondLater) {
    StartShortOfCoins(1);
    auto& profit = *Find<ProfitUpgrader>();
    // Coins earned during the 2 s wait: the offer is still taken, then withdrawn.
    StepUntilRaised();
    StepSeconds(1.0);
    Currency().coins = BigInteger(1000);
    StepSeconds(1.1);
    ASSERT_EQ(profit.buttonState, ButtonState::Reward);
    StepSeconds(0.5);
    EXPECT_EQ(profit.buttonState, ButtonState::Reward);
    EXPECT_TRUE(Game().offer.canShowOffer);
    StepSeconds(0.6);
    EXPECT_EQ(profit.buttonState, ButtonState::Normal);
    EXPECT_FALSE(Game().offer.canShowOffer);
    EXPECT_FALSE(Shown(Bar("Profit/Offer")));
    EXPECT_EQ(profit.level(), 1) << "no level for a withdrawn offer";
    EXPECT_TRUE(Ads().rewarded.empty());
    // Bought with coins as usual.
    Step(5);
    ASSERT_TRUE(Click(Bar("Profit")));
    EXPECT_EQ(profit.level(), 2);
    EXPECT_EQ(Currency().coins, BigInteger(1000 - 65));
}

TEST_F(OfferTest, AnOfferNobodyTakesStaysRaisedBlocksTheNextAndCarriesOverToTheNextMap) {
    struct Case {
        const char* what;
        int drawn;
        bool afford;
    } cases[] = {{"a number no upgrader of the map carries", 3, false},
                 {"an upgrader whose upgrade the player can afford", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game().offer.canShowOffer = false;
        const int drawsBefore = draws();
        StartShortOfCoins(c.drawn, [](const std::string&, nlohmann::json& scene) {
            // The worker upgrader carries no number on either map.
            UpgradeTests::SetUpgraderField(scene, "WorkerUpgrader", "randomValue", 0);
        });
        if (c.afford) {
            Currency().coins = BigInteger(100000);
        }
        StepSeconds(10.0);
        EXPECT_TRUE(Game().offer.canShowOffer);
        EXPECT_EQ(draws(), drawsBefore + 1);
        for (const Dunmere::BaseUpgrader* upgrader :
             {static_cast<const Dunmere::BaseUpgrader*>(Find<ProfitUpgrader>()),
              static_cast<const Dunmere::BaseUpgrader*>(Find<SpeedUpgrader>()),
              static_cast<const Dunmere::BaseUpgrader*>(Find<WorkerUpgrader>())}) {
            EXPECT_EQ(upgrader->buttonState, ButtonState::Normal);
        }
        Engine::SceneManager::LoadScene(1);
        StepSeconds(3.0);
        EXPECT_TRUE(Game().offer.canShowOffer) << "the next map waits for it to end";
        EXPECT_EQ(draws(), drawsBefore + 1);
    }
}

TEST_F(OfferTest, AnUpgraderAtItsTopTakesNoOfferAndAFreeLevelThereGrantsNothing) {
    StartShortOfCoins(2);
    Vorlin::Services::CustomUserData::DataSave::Set("map0_speed_upgrade_level", 29);
    DrawFor(2);
    RestartMap0();
    DrawFor(2);
    DiscoverAMine();
    Currency().coins = BigInteger(0);
    auto& speed = *Find<SpeedUpgrader>();
    ASSERT_EQ(speed.level(), 29);
    int raised = 0;
    const auto counting = speed.UpgradeSpeed.Connect([&raised] { ++raised; });
    // The last level bought during the 2 s wait: the offer is not taken.
    StepUntilRaised();
    Step(10);
    ASSERT_TRUE(speed._inRoutine);
    Currency().coins = BigInteger::Parse("1000000000000");
    Step(5);
    ASSERT_TRUE(Click(Bar("Speed")));
    ASSERT_TRUE(speed.isLevelMax());
    StepSeconds(2.5);
    EXPECT_EQ(speed.buttonState, ButtonState::Normal);
    EXPECT_FALSE(Shown(Bar("Speed/Offer")));
    EXPECT_FALSE(CanClick(Bar("Speed")));
    EXPECT_TRUE(Game().offer.canShowOffer) << "an unused offer stays";
    // A free level granted at the top: no event, no effect, no level; the offer is over.
    raised = 0;
    speed.buttonState = ButtonState::Reward;
    speed.OnUpgrade();
    ASSERT_TRUE(Ads().Showing());
    Ads().Finish(End::Granted);
    Step();
    EXPECT_EQ(speed.level(), 30);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(speed.buttonState, ButtonState::Normal);
    EXPECT_FALSE(Game().offer.canShowOffer);
    EXPECT_EQ(StoredInt("map0_speed_upgrade_level"), 30);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace
