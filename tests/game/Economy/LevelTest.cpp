// The player level: its arithmetic on its own (experience, requirements, the reward's base), and
// the level on the shipped maps through the game harness: the bar and the button as points come
// in, the panel's two rewards with their ads, and what is stored and reported.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Upgrades/RewardedMapTest.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/LevelManager.h"
#include "game/Screens/LevelUpPanelUI.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using Dunmere::BigInteger;
using Dunmere::Find;
using Dunmere::LevelManager;
using Vorlin::Services::CustomUserData::DataSave;

// The first three tests call the level's arithmetic with plain numbers; those of LevelMapTest boot
// a map and drive the same rules through taps and time steps. Points enter by AddXP or a worker's
// delivery, fill the bar and show the button at the requirement. The panel then offers two
// amounts, and collecting or a granted ad pays coins, takes the requirement off the experience and
// raises the level. Each change is also read back from the save store. A map must be booted before
// the fixture's helpers are used, because they dereference what Find returns.
TEST(LevelArithmetic, ExperienceStopsAtTheFirstWholeNumberNotBelowTwoAndAQuarterRequirements) {
    struct Case {
        int requirement;
        // 2.25 times the requirement, rounded up: 20 gives exactly 45, while 25 gives 56.25 and so
        // 57.
        int ceiling;
    } cases[] = {{20, 45}, {25, 57}, {32, 72}, {200, 450}};
    for (const Case& c : cases) {
        int xp = 0;
        // At one point a call, 1000 calls go well beyond the largest ceiling of 450, so a count
        // that crept past its stop would show.
        for (int i = 0; i < 1000; ++i) {
            xp = Dunmere::XpAfterDelivery(xp, c.requirement);
        }
        EXPECT_EQ(xp, c.ceiling) << c.requirement;
    }
    // The surplus carries over to the next level: 45 - 20 = 25.
    EXPECT_EQ(Dunmere::XpAfterLevelUp(45, 20), 25);
    EXPECT_EQ(Dunmere::XpAfterLevelUp(20, 20), 0);
    EXPECT_EQ(Dunmere::XpAfterLevelUp(3, 20), 0) << "never negative";
}

TEST(LevelArithmetic, RequirementsGrowByAQuarterRoundedUpToTwoHundred) {
    const std::vector<int> expected = {20, 25, 32, 40, 50, 63, 79, 99, 124, 155, 194, 200, 200};
    std::vector<int> requirements;
    int requirement = 0;
    for (int level = 1; level <= static_cast<int>(expected.size()); ++level) {
        // Each result is the next call's input, so rounding builds up along the chain: 25 * 1.25 =
        // 31.25 becomes 32, and 32 leads to 40. The step from 194 would give 243 and is held at
        // 200. Level 1 yields 20 from a previous requirement of 0.
        requirement = Dunmere::XpToNextLevel(level, requirement);
        requirements.push_back(requirement);
    }
    EXPECT_EQ(requirements, expected);
}

TEST(LevelArithmetic, TheRewardIsHalfTheCheapestPriceBelowTheExplorersElseHalfTheSpeedPrice) {
    struct Case {
        int explorer, speed, profit, worker;
        // Half the chosen price, cut toward zero. A speed price of -1 is the lowest below the
        // explorer's, so it is chosen, and -1 / 2 gives 0 rather than a negative payment.
        int reward;
    } cases[] = {
        {100, 150, 80, 90, 40},    // profit is the cheapest below the explorer
        {50, 150, 80, 90, 75},     // nothing below the explorer: the speed price
        {100, -1, 80, 90, 0},      // a free speed upgrade counts as -1
        {100, 90, 70, 70, 35},     // a tie: the first of them
        {100, 100, 100, 100, 50},  // equal to the explorer is not below it
        {100, 150, 80, 1, 0},      // 1 / 2 toward zero
    };
    for (const Case& c : cases) {
        // All four parameters are BigInteger, so a swapped pair would still compile. The
        // explorer's price comes first, as the limit the other three are compared with.
        const BigInteger base =
            Dunmere::RewardBasePrice(BigInteger(c.explorer), BigInteger(c.speed),
                                     BigInteger(c.profit), BigInteger(c.worker));
        const BigInteger reward = Dunmere::LevelUpReward(base);
        EXPECT_EQ(reward, BigInteger(c.reward))
            << c.explorer << " " << c.speed << " " << c.profit << " " << c.worker;
    }
    EXPECT_EQ(Dunmere::LevelUpReward(BigInteger(40) * BigInteger(3)), BigInteger(60));
}

class LevelMapTest : public UpgradeTests::RewardedMapTest {
  protected:
    // Looked up again on each call, so that after a restart or a map change it reaches the manager
    // of the scene now loaded.
    static LevelManager& Level() { return *Find<LevelManager>(); }
    // The fill is experience divided by the requirement: 19 of 20 points read 0.95.
    static float Fill() { return Find<Dunmere::LevelUpPanelUI>()->_fillImage->fillAmount(); }
    static void AddXP(int points) {
        for (int i = 0; i < points; ++i) {
            Level().AddXP();
        }
    }
    static constexpr const char* Label = "Canvas/Level/Label";
    static constexpr const char* Button = "Canvas/Level/LevelUpButton";
    static constexpr const char* Panel = "Canvas/LevelUpPanel";
    static constexpr const char* Income = "Canvas/LevelUpPanel/Box/Income";
    static constexpr const char* Rewarded = "Canvas/LevelUpPanel/Box/RewardedIncome";
    static constexpr const char* Collect = "Canvas/LevelUpPanel/Box/Collect";
    static constexpr const char* Watch = "Canvas/LevelUpPanel/Box/Watch";

    // Map0 on a new game: the cheapest price below the explorer's is profit's 65.
    void OpenPanelWithFullBar() {
        // 60 points run into the ceiling, so the bar holds 45 of 20, and one level-up leaves 25.
        AddXP(60);
        // A failed ASSERT leaves this helper only; the calling test records the failure and
        // carries on.
        ASSERT_TRUE(Click(Button));
        Step();
        ASSERT_TRUE(Shown(Panel));
        EXPECT_EQ(TextOf(Income), "32");
        // The halved reward is tripled, 32 * 3 = 96. Tripling the price first would give 195 / 2 =
        // 97.
        EXPECT_EQ(TextOf(Rewarded), "96");
    }
};

TEST_F(LevelMapTest, ANewPlayersBarFillsToTheButtonAndExperienceStopsAt45) {
    BootMap0();
    EXPECT_EQ(TextOf(Label), "Level 1");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(Shown(Button));
    AddXP(19);
    EXPECT_FALSE(Shown(Button));
    EXPECT_FLOAT_EQ(Fill(), 0.95f);
    AddXP(1);
    EXPECT_TRUE(Shown(Button));
    // 20 + 40 would be 60; the surplus above 45 is dropped.
    AddXP(40);
    EXPECT_EQ(Level().currentXP, 45);
    EXPECT_EQ(StoredInt(LevelManager::CurrentXpKey), 45);
    // Restored at the next start, button included.
    Restart();
    Step(2);
    EXPECT_EQ(Level().currentXP, 45);
    EXPECT_TRUE(Shown(Button));
    ExpectNoErrors();
}

TEST_F(LevelMapTest, EachDeliveryOfAWorkerIsOnePoint) {
    BootMap0();
    DiscoverAMine();
    Step(5);
    ASSERT_TRUE(Click("Canvas/UpgradeBar/Worker")) << "a worker bought";
    for (int delivery = 1; delivery <= 2; ++delivery) {
        const BigInteger before = Currency().coins;
        // Any change of the coins counts as a delivery. The worker is paid for before the loop, so
        // its price cannot be mistaken for one.
        ASSERT_TRUE(StepUntil([&] { return !(Currency().coins == before); }, 60.0))
            << "no delivery";
        EXPECT_EQ(Level().currentXP, delivery);
    }
    EXPECT_FLOAT_EQ(Fill(), 0.1f);
    EXPECT_EQ(StoredInt(LevelManager::CurrentXpKey), 2);
}

TEST_F(LevelMapTest, CollectingPaysHalfTheCheapestPriceLevelsUpAndAsksForTheInterstitial) {
    BootMap0();
    // A copy of the balance, taken before the panel opens, so the payment is checked as a
    // difference and not as a fixed total.
    const BigInteger coins = Currency().coins;
    OpenPanelWithFullBar();
    ASSERT_TRUE(Click(Collect));
    Step();
    EXPECT_EQ(Currency().coins, coins + BigInteger(32));
    EXPECT_FALSE(Shown(Panel));
    EXPECT_TRUE(Level()._coinFX->isPlaying());
    // 45 of 20: the next level starts with 25 of 25, and the button stays.
    EXPECT_EQ(TextOf(Label), "Level 2");
    EXPECT_EQ(Level().currentXP, 25);
    EXPECT_EQ(Level().allXP, 25);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(Shown(Button));
    EXPECT_EQ(StoredInt(LevelManager::CurrentLevelKey), 2);
    EXPECT_EQ(StoredInt(LevelManager::CurrentXpKey), 25);
    EXPECT_EQ(StoredInt(LevelManager::XpToNextLevelKey), 25);
    // Exactly one request: the collect route asks for an interstitial and for no rewarded ad.
    EXPECT_EQ(Ads().interstitials, std::vector<std::string>{"Level Up Inter"});
    EXPECT_TRUE(Ads().rewarded.empty());
    EXPECT_EQ(Reports("player_level_up"), 1);
    // The level is the whole game's: the next map shows it.
    Engine::SceneManager::LoadScene(1);
    Step(2);
    EXPECT_EQ(TextOf(Label), "Level 2");
    EXPECT_TRUE(Shown(Button));
    ExpectNoErrors();
}

TEST_F(LevelMapTest, TheAdPaysThreeTimesOnlyWhenGrantedAndTapsWhileItRunsDoNothing) {
    BootMap0();
    const BigInteger coins = Currency().coins;
    OpenPanelWithFullBar();
    // Closed without reward, then rejected: the panel stays with the same amounts.
    for (End end : {End::Refused, End::Rejected}) {
        ASSERT_TRUE(Click(Watch));
        Step();
        ASSERT_TRUE(Ads().Showing());
        EXPECT_TRUE(Ads().lastLoadingScreen);
        // The results of these two taps are ignored on purpose: what counts is that they have no
        // effect. A Collect that got through would add 32 coins and reach level 2, which the
        // checks below would catch.
        Click(Watch);
        Click(Collect);
        Step();
        Ads().Finish(end);
        Step();
        // The game's time must run at normal speed again after either ending, the rejected one
        // included.
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(Shown(Panel));
        EXPECT_EQ(TextOf(Income), "32");
        EXPECT_EQ(Level()._currentLevel, 1);
        EXPECT_EQ(Currency().coins, coins);
    }
    // The refusal logs no exception, so the count of one belongs to the rejection alone.
    EXPECT_EQ(log().Count(Engine::LogType::Exception), 1u) << "the rejection is logged";
    ASSERT_TRUE(Click(Watch));
    Step();
    Ads().Finish(End::Granted);
    Step();
    EXPECT_EQ(Currency().coins, coins + BigInteger(96));
    EXPECT_FALSE(Shown(Panel));
    EXPECT_EQ(TextOf(Label), "Level 2");
    // Three entries for the three taps on Watch made while no ad was running; the taps during an
    // ad added none.
    EXPECT_EQ(Ads().rewarded, std::vector<std::string>(3, "Level Up Rewarded"));
    EXPECT_TRUE(Ads().interstitials.empty());
}

TEST_F(LevelMapTest, ADamagedRequirementStartsAgainInsteadOfKeepingTheButtonUp) {
    BootMap0();
    // The values are written straight to the save store and take effect at the restart. Five
    // points would satisfy a requirement of 0 at once; level 1's own 20 replaces it while the
    // points are kept.
    DataSave::Set(LevelManager::XpToNextLevelKey, 0);
    DataSave::Set(LevelManager::CurrentXpKey, 5);
    Restart();
    Step(2);
    EXPECT_EQ(Level().allXP, 20);
    EXPECT_EQ(Level().currentXP, 5);
    EXPECT_FALSE(Shown(Button));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "is not usable"));
}

}  // namespace
