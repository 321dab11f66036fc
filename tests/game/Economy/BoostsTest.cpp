// The timed boosts on the shipped maps, played through the game harness on its manual clocks with
// a scripted advertising service: the permanent boost's series of offers, the pop-up offers by
// turns, boost time bought in the shop, the multipliers they move, pauses, restarts and changes of
// map, and the workers' looks while a pop-up boost runs.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Boot/GameManager.h"
#include "game/Boot/GameState.h"
#include "game/Economy/PermanentProfitBoost.h"
#include "game/Economy/PopUpBoostManager.h"
#include "game/Economy/PopUpBoosts.h"
#include "game/GameTools/Managers.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkerBehaviour.h"
#include "game/World/WorkersController.h"
#include "harness/MonetizationFakes.h"
#include "harness/ScriptedAds.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/navigation/NavigationAgent.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationServices.h"

namespace {

using BootTests::BootTest;
using Dunmere::Find;
using Dunmere::Game;
using Dunmere::PermanentProfitBoost;
using Dunmere::PopUpBoost;
using Dunmere::PopUpBoostManager;
using Dunmere::PopUpProfitBoost;
using Dunmere::PopUpSpeedBoost;
using Engine::LogType;
using TestHarness::ScriptedAds;
using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::Monetization::MonetizationServices;
using namespace std::chrono_literals;

// Paths in the map's canvas. The permanent button's text is in its child Offer and each timer's
// text in its child Time, which the tests reach by appending to these paths.
const std::string kPerma = "Canvas/Boosts/PermaBoost";
const std::string kPermaTimer = "Canvas/Boosts/PermaTimer";
const std::string kSpeedPopUp = "Canvas/Boosts/SpeedPopUp";
const std::string kSpeedTimer = "Canvas/Boosts/SpeedTimer";
const std::string kProfitPopUp = "Canvas/Boosts/ProfitPopUp";
const std::string kProfitTimer = "Canvas/Boosts/ProfitTimer";

// A click on a boost's button opens a scripted advertisement, which stays open until the test
// calls Finish with the end it wants. The test then compares four things that must agree: the
// boost's own timer, the saved time, the multiplier in Game() and what the canvas shows. Bought
// time skips the advertisement and goes straight to ActivateBoostIAP.
class BoostsTest : public BootTest {
  protected:
    // The shipped build on its first map, outside Europe, with the scripted advertising.
    void BootMap0() {
        // The factories have to be in place before Boot, which is when the services are expected
        // to build their advertising from them.
        InstallFront();
        Boot();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";
        // The map becomes active before the loading screen goes, so the tests wait for both.
        ASSERT_TRUE(StepUntil([this] { return !Shown("MapLoader/FirstLoadingScreen"); }));
        // Network() dereferences this pointer unchecked, so a boot that never called the factory
        // stops here.
        ASSERT_NE(network_, nullptr);
    }
    // The program again on the same data (a new process: the front is installed again).
    void RestartOnMap0() {
        InstallFront();
        Restart();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load again";
        ASSERT_TRUE(StepUntil([this] { return !Shown("MapLoader/FirstLoadingScreen"); }));
    }
    void InstallFront() {
        // Forgets the previous boot's object, so the pointer stays null until the factory runs
        // again.
        network_ = nullptr;
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
        MonetizationServices::SetAdsFactory([this] {
            auto made = std::make_unique<ScriptedAds>();
            // The address is taken before ownership leaves with the return. The lambda writes into
            // the fixture, so it must not be called once the fixture is gone.
            network_ = made.get();
            return made;
        });
        // Purchases are not exercised here: the tests add bought time by calling the boosts
        // directly.
        MonetizationServices::SetPurchasesFactory(
            [] { return std::make_unique<TestHarness::NoPurchases>(); });
    }

    [[nodiscard]] ScriptedAds& Network() const { return *network_; }
    // Like the three below, looked up on each call, because a restart or a change of map brings
    // new managers. The result is dereferenced unchecked, so a map must be loaded.
    static PermanentProfitBoost& Perma() { return *Find<PermanentProfitBoost>(); }
    static PopUpProfitBoost& Profit() { return *Find<PopUpProfitBoost>(); }
    static PopUpSpeedBoost& Speed() { return *Find<PopUpSpeedBoost>(); }
    static PopUpBoostManager& Offers() { return *Find<PopUpBoostManager>(); }
    static int ProfitMultiplier() { return Game().game.profitMultiplier; }
    static float SpeedMultiplier() { return Game().game.speedMultiplier; }
    // A key that was never saved reads as -1, which keeps it apart from the 0 that an ended boost
    // writes.
    static float Saved(const char* key) { return DataSave::Get<float>(key, -1.0f); }

    // Runs a boost's time out: it ends on the first frame its time is below 0.
    void RunOut(float& remaining) {
        // The reference is the boost's own timer field. With 0.1 s left, the 0.3 s below carry it
        // past zero, which spares the test from stepping through minutes of boost.
        remaining = 0.1f;
        StepSeconds(0.3);
    }

    // Not owned: it points at the object the factory handed to the services.
    ScriptedAds* network_ = nullptr;
};

TEST_F(BoostsTest, ThreeAdsUseUpTheSeriesAndTheBoostsEndOffersTheFirstAgain) {
    BootMap0();
    ASSERT_TRUE(Shown(kPerma));
    EXPECT_EQ(TextOf(kPerma + "/Offer"), "+10min");
    EXPECT_FALSE(Shown(kPermaTimer));
    ASSERT_EQ(ProfitMultiplier(), 1);

    // The text in next is what the button shows once the offer is used; null means that the button
    // is hidden because no offer follows.
    struct Offer {
        float added;
        const char* next;
    } offers[] = {{599.0f, "+20min"}, {1199.0f, "+30min"}, {1799.0f, nullptr}};
    int index = 0;
    for (const Offer& offer : offers) {
        SCOPED_TRACE(offer.added);
        ASSERT_TRUE(Click(kPerma));
        EXPECT_EQ(Network().lastLocation(), PermanentProfitBoost::RewardedLocation);
        EXPECT_TRUE(Network().lastLoadingScreen);
        // Read while the advertisement is open. The offers add to the time already there, so only
        // the difference can be compared with the offer.
        const float before = Perma()._boostRemainingTimer;
        Network().Finish(ScriptedAds::End::Granted);
        EXPECT_FLOAT_EQ(Perma()._boostRemainingTimer - before, offer.added);
        // The saved id moves on by one with each advertisement, 1, 2, 3, and goes back to 0 when
        // the boost ends.
        EXPECT_EQ(DataSave::Get<int>(PermanentProfitBoost::TimeIdKey), ++index);
        EXPECT_FLOAT_EQ(Saved(PermanentProfitBoost::RemainingTimeKey),
                        Perma()._boostRemainingTimer);
        if (offer.next != nullptr) {
            EXPECT_TRUE(Shown(kPerma));
            EXPECT_EQ(TextOf(kPerma + "/Offer"), offer.next);
        } else {
            EXPECT_FALSE(Shown(kPerma)) << "the series is used up";
        }
    }
    // A start for each advertisement would have doubled the multiplier to 8.
    EXPECT_EQ(ProfitMultiplier(), 2) << "one start for the three ads";
    Step(3);
    ASSERT_TRUE(Shown(kPermaTimer));
    // 599 + 1199 + 1799 = 3597 s, which is 59 min 57 s. The text rounds to the nearest second, so
    // the few frames run since then do not show.
    EXPECT_EQ(TextOf(kPermaTimer + "/Time"), "59:57");

    // The end of the boost undoes everything at once: multiplier, timer, saved time and place in
    // the series.
    RunOut(Perma()._boostRemainingTimer);
    EXPECT_FALSE(Perma().HasBoost());
    EXPECT_EQ(ProfitMultiplier(), 1);
    EXPECT_FALSE(Shown(kPermaTimer));
    ASSERT_TRUE(Shown(kPerma));
    EXPECT_EQ(TextOf(kPerma + "/Offer"), "+10min");
    EXPECT_EQ(DataSave::Get<int>(PermanentProfitBoost::TimeIdKey), 0);
    EXPECT_EQ(Saved(PermanentProfitBoost::RemainingTimeKey), 0.0f);
}

TEST_F(BoostsTest, AnAdRefusedOrFailedGivesNothingAndLeavesTheButtonUsable) {
    BootMap0();
    // popUp brings the case's button on screen. It does nothing for the permanent boost, whose
    // button is there from the start; the argument 0 offers speed and 1 offers profit.
    struct Case {
        std::string button;
        const char* location;
        std::function<bool()> running;
        std::function<void()> popUp;
    } cases[] = {
        {kPerma, PermanentProfitBoost::RewardedLocation, [] { return Perma().HasBoost(); }, [] {}},
        {kSpeedPopUp, PopUpSpeedBoost::Location, [] { return Speed().HasBoost(); },
         [] { Offers().ActivateBoost(0); }},
        {kProfitPopUp, PopUpProfitBoost::Location, [] { return Profit().HasBoost(); },
         [] { Offers().ActivateBoost(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        c.popUp();
        const int shows = Network().shows();
        ASSERT_TRUE(Click(c.button));
        // This click comes while the first advertisement is still open. The button accepts it, but
        // no second advertisement may be asked for.
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(Network().shows(), shows + 1) << "one ad at a time";
        EXPECT_EQ(Network().lastLocation(), c.location);
        // Stopped by hand, so the scale of 1 expected below must have been restored when the
        // advertisement ended.
        Engine::Time::SetTimeScale(0.0f);
        Network().Finish(ScriptedAds::End::Refused);
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(c.running());

        ASSERT_TRUE(Click(c.button)) << "usable again after a refusal";
        Network().Finish(ScriptedAds::End::Rejected);
        // The boosts may log the failure as an exception or as an error; the test accepts either
        // and looks only for the text.
        EXPECT_TRUE(log().Contains(LogType::Exception, "ad network unavailable") ||
                    log().Contains(LogType::Error, "ad network unavailable"));
        EXPECT_FALSE(c.running());

        ASSERT_TRUE(Click(c.button)) << "usable again after a failure";
        Network().Finish(ScriptedAds::End::Granted);
        EXPECT_TRUE(c.running());
        // One show each for the refusal, the failure and the grant; the doubled click added none.
        EXPECT_EQ(Network().shows(), shows + 3);
    }
    // The permanent and the pop-up profit boosts both run by now, so 1 is doubled twice. Speed has
    // a single boost and reads 1.5.
    EXPECT_EQ(ProfitMultiplier(), 4);
    EXPECT_FLOAT_EQ(SpeedMultiplier(), 1.5f);
}

TEST_F(BoostsTest, PopUpsComeByTurnsOnlyForBoostsThatDoNotRunAndGoByThemselves) {
    BootMap0();
    // The full first wait. The test writes a shorter one into the field below instead of stepping
    // through 90 s.
    EXPECT_FLOAT_EQ(Offers()._waitTimer, 90.0f);
    EXPECT_FALSE(Shown(kSpeedPopUp));
    EXPECT_FALSE(Shown(kProfitPopUp));
    Offers()._waitTimer = 5.0f;
    // The limit of 6 s leaves room for the 5 s wait set above, and the next turn is given the
    // same.
    ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(Shown(kSpeedPopUp)); }, 6.0));
    EXPECT_FALSE(Shown(kProfitPopUp)) << "speed first";
    ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(Shown(kProfitPopUp)); }, 6.0));

    ASSERT_TRUE(Click(kSpeedPopUp));
    EXPECT_EQ(Network().lastLocation(), PopUpSpeedBoost::Location);
    Network().Finish(ScriptedAds::End::Granted);
    EXPECT_FALSE(Shown(kSpeedPopUp));
    EXPECT_TRUE(Shown(kSpeedTimer));
    // A pop-up grants its full 300 s, unlike the permanent offers, which add their minutes less
    // one second.
    EXPECT_FLOAT_EQ(Speed()._boostRemainingTimer, 300.0f);
    EXPECT_FLOAT_EQ(Saved(PopUpSpeedBoost::Key), 300.0f);
    EXPECT_FLOAT_EQ(SpeedMultiplier(), 1.5f);
    Step(3);
    // The pop-up timers use the form with hours, so 300 s reads 00:05:00, whereas the permanent
    // timer shows minutes and seconds only.
    EXPECT_EQ(TextOf(kSpeedTimer + "/Time"), "00:05:00");

    // Two more turns: the speed boost runs, so only the profit pop-up is offered.
    const int offered = Offers()._boostIndex;
    // Long enough for exactly two turns. The index rises by 2 although one of the turns falls to
    // the running speed boost, so a skipped boost still uses up its turn.
    StepSeconds(11.0);
    EXPECT_EQ(Offers()._boostIndex, offered + 2);
    EXPECT_FALSE(Shown(kSpeedPopUp));
    EXPECT_TRUE(Shown(kProfitPopUp));

    // A pop-up left alone goes within its 30 s.
    Offers()._waitTimer = 1000.0f;
    // With the wait set to 1000 s, no new offer can come during these 31 s and put the pop-up back
    // on screen.
    StepSeconds(31.0);
    EXPECT_FALSE(Shown(kProfitPopUp));
    EXPECT_FALSE(Profit().HasBoost());
}

TEST_F(BoostsTest, TimeBoughtLengthensARunningBoostAndTheTwoProfitBoostsStack) {
    BootMap0();
    Offers().ActivateBoost(1);
    ASSERT_TRUE(Shown(kProfitPopUp));
    Profit().ActivateBoostIAP(599.0f);
    EXPECT_FALSE(Shown(kProfitPopUp)) << "bought time closes the pop-up";
    EXPECT_TRUE(Shown(kProfitTimer));
    Profit().ActivateBoostIAP(2999.0f);
    // 599 + 2999 = 3598 exactly, since no frame runs between the two purchases.
    EXPECT_FLOAT_EQ(Profit()._boostRemainingTimer, 3598.0f);
    EXPECT_FLOAT_EQ(Saved(PopUpProfitBoost::Key), 3598.0f);
    EXPECT_EQ(ProfitMultiplier(), 2) << "no second start for a running boost";
    Speed().ActivateBoostIAP(599.0f);
    Speed().ActivateBoostIAP(599.0f);
    // The second purchase only adds time; a second start would have given 2.25.
    EXPECT_FLOAT_EQ(SpeedMultiplier(), 1.5f);

    ASSERT_TRUE(Click(kPerma));
    Network().Finish(ScriptedAds::End::Granted);
    // The pop-up boost made it 2 and the permanent one doubles that. Each end then halves it, 4 to
    // 2 to 1, whichever boost ends first.
    EXPECT_EQ(ProfitMultiplier(), 4);

    RunOut(Perma()._boostRemainingTimer);
    EXPECT_EQ(ProfitMultiplier(), 2);
    EXPECT_TRUE(Profit().HasBoost());
    RunOut(Profit()._boostRemainingTimer);
    EXPECT_EQ(ProfitMultiplier(), 1);
    EXPECT_FALSE(Shown(kProfitTimer));
    EXPECT_EQ(Saved(PopUpProfitBoost::Key), 0.0f);
    RunOut(Speed()._boostRemainingTimer);
    EXPECT_FLOAT_EQ(SpeedMultiplier(), 1.0f);
}

TEST_F(BoostsTest, APauseKeepsTheTimeLeftAndARestartStartsTheBoostOnceFromIt) {
    BootMap0();
    Profit().ActivateBoostIAP(3725.0f);
    Step(3);
    // 3725 s is 1 h, 2 min and 5 s.
    EXPECT_EQ(TextOf(kProfitTimer + "/Time"), "01:02:05");
    Profit()._boostRemainingTimer = 300.0f;
    // The field was just set by hand to 300 while the save dates from the purchase of 3725 s, so a
    // saved 300 proves that pausing writes the current time.
    Pause();
    EXPECT_FLOAT_EQ(Saved(PopUpProfitBoost::Key), 300.0f);
    // An hour passes on the wall clock only. Boost time runs down with the game's own frames, so
    // none of it may be lost while paused or, further down, while the program is closed.
    AdvanceWallClock(1h);
    Resume();
    EXPECT_FLOAT_EQ(Profit()._boostRemainingTimer, 300.0f);
    EXPECT_TRUE(Profit().HasBoost());
    EXPECT_EQ(ProfitMultiplier(), 2) << "a resume starts no running boost again";

    StepSeconds(10.0);
    Quit();
    // 300 s less the 10 s played, written on quitting.
    const float left = Saved(PopUpProfitBoost::Key);
    EXPECT_NEAR(left, 290.0f, 0.1f);
    AdvanceWallClock(1h);
    RestartOnMap0();
    EXPECT_TRUE(Profit().HasBoost());
    // A range, because the restored boost already runs during the frames in which the restart
    // waits for the loading screen to go.
    EXPECT_LE(Profit()._boostRemainingTimer, left);
    EXPECT_GT(Profit()._boostRemainingTimer, left - 5.0f);
    EXPECT_TRUE(Shown(kProfitTimer));
    // The new run begins at 1 and the restored boost doubles it once.
    EXPECT_EQ(ProfitMultiplier(), 2);
}

TEST_F(BoostsTest, ALeftMapHandsOnTheTimeLeftAndAnEndedBoostStaysEnded) {
    BootMap0();
    Profit().ActivateBoostIAP(300.0f);
    // Adds the first offer of the series directly, without an advertisement, which is why the next
    // map's button shows the second one, +20min.
    Perma().AddBoostTime();
    StepSeconds(100.0);
    const float profitLeft = Profit()._boostRemainingTimer;
    const float permaLeft = Perma()._boostRemainingTimer;
    // About 200 s should be left of 300. This makes sure that the timer really ran, so that the
    // later comparison can tell the time left from the time first saved.
    ASSERT_LT(profitLeft, 201.0f);

    Dunmere::GameManager::LoadMap(2);
    ASSERT_TRUE(StepUntilMap(2));
    ASSERT_EQ(Game().game.sceneName, "map1");
    EXPECT_TRUE(Profit().HasBoost());
    EXPECT_LE(Profit()._boostRemainingTimer, profitLeft) << "not the 300 s saved when bought";
    // The boost goes on running while the map is switched, so up to 10 s of difference is allowed.
    EXPECT_GT(Profit()._boostRemainingTimer, profitLeft - 10.0f);
    EXPECT_LE(Perma()._boostRemainingTimer, permaLeft);
    EXPECT_GT(Perma()._boostRemainingTimer, permaLeft - 10.0f);
    EXPECT_EQ(TextOf(kPerma + "/Offer"), "+20min");
    // Map 2 starts from 1 and its two restored boosts double it to 4. Starting from the 4 of the
    // map just left would give 16.
    EXPECT_EQ(ProfitMultiplier(), 4) << "each running boost counted once on the new map";

    // Both boosts end on map 2, so going back to map 1 shows whether the time left is shared by
    // the maps or kept for each.
    RunOut(Profit()._boostRemainingTimer);
    RunOut(Perma()._boostRemainingTimer);
    EXPECT_EQ(ProfitMultiplier(), 1);

    Dunmere::GameManager::LoadMap(1);
    ASSERT_TRUE(StepUntilMap(1));
    EXPECT_FALSE(Profit().HasBoost()) << "the time bought on this map was used up on the other";
    EXPECT_FALSE(Perma().HasBoost());
    EXPECT_FALSE(Shown(kProfitTimer));
    EXPECT_EQ(TextOf(kPerma + "/Offer"), "+10min");
    EXPECT_EQ(ProfitMultiplier(), 1);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(BoostsTest, WorkersWearThePopUpBoostsAlsoWhenMadeWhileOneRuns) {
    BootMap0();
    auto& ressources = *Find<Dunmere::RessourcesManager>();
    // The start and end of the exploration and the signal after them are raised by hand, so that a
    // worker can be spawned without playing that part.
    ressources.OnStartExploration();
    ressources.OnEndExploration();
    ressources.NewRessourceEnabled.Emit();
    auto& workers = *Find<Dunmere::WorkersController>();
    workers.SpawnWorker();
    ASSERT_EQ(workers.WorkerCount(), 1);
    // Looks the worker up by index each time, so the same helper also serves the worker spawned
    // during the boosts.
    const auto worker = [&workers](int i) -> Dunmere::WorkerBehaviour& {
        return *workers.workers.at(static_cast<std::size_t>(i));
    };
    const auto speedOf = [&worker](int i) {
        return worker(i).gameObject()->GetComponent<Engine::NavigationAgent>()->speed();
    };
    const auto extraLoad = [&worker](int i) {
        Engine::Transform* load = worker(i).transform()->Find("ExtraLoad");
        // A worker without an ExtraLoad child counts as carrying none.
        return load != nullptr && load->gameObject()->activeSelf();
    };
    // The unboosted speed is measured, not written as a number, so the test holds whatever speed
    // the map gives its workers.
    const float walking = speedOf(0);
    ASSERT_FALSE(extraLoad(0));

    Speed().ActivateBoostIAP(60.0f);
    Profit().ActivateBoostIAP(60.0f);
    EXPECT_FLOAT_EQ(speedOf(0), walking * 1.5f);
    EXPECT_TRUE(extraLoad(0));
    // This worker was not there when the boosts started, so it has to pick up both effects as it
    // is made.
    workers.SpawnWorker();
    ASSERT_EQ(workers.WorkerCount(), 2);
    EXPECT_TRUE(extraLoad(1)) << "a worker made during the boost";
    EXPECT_FLOAT_EQ(speedOf(1), walking * 1.5f);

    RunOut(Profit()._boostRemainingTimer);
    RunOut(Speed()._boostRemainingTimer);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(extraLoad(i)) << i;
        // For the second worker this also shows that the boosted speed it was made with was not
        // kept as its normal one.
        EXPECT_FLOAT_EQ(speedOf(i), walking) << i;
    }
}

}  // namespace
