// The coin economy and the offline earnings on a small build of two maps (the map scenes' economy
// objects as the shipped maps hold them, over the shipped tables), played through the game
// harness on its manual clocks: what is stored when, across pauses, tutorials, map changes,
// restarts and a killed process; the welcome-back reward and its rewarded ad.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "game/Boot/GameState.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Economy/OfflineEarnings.h"
#include "game/Economy/WelcomeBackPanelUI.h"
#include "harness/GameHarness.h"
#include "harness/MonetizationFakes.h"
#include "harness/ScriptedAds.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationManager.h"
#include "sdk/services/Monetization/MonetizationServices.h"
#include "sdk/toolkit/Services/ServiceLocator.h"

namespace {

using Dunmere::BigInteger;
using Dunmere::CurrencyManager;
using Dunmere::Game;
using Dunmere::OfflineEarnings;
using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::Monetization::MonetizationManager;
using Vorlin::Services::Monetization::MonetizationServices;
using Vorlin::Tools::ServiceLocator;
using namespace std::chrono_literals;

// Stands in for the game manager's map start, when the scene's objects are created (it is the
// scene's last object): the key prefix from the scene's name, then the two Inits (rows 4 and 11
// of its order). Registered by these tests only.
class EconomyTestMapStart final : public Engine::Behaviour {
  public:
    // What the rows before run (the tutorial manager setting its flags, say); the test's own.
    static std::function<void()>& BeforeInits() {
        // One hook serves the whole process, because the scene creates the object and a test has
        // no instance to configure. Returning a reference lets a test assign to it; SetUp and
        // TearDown empty it so that it cannot reach another test.
        static std::function<void()> before;
        return before;
    }

    void Awake() override {
        // Calling an empty std::function throws, so the hook runs only when a test has set one.
        if (BeforeInits()) {
            BeforeInits()();
        }
        std::string name = Engine::SceneManager::GetActiveScene().name();
        // "Map0" becomes "map0", the form in which stored keys begin. The lambda takes unsigned
        // char because std::tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        Game().game.sceneName = name;
        // The currency comes first because it brings back the stored rate, and the offline reward
        // is worked out from that rate. With the order swapped, a return would be paid at a rate
        // not yet read.
        ServiceLocator::GetService<CurrencyManager>(false)->Init();
        ServiceLocator::GetService<OfflineEarnings>(false)->Init();
    }
};

using TestHarness::NoPurchases;
using TestHarness::ScriptedAds;

// Tests drive whole runs of the game over one data folder: BootMap starts a run, Quit or Kill ends
// it, and RestartMap starts the next over what was stored. The wall clock is moved between runs to
// make an absence.
class EconomyMapTest : public TestHarness::GameTest {
  protected:
    static std::filesystem::path Build() {
        return std::filesystem::path(DUNMERE_GAME_TEST_DATA) / "Economy" / "data";
    }

    void SetUp() override {
        GameTest::SetUp();
        // The type must be known before a scene that names it is loaded, so it is registered here,
        // ahead of any boot.
        Engine::TypeRegistry::Global().Add<EconomyTestMapStart, Engine::Behaviour>(
            "EconomyTestMapStart");
        EconomyTestMapStart::BeforeInits() = nullptr;
    }
    void TearDown() override {
        EconomyTestMapStart::BeforeInits() = nullptr;
        MonetizationManager::Reset();
        GameTest::TearDown();
    }

    // Boots the build on Map0 and runs its first frame (the map start).
    void BootMap(std::optional<Platform::AdMediationSimulatorSettings> ads = std::nullopt) {
        Boot({.assetsFolder = Build(), .ads = std::move(ads)});
        Step();
    }
    void RestartMap() {
        Restart();
        Step();
    }

    static CurrencyManager& Currency() {
        // The manager is looked up at each call because it goes with its map. Do not keep the
        // returned reference across a map change or a restart, and call this only once a map has
        // started.
        return *ServiceLocator::GetService<CurrencyManager>(false);
    }
    static OfflineEarnings& Earnings() {
        return *ServiceLocator::GetService<OfflineEarnings>(false);
    }
    // The stored text of a key, "(none)" when it holds nothing.
    static std::string Stored(const std::string& key) {
        // Asking Exist first keeps a missing key apart from a stored value, so tests can tell
        // "nothing written yet" from a written default.
        return DataSave::Exist(key) ? DataSave::Get<std::string>(key) : "(none)";
    }

    // The monetization front started, outside Europe, on its own services over the network.
    void StartMonetization() {
        Platform::Vendors::SetGeolocation(std::make_unique<Platform::ScriptedGeolocationBridge>(
            Platform::ScriptedGeolocationBridge::Answers{}));
        auto started = MonetizationManager::Instance().Init();
        // Init finishes over several frames, so the game is stepped until its result is no longer
        // pending.
        EXPECT_TRUE(StepUntil([&started] { return !started.IsPending(); }));
        EXPECT_TRUE(MonetizationManager::Instance().IsCorrectlyInit());
    }

    // The monetization front started on the scripted advertising service.
    ScriptedAds& StartAds() {
        // The factory hands ownership to its caller and keeps only a raw pointer for the test to
        // script. Both factories must be set before StartMonetization, which is when the services
        // are made.
        MonetizationServices::SetAdsFactory([this] {
            auto made = std::make_unique<ScriptedAds>();
            ads_ = made.get();
            return made;
        });
        MonetizationServices::SetPurchasesFactory([] { return std::make_unique<NoPurchases>(); });
        StartMonetization();
        EXPECT_NE(ads_, nullptr);
        return *ads_;
    }

    // A first start, then the rate set to 100, the game quit and restarted after `away`.
    void ComeBackAfter(std::chrono::seconds away,
                       std::optional<Platform::AdMediationSimulatorSettings> ads = std::nullopt) {
        BootMap(std::move(ads));
        // The rate goes straight to the store, not to the running manager. The quit leaves it
        // there, and the next start reads it back and works out the offer at 100 a second.
        DataSave::Set<std::string>("map0_coins_per_sec", "100");
        Quit();
        AdvanceWallClock(away);
        RestartMap();
    }

    // The process killed after its last frame: the data folder as it is on disk now, with no
    // quit and no destroy after it.
    void Kill() {
        // The copy must be taken before StopRuntime, because stopping could still write what a
        // killed process never would. Afterwards the live folder is removed and the copy takes its
        // name, so the next start sees the files as they were at the kill.
        const std::filesystem::path folder = data().path() / "data";
        const std::filesystem::path snapshot = data().path() / "killed";
        std::filesystem::copy(folder, snapshot, std::filesystem::copy_options::recursive);
        StopRuntime();
        std::filesystem::remove_all(folder);
        std::filesystem::rename(snapshot, folder);
    }
    // No runtime, an empty data folder and the state of a new process.
    void WipeData() {
        // The runtime stops before the folder goes, so nothing can write into it afterwards.
        // Clearing the process state as well keeps values held in memory from standing in for the
        // deleted files.
        StopRuntime();
        std::filesystem::remove_all(data().path() / "data");
        ResetProcessState();
    }

    static constexpr const char* Panel = "Canvas/WelcomeBack/Panel";

  private:
    // Not owned: the factory in StartAds sets it, and the service belongs to whoever called that
    // factory. It is null until then.
    ScriptedAds* ads_ = nullptr;
};

// Starting a map writes no purse. Each of the two first actions is tried on wiped data, and either
// one alone must store the starting 500.
TEST_F(EconomyMapTest, ANewMapStartsAt500AndStoresItAtItsFirstAddCoinsOrPause) {
    const std::vector<std::pair<std::string, std::function<void()>>> firsts = {
        {"pause", [this] { Pause(); }},
        {"add coins", [] { Currency().AddCoins(BigInteger(0)); }},
    };
    for (const auto& [name, first] : firsts) {
        SCOPED_TRACE(name);
        WipeData();
        BootMap();
        EXPECT_EQ(Currency().coins, BigInteger(500));
        EXPECT_EQ(Currency().coinsPerSeconds, BigInteger(10));
        EXPECT_EQ(Currency()._profitMultiplier, 1);
        EXPECT_EQ(Currency().keyPrefix(), "map0");
        EXPECT_EQ(Stored("map0_coins"), "(none)");
        // Adding zero coins leaves the purse as it is but still writes it, so the write does not
        // depend on a change.
        first();
        EXPECT_EQ(Stored("map0_coins"), "500");
        Step(3);
        EXPECT_EQ(TextOf("Canvas/Coins"), "500");
    }
}

TEST_F(EconomyMapTest, AFortyDigitPurseIsStoredAsTextAndComesBackAfterARestart) {
    BootMap();
    const BigInteger big = BigInteger::Parse("1234567890123456789012345678901234567890");
    Currency().AddCoins(big);
    // The starting 500 is included: the last four digits go from 7890 to 8390. Every digit must
    // survive, which a floating-point detour would not allow.
    EXPECT_EQ(Stored("map0_coins"), "1234567890123456789012345678901234568390");
    Quit();
    RestartMap();
    EXPECT_EQ(Currency().coins, big + BigInteger(500));
    Step(3);
    EXPECT_EQ(TextOf("Canvas/Coins"), "1.23") << "from 25 digits on, no suffix";
    Currency().coins = BigInteger::Parse("98765432109876543210");  // 20 digits: "S" at 22
    Step(3);
    EXPECT_EQ(TextOf("Canvas/Coins"), "98.7Qi");
}

TEST_F(EconomyMapTest, DuringTheFirstTutorialPausesQuitsAndPaymentsStoreNothing) {
    BootMap();
    Currency().AddCoins(BigInteger(100));
    ASSERT_EQ(Stored("map0_coins"), "600");
    // From here the purse changes in memory only. It falls to 600 - 250 - 50 = 300 while the store
    // keeps the 600 written before the flag was raised.
    Game().tutorial._isTuto = true;
    EXPECT_TRUE(Currency().SpendCoins(BigInteger(250)));
    Currency().coins -= BigInteger(50);
    Pause();
    Resume();
    EXPECT_EQ(Stored("map0_coins"), "600");
    Quit();
    RestartMap();
    // The payments made during the tutorial are gone after the restart, since neither the pause
    // nor the quit wrote them.
    EXPECT_EQ(Currency().coins, BigInteger(600));
}

TEST_F(EconomyMapTest, APaymentIsStoredAtOnceAndRefusedBeyondThePurse) {
    BootMap();
    // One coin more than the purse is refused, and so is a negative price, which would otherwise
    // add coins when subtracted. A refusal leaves the purse untouched.
    EXPECT_FALSE(Currency().SpendCoins(BigInteger(501)));
    EXPECT_FALSE(Currency().SpendCoins(BigInteger(-5)));
    EXPECT_EQ(Currency().coins, BigInteger(500));
    EXPECT_TRUE(Currency().SpendCoins(BigInteger(120)));
    EXPECT_EQ(Currency().coins, BigInteger(380));
    EXPECT_EQ(Stored("map0_coins"), "380") << "before any frame, pause or quit";
}

TEST_F(EconomyMapTest, AManagerLeavingWithItsMapStoresUnderItsOwnMapsKey) {
    BootMap();
    ASSERT_TRUE(Currency().SpendCoins(BigInteger(120)));
    // A payment that lowers the coins directly reaches the store when the manager goes.
    Currency().coins -= BigInteger(80);
    // The next map's start has already taken its prefix when the old scene unloads.
    Game().game.sceneName = "map1";
    // The leaving manager holds 380 - 80 = 300 and must write it under the prefix it took at its
    // own start. Reading the scene name only now would put map0's coins under map1's key.
    Engine::SceneManager::LoadScene(1);
    Step(2);
    EXPECT_EQ(Stored("map0_coins"), "300");
    EXPECT_EQ(Currency().keyPrefix(), "map1");
    EXPECT_EQ(Currency().coins, BigInteger(500)) << "coins never carry over to another map";
    // Both values differ from map0's 10 and 2, which shows that the new manager reads its own
    // map's numbers.
    EXPECT_EQ(Currency().brickValue, 100u);
    EXPECT_EQ(Currency().profitValue, 20u);
    // The new map's purse is still only in memory, as after any first start.
    EXPECT_EQ(Stored("map1_coins"), "(none)");
}

TEST_F(EconomyMapTest, AKilledProcessKeepsThePaymentsOfItsLastFrame) {
    BootMap();
    ASSERT_TRUE(Currency().SpendCoins(BigInteger(200)));
    Step();  // the frame's writes are committed at its end
    Kill();
    RestartMap();
    // The payment of 200 survives although neither a pause nor a quit followed it.
    EXPECT_EQ(Currency().coins, BigInteger(300));
}

TEST_F(EconomyMapTest, AnUnreadableStoredPurseLogsItsKeyAndReadsTheDefault) {
    BootMap();
    // The text is written past the manager, as a damaged save would hold it. At the next start
    // each unreadable value is replaced by its own default, and the start goes on.
    DataSave::Set<std::string>("map0_coins", "12x4");
    DataSave::Set<std::string>("map0_coins_per_sec", "");
    Game().tutorial._isTuto = true;  // the quit stores nothing over them
    Quit();
    RestartMap();
    EXPECT_EQ(Currency().coins, BigInteger(500));
    EXPECT_EQ(Currency().coinsPerSeconds, BigInteger(10));
    // The key is searched for with its quotes. Without them "map0_coins" would also match the
    // message about "map0_coins_per_sec".
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "\"map0_coins\""));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "\"map0_coins_per_sec\""));
}

TEST_F(EconomyMapTest, TheRateFollowsTheCountsAndTheProfitUpgrades) {
    BootMap();
    CurrencyManager& currency = Currency();
    // The table has five entries, so 4 is the last valid index. Unlike the averaged multiplier,
    // this lookup does not clamp; it throws at both ends.
    EXPECT_EQ(currency.GetBrickMultiplierByIndex(4), 81.0f);
    EXPECT_THROW((void)currency.GetBrickMultiplierByIndex(5), std::out_of_range);
    EXPECT_THROW((void)currency.GetBrickMultiplierByIndex(-1), std::out_of_range);
    EXPECT_EQ(currency.GetProfit(), 2u);

    // With no counts the rate is the floor of 10, and it is stored even though it equals the
    // starting rate.
    currency.UpdateCoinsPerSecond();  // no mine, no worker yet
    EXPECT_EQ(Stored("map0_coins_per_sec"), "10");

    currency.SetProductionCountsSource([] { return Dunmere::ProductionCounts{4, 25}; });
    Engine::Signal<> newRessourceEnabled;
    // After this the signal alone is enough: emitting it recomputes the rate and stores it, with
    // no call to UpdateCoinsPerSecond.
    currency.RecomputeRateOn(newRessourceEnabled);
    newRessourceEnabled.Emit();
    // (1+3+9+27+81)/4 = 30.25; x 12 x 25 / 4 / 30
    EXPECT_EQ(currency.coinsPerSeconds, BigInteger(75));
    EXPECT_EQ(Stored("map0_coins_per_sec"), "75");
    // The upgrade raises the multiplier to 2, so the amount becomes 10 + 2 x 2 = 14 and the rate
    // 30.25 x 14 x 25 / 4 / 30 = 88.2, cut to 88. It recomputes and stores by itself.
    currency.OnProfitUpgrade();
    EXPECT_EQ(currency.GetProfit(), 4u);
    EXPECT_EQ(Stored("map0_coins_per_sec"), "88");
    EXPECT_EQ(DataSave::Get<int>("map0_profit_multiplier"), 2);
    Quit();
    RestartMap();
    EXPECT_EQ(Currency()._profitMultiplier, 2);
    // The new manager has been given no counts, so a recompute would have ended at the floor of
    // 10. Getting 88 shows that the start reads the stored rate.
    EXPECT_EQ(Currency().coinsPerSeconds, BigInteger(88)) << "at map start the stored rate";
}

TEST_F(EconomyMapTest, TheFirstStartPaysNothingAndRemembersTheTime) {
    BootMap();
    EXPECT_FALSE(Shown(Panel));
    EXPECT_TRUE(DataSave::Exist("login_time"));
    // The flag stands for a stay in the foreground whose reward is already settled. Going to the
    // background lowers it, and only then can a return pay.
    EXPECT_TRUE(DataSave::Get<bool>("is_first_login"));
    EXPECT_EQ(Earnings()._coinsToAdd, BigInteger(0));
}

TEST_F(EconomyMapTest, AnAbsencePaysFiveSecondsAMinuteBetweenTheBounds) {
    struct Case {
        const char* name;
        std::chrono::seconds away;
        std::optional<std::string> offer;  // none: no panel
    };
    // 3594 seconds are 59.9 minutes, paid as 59: 59 x 5 x 100 = 29500. The 300 minutes are capped
    // at 120, which gives 60000. An expected offer of nullopt means the panel must stay hidden.
    const std::vector<Case> cases = {
        {"59.9 minutes", 3594s, "29.5K"},
        {"beyond the maximum", 300min, "60.0K"},
        {"below the minimum", 50s, std::nullopt},
        {"the clock set back", -2h, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComeBackAfter(c.away);
        EXPECT_EQ(static_cast<bool>(Shown(Panel)), c.offer.has_value());
        if (c.offer) {
            EXPECT_EQ(TextOf("Canvas/WelcomeBack/Panel/OfflineIncome"), *c.offer);
        }
        // The time is renewed whether or not the absence paid, so the same minutes cannot be
        // counted again at a later return.
        const auto stored = DataSave::Get<Vorlin::Services::CustomUserData::DateTime>("login_time");
        EXPECT_EQ(stored, Vorlin::Services::CustomUserData::DateTime::Now())
            << "the new time is stored";
        // Rows are separated by a quit and an emptied cache, not by WipeData, so each later row
        // begins over the data of the one before.
        Quit();
        DataSave::ClearCache();
    }
}

TEST_F(EconomyMapTest, CollectPaysTheOfferOnceAndHidesThePanel) {
    ComeBackAfter(3594s);
    ASSERT_TRUE(Shown(Panel));
    EXPECT_EQ(Earnings()._coinsToAdd, BigInteger(29500));
    // The second text is the offer with the ad, three times the plain one: 3 x 29500 = 88500.
    EXPECT_EQ(TextOf("Canvas/WelcomeBack/Panel/RewardedIncome"), "88.5K");
    ASSERT_TRUE(Click("Canvas/WelcomeBack/Panel/Collect"));
    EXPECT_FALSE(Shown(Panel));
    EXPECT_EQ(Currency().coins, BigInteger(30000));
    EXPECT_EQ(Stored("map0_coins"), "30000");
    // Called directly because the button went with the panel. The offer was used up by the first
    // collect, so nothing more is added.
    Earnings().LoseRewarded();
    EXPECT_EQ(Currency().coins, BigInteger(30000)) << "an offer is paid once";
}

TEST_F(EconomyMapTest, TheRewardIsWorkedOutOncePerStayInTheForeground) {
    BootMap();
    // Set on the running manager, since no restart happens before the return and the reward uses
    // the rate in memory.
    Currency().coinsPerSeconds = BigInteger(100);
    AdvanceWallClock(10min);
    // The flag raised at the start is still up, so ten minutes on the clock earn nothing without a
    // pause in between.
    Earnings().ReturnReward();  // a return that followed the start without a background
    EXPECT_FALSE(Shown(Panel));
    Pause();
    EXPECT_FALSE(DataSave::Get<bool>("is_first_login"));
    AdvanceWallClock(10min);
    Resume();
    Step();
    EXPECT_TRUE(Shown(Panel));
    // 10 x 5 x 100 = 5000. The ten minutes spent in the foreground are left out, or the amount
    // would be 10000.
    EXPECT_EQ(Earnings()._coinsToAdd, BigInteger(5000)) << "10 minutes since the background";
    EXPECT_TRUE(DataSave::Get<bool>("is_first_login"));

    // A process that ends without going to the background keeps the flag: no reward next start.
    Earnings().LoseRewarded();
    // This frame commits the raised flag to disk before the kill. The next start finds it still up
    // and pays nothing for the 30 minutes.
    Step();
    Kill();
    AdvanceWallClock(30min);
    RestartMap();
    EXPECT_FALSE(Shown(Panel));
    EXPECT_TRUE(Earnings()._isFirstLogin);
}

TEST_F(EconomyMapTest, TheTutorialsHoldTheRewardBackUntilTheNextReturn) {
    BootMap();
    Quit();
    AdvanceWallClock(20min);
    // The tutorial flag must be up before OfflineEarnings runs its Init, and the restart creates
    // and starts the map in one go. The hook is the one place between the two.
    EconomyTestMapStart::BeforeInits() = [] { Game().tutorial._isTuto = true; };
    RestartMap();
    EXPECT_FALSE(Shown(Panel));
    // The flag stays down because no reward was worked out, which leaves the next return free to
    // pay.
    EXPECT_FALSE(DataSave::Get<bool>("is_first_login"));
    Game().tutorial._isTuto = false;
    Pause();
    AdvanceWallClock(5min);
    Resume();
    // 5 x 5 x 10 = 250. The 20 minutes held back by the tutorial are not made up for later; only
    // the time since the last pause counts.
    EXPECT_EQ(Earnings()._coinsToAdd, BigInteger(250)) << "5 minutes at the floor of 10";
}

TEST_F(EconomyMapTest, TheRewardedAdTriplesTheOfferOnlyWhenItGrantsTheReward) {
    ComeBackAfter(3594s);
    // The service starts after the return, so the offer already stands at 29500 before any ad can
    // play.
    ScriptedAds& ads = StartAds();
    ASSERT_TRUE(Shown(Panel));

    // Refused (closed early): nothing paid, the panel stays.
    ASSERT_TRUE(Click("Canvas/WelcomeBack/Panel/Watch"));
    EXPECT_EQ(ads.lastLocation(), "Welcome Back");
    EXPECT_TRUE(ads.lastLoadingScreen);
    // Time is stopped by hand as it would be under an ad, so the check after Finish shows that the
    // end of the ad sets the scale back to 1.
    Engine::Time::SetTimeScale(0.0f);
    // Both ways out of the panel are tried during the ad. Collecting now would pay the single
    // offer and then the triple one on top.
    Earnings().WatchRewarded();
    Earnings().LoseRewarded();
    EXPECT_EQ(ads.shows(), 1) << "taps are ignored while the ad runs";
    EXPECT_EQ(Currency().coins, BigInteger(500));
    ads.Finish(ScriptedAds::End::Refused);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // The watching flag has to fall after a failure too, or every later tap would be ignored and
    // the offer could no longer be collected.
    EXPECT_FALSE(Earnings()._isWatchingReward);
    EXPECT_TRUE(Shown(Panel));
    EXPECT_EQ(Currency().coins, BigInteger(500));

    // Rejected: logged, the panel stays.
    Engine::Time::SetTimeScale(0.0f);
    Earnings().WatchRewarded();
    ads.Finish(ScriptedAds::End::Rejected);
    EXPECT_TRUE(log().Contains(Engine::LogType::Exception, "ad network unavailable") ||
                log().Contains(Engine::LogType::Error, "ad network unavailable"));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Earnings()._isWatchingReward);
    EXPECT_TRUE(Shown(Panel));

    // Granted: three times the offer.
    Earnings().WatchRewarded();
    ads.Finish(ScriptedAds::End::Granted);
    EXPECT_FALSE(Shown(Panel));
    // The triple replaces the plain offer and is not added to it: 500 + 3 x 29500 = 89000. The two
    // failed ads before it have not reduced the offer.
    EXPECT_EQ(Currency().coins, BigInteger(500 + 88500));
    EXPECT_EQ(Stored("map0_coins"), "89000");
    // Refused, rejected and granted make three shows; the tap made during the first ad is not
    // among them.
    EXPECT_EQ(ads.shows(), 3);
}

TEST_F(EconomyMapTest, WatchPlaysTheNetworksAdAndPaysTripleOnceItIsWatched) {
    Platform::AdMediationSimulatorSettings network;
    network.rewardedVideo = {1.0, 0.5, 2.0, Platform::AdShowOutcome::Completed};
    ComeBackAfter(3594s, network);
    // Only the purchases are replaced. The advertising service stays the game's own and talks to
    // the simulated network set up above.
    MonetizationServices::SetPurchasesFactory([] { return std::make_unique<NoPurchases>(); });
    StartMonetization();
    // The ad has to be loaded before the tap, so the test first waits for the front to report it
    // ready.
    ASSERT_TRUE(StepUntil([] { return MonetizationManager::Instance().IsRewardedReady(); }));
    ASSERT_TRUE(Click("Canvas/WelcomeBack/Panel/Watch"));
    ASSERT_TRUE(StepUntil([] { return ads().Showing().has_value(); }, 2.0));
    // While the ad is on screen nothing has been paid; the coins may come only once it has been
    // watched.
    EXPECT_EQ(Currency().coins, BigInteger(500));
    // The falling watch flag marks the end of the whole exchange, after which the payment and the
    // hidden panel can be checked.
    ASSERT_TRUE(StepUntil([this] { return !Earnings()._isWatchingReward; }, 5.0));
    EXPECT_EQ(Currency().coins, BigInteger(89000));
    EXPECT_FALSE(Shown(Panel));
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(EconomyMapTest, PlayMinutesAddUpOverRunsThatQuit) {
    BootMap();
    // At 60 frames a second 600 steps are 10 seconds. GetElapsedTime counts in minutes, hence 10 /
    // 60, and the tolerance of 0.01 is a little over half a second.
    Step(600);  // 10 s with the focus
    EXPECT_NEAR(Earnings().GetElapsedTime(), 10.0f / 60.0f, 0.01f);
    Pause();
    // The pause does not add the current run to the stored total. Only the quit does, so the run
    // is not counted twice after a resume.
    EXPECT_EQ(DataSave::Get<float>("session_time"), 0.0f) << "earlier runs only";
    Resume();
    Quit();
    const float first = DataSave::Get<float>("session_time");
    EXPECT_NEAR(first, 10.0f / 60.0f, 0.01f);
    RestartMap();
    // The restart takes over the stored total unchanged, which is why an exact comparison holds;
    // the new run is then added on top of it.
    EXPECT_EQ(Earnings().totalTime, first);
    Step(300);
    EXPECT_NEAR(Earnings().GetElapsedTime(), first + 5.0f / 60.0f, 0.01f);
}

TEST_F(EconomyMapTest, BoundsTheWrongWayRoundStopTheStartNamingTheFields) {
    BootMap();
    OfflineEarnings& earnings = Earnings();
    // 130 lies above the maximum of 120, so no absence could satisfy both bounds. Init is called
    // again by hand to make it check the changed field.
    earnings._minOfflineMinutes = 130;
    try {
        earnings.Init();
        // Reached only if Init returns normally; without it a missing error would let the test
        // pass.
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        const std::string text = error.what();
        // The message must name the object and both fields with their values, so that whoever
        // edits the scene can find them. The searches stop after the numbers and leave the rest of
        // the wording open.
        EXPECT_NE(text.find("OfflineEarnings 'OfflineEarnings'"), std::string::npos) << text;
        EXPECT_NE(text.find("_minOfflineMinutes (130"), std::string::npos) << text;
        EXPECT_NE(text.find("_maxOfflineMinutes (120"), std::string::npos) << text;
    }
}

}  // namespace
