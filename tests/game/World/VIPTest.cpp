// The visiting VIP: the offer's amount, and the visits on the shipped first map played through the
// game harness on its manual clocks (held back before the first ascend, a visit after each wait,
// the offer paid as shown, a fresh wait after a departure or a new map start).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Boot/GameManager.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/CurrencyManager.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/VIPPanelUI.h"
#include "game/Upgrades/Upgraders.h"
#include "game/World/VIPController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace {

using Dunmere::BigInteger;
using Dunmere::Find;
using Dunmere::VIPController;
using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::Monetization::MonetizationManager;

TEST(VIPOffer, ThreeTimesTheDearestPendingUpgrade) {
    const struct {
        std::vector<int> prices;
        float boost;
        int offer;
    } cases[] = {
        {{100, 250, 40}, 1.0f, 750},
        {{-1, -1, -1}, 1.0f, 0},  // every upgrade free
        {{-1, 300, -1}, 1.0f, 900},
        {{100, 250, 40}, 2.0f, 1500},  // the supervisor's bonus
        {{}, 1.0f, 0},
    };
    for (const auto& c : cases) {
        std::vector<BigInteger> prices;
        for (int price : c.prices) {
            prices.emplace_back(price);
        }
        SCOPED_TRACE(std::to_string(c.offer));
        EXPECT_EQ(Dunmere::VIPOfferCoins(Dunmere::NextUpgradePrice(prices), c.boost),
                  BigInteger(c.offer));
    }
}

class VIPTest : public BootTests::BootTest {
  protected:
    static constexpr const char* VIPButton = "Canvas/VIPButton";
    static constexpr const char* Panel = "Canvas/VIPPanel/Panel";
    static constexpr float Wait = 60.0f;

    static VIPController& VIP() { return *Find<VIPController>(); }
    static Dunmere::CurrencyManager& Currency() { return *Find<Dunmere::CurrencyManager>(); }
    [[nodiscard]] bool FigureShown() const { return FindPath("VIP/Figure")->activeInHierarchy(); }

    // The front ready at once; the map's rewarded ads are the ad network simulator's, which
    // completes them.
    void StartFront() { ReadyFront(); }
    void BootAscended() {
        StartFront();
        Boot();
        ASSERT_TRUE(StepUntilMap(1));
        DataSave::Set(Dunmere::GameManager::HasAscendedKey, true);
        RestartMap();
    }
    void RestartMap() {
        Step();
        StartFront();
        Restart();
        ASSERT_TRUE(StepUntilMap(1));
    }
    // A tap on the figure's target.
    void TapFigure() {
        ASSERT_TRUE(TapWorld(FindPath("VIP")->transform()->position() + glm::vec3(0, 2.5f, 0)));
        Step();
    }
    // The rest of the wait up to just before the visit (`waited` seconds of it gone already),
    // then the visit and the figure's arrival.
    void AwaitVisit(double waited = 0.0) {
        StepSeconds(Wait - 2.0 - waited);
        ASSERT_FALSE(VIP()._isVIPStay) << "a full wait first";
        ASSERT_TRUE(StepUntil([] { return VIP()._isVIPStay; }, 4.0));
        ASSERT_TRUE(StepUntil([this] { return bool(Shown(VIPButton)); }, 4.0))
            << "the arrival ends with the button";
    }
};

TEST_F(VIPTest, NoVIPComesBeforeTheFirstAscend) {
    StartFront();
    Boot();
    ASSERT_TRUE(StepUntilMap(1));
    StepSeconds(3 * Wait);
    EXPECT_FALSE(VIP()._isVIPStay);
    EXPECT_FALSE(FigureShown());
    EXPECT_FALSE(Shown(VIPButton));
}

// The offer is fixed when it opens: an upgrade bought meanwhile does not change what is paid.
TEST_F(VIPTest, TheOfferPaysTheAmountShownAndSendsTheVIPAway) {
    BootAscended();
    AwaitVisit();
    EXPECT_TRUE(FigureShown());
    Currency().AddCoins(BigInteger(1000000));
    std::vector<BigInteger> prices;
    prices.push_back(Find<Dunmere::SpeedUpgrader>()->GetCurrentPrice());
    prices.push_back(Find<Dunmere::ProfitUpgrader>()->GetCurrentPrice());
    prices.push_back(Find<Dunmere::WorkerUpgrader>()->GetCurrentPrice());
    const BigInteger offer = Dunmere::VIPOfferCoins(Dunmere::NextUpgradePrice(prices), 1.0f);
    ASSERT_GT(offer, BigInteger(0));

    ASSERT_TRUE(Click(VIPButton));
    Step();
    ASSERT_TRUE(Shown(Panel));
    EXPECT_EQ(TextOf("Canvas/VIPPanel/Panel/Window/Coins"),
              Dunmere::CurrencyManager::GetSuffix(offer.ToString()));
    Find<Dunmere::ProfitUpgrader>()->OnUpgrade();
    Find<Dunmere::SpeedUpgrader>()->OnUpgrade();
    Step();

    // Game time stands while the ad plays: no delivery adds to the coins meanwhile.
    ASSERT_TRUE(StepUntil([] { return MonetizationManager::Instance().IsRewardedReady(); }));
    Engine::Time::SetTimeScale(0.0f);
    const BigInteger before = Currency().coins;
    ASSERT_TRUE(Click("Canvas/VIPPanel/Panel/Window/Watch"));
    Step();
    EXPECT_TRUE(VIP()._isWatchingReward);
    ASSERT_TRUE(Click("Canvas/VIPPanel/Panel/Window/Watch")) << "a second press is ignored";
    ASSERT_TRUE(StepUntil([] { return !VIP()._isWatchingReward; }, 10.0));
    EXPECT_EQ(Currency().coins, before + offer);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(VIP()._isVIPStay);
    EXPECT_FALSE(Shown(Panel));
    EXPECT_FALSE(Shown(VIPButton));
    StepSeconds(3.0);
    EXPECT_FALSE(FigureShown()) << "the figure walks off";
}

// The figure's target stays on the map between visits: a tap on it, or the button's handler,
// opens nothing until a VIP is there; declining sends it away and a full wait begins again.
TEST_F(VIPTest, TheOfferOpensOnlyWhileAVIPIsThere) {
    BootAscended();
    StepSeconds(5.0);
    TapFigure();
    Find<Dunmere::VIPPanelUI>()->OpenVIPPanel();
    Step();
    EXPECT_FALSE(Shown(Panel));

    AwaitVisit(5.5);
    TapFigure();
    ASSERT_TRUE(Shown(Panel));
    ASSERT_TRUE(Click("Canvas/VIPPanel/Panel/Window/Decline"));
    Step();
    EXPECT_FALSE(Shown(Panel));
    EXPECT_FALSE(VIP()._isVIPStay);
    TapFigure();
    EXPECT_FALSE(Shown(Panel));
    AwaitVisit();
}

TEST_F(VIPTest, LeavingTheMapAndComingBackBeginsANewWait) {
    BootAscended();
    AwaitVisit();
    Dunmere::GameManager::LoadMap(2);
    ASSERT_TRUE(StepUntilMap(2));
    Dunmere::GameManager::LoadMap(1);
    ASSERT_TRUE(StepUntilMap(1));
    EXPECT_FALSE(VIP()._isVIPStay) << "nothing of the visit is kept";
    EXPECT_FALSE(Shown(VIPButton));
    AwaitVisit();
}

}  // namespace
