// Half an hour of a new game on the first map, played as a player would, through the game
// harness on its manual clocks: every three minutes the player saves up for the next explorer and
// sends it by a click on the explorer button (it walks to the map's next point and discovers it
// on arrival), and otherwise every two seconds the cheapest upgrade the coins cover is bought by
// a click on its button (profit, speed, worker, or the camp in the worker button's place). Every
// delivered load is paid what the payment formula gives for its mine at that moment, the purse
// holds 500 plus the loads less the prices paid, the rate follows its events, and levels and prices
// follow the map's tables. Then the program starts again on the same data folder, once after being
// stopped without a quit and once after a clean quit, and the map comes back as it was left, with
// nothing logged as an error on the way.
//
// DUNMERE_KEEP_DATA=1 keeps the data folder (its path is printed): the game plays on it with
// --data-dir=<folder>/data.
#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "../Boot/BootTest.h"
#include "game/Boot/GameState.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/CoinMath.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/GameTools/Managers.h"
#include "game/Upgrades/CampUpgradeButton.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "game/Upgrades/Upgraders.h"
#include "game/World/CampScript.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkerArithmetic.h"
#include "game/World/WorkerBehaviour.h"
#include "game/World/WorkersController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Signal.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using BootTests::BootTest;
using Dunmere::BaseUpgrader;
using Dunmere::BigInteger;
using Dunmere::BigIntegerExtention;
using Dunmere::CampScript;
using Dunmere::CampUpgradeButton;
using Dunmere::CurrencyManager;
using Dunmere::Find;
using Dunmere::Game;
using Dunmere::MineScript;
using Dunmere::RessourcesManager;
using Dunmere::WorkerBehaviour;
using Dunmere::WorkersController;
using Engine::LogType;
using Vorlin::Services::CustomUserData::DataSave;

constexpr int kFramesPerSecond = 60;
constexpr int kSimulatedFrames = 30 * 60 * kFramesPerSecond;
// A player's look at the bar, and the next explorer to save up for.
constexpr int kBuyEvery = 2 * kFramesPerSecond;
constexpr int kDiscoverEvery = 3 * 60 * kFramesPerSecond;

// Column 3 of one of the map's economy tables, as shipped.
std::vector<std::string> Column3(const std::string& asset) {
    const auto text = Engine::Resources::LoadText(asset);
    EXPECT_TRUE(text.has_value()) << asset;
    std::vector<std::string> column;
    std::istringstream lines(text.value_or(""));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i <= 3; ++i) {
            std::getline(fields, field, ',');
        }
        column.push_back(field);
    }
    return column;
}

// The three upgraders of the bar, in their buttons' order.
enum Kind { Profit = 0, Speed = 1, Worker = 2, Camp = 3 };
constexpr const char* kButtons[] = {"Profit", "Speed", "Worker", "Camp"};

std::string Bar(const std::string& path) {
    return "Canvas/UpgradeBar/" + path;
}

// What a player would see of the map and what the store holds for it.
struct MapState {
    std::string coins, rate, storedCoins, storedRate;
    int profitMultiplier = 0;
    int levels[3] = {};
    std::string prices[3], priceLabels[3], levelLabels[3];
    int campLevel = 0, campTemporaryLevel = 0, campCapacity = 0;
    bool campShown = false, workerShown = false;
    std::string campLabels[4];
    int numWorkers = 0, workerCount = 0;
    int enabledMines = 0, numEnableRessources = 0, numEnabledExcavations = 0;
    int explorerLevel = 0;
    bool exploring = false;
    std::vector<std::uint64_t> mineValues;
    float speed = 0.0f, ratio = 0.0f;
    std::map<std::string, std::string> stored;

    bool operator==(const MapState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MapState& s) {
    out << "coins " << s.coins << " (stored " << s.storedCoins << "), rate " << s.rate
        << " (stored " << s.storedRate << "), profit x" << s.profitMultiplier << ", levels "
        << s.levels[0] << "/" << s.levels[1] << "/" << s.levels[2] << ", prices " << s.prices[0]
        << "/" << s.prices[1] << "/" << s.prices[2] << " (" << s.priceLabels[0] << ", "
        << s.priceLabels[1] << ", " << s.priceLabels[2] << "), camp " << s.campLevel << "/"
        << s.campTemporaryLevel << " for " << s.campCapacity << (s.campShown ? " shown" : "")
        << (s.workerShown ? ", worker button" : "") << ", workers " << s.numWorkers << " ("
        << s.workerCount << " made), mines " << s.enabledMines << ", points "
        << s.numEnableRessources << ", sites " << s.numEnabledExcavations << ", explorer "
        << s.explorerLevel << (s.exploring ? " exploring" : "") << ", speed " << s.speed
        << ", ratio " << s.ratio << ", stored:";
    for (const auto& [key, value] : s.stored) {
        out << " " << key << "=" << value;
    }
    return out;
}

class MapSimulationTest : public BootTest {
  protected:
    static RessourcesManager& Ressources() { return *Find<RessourcesManager>(); }
    static WorkersController& Workers() { return *Find<WorkersController>(); }
    static CurrencyManager& Currency() { return *Find<CurrencyManager>(); }
    static CampScript& CampOf() { return *Find<CampScript>(); }
    static Dunmere::ScoutUpgrader& Scout() { return *Find<Dunmere::ScoutUpgrader>(); }
    static Dunmere::ArtefactManager& Artefacts() { return *Find<Dunmere::ArtefactManager>(); }
    static BaseUpgrader& Upgrader(int kind) {
        switch (kind) {
            case Profit:
                return *Find<Dunmere::ProfitUpgrader>();
            case Speed:
                return *Find<Dunmere::SpeedUpgrader>();
            default:
                return *Find<Dunmere::WorkerUpgrader>();
        }
    }
    CampUpgradeButton& CampButton() {
        Engine::GameObject* object = FindPath(Bar("Camp"));
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<CampUpgradeButton>();
    }

    void ReadTables() {
        for (int kind = Profit; kind <= Worker; ++kind) {
            for (const std::string& text :
                 Column3(std::string("Economy/Map0/") + kButtons[kind] + "Prices.csv")) {
                tables_[kind].push_back(BigInteger::Parse(text));
            }
            ASSERT_GE(static_cast<int>(tables_[kind].size()), Upgrader(kind)._levelMax);
        }
        for (const std::string& text : Column3("Economy/Map0/BrickMultiplier.csv")) {
            multipliers_.push_back(static_cast<float>(std::stoull(text)));
        }
        ASSERT_EQ(multipliers_, Currency()._brickMultiplier());
        explorerPrices_ = Column3("Economy/Map0/ExplorerPrices.csv");
        ASSERT_GE(static_cast<int>(explorerPrices_.size()), Scout()._levelMax);
    }

    // Every worker made from now on reports its deliveries here.
    void FollowDeliveries() {
        made_.clear();
        perWorker_.clear();
        deliveries_.clear();
        created_ =
            Workers().WorkerCreated.Connect([this](WorkerBehaviour& worker) { Follow(worker); });
        for (const auto& worker : Workers().workers) {
            Follow(*worker);
        }
    }
    void Follow(WorkerBehaviour& worker) {
        made_[&worker] = frame_;
        deliveries_.push_back(worker.LoadDelivered.Connect(
            [this, &worker](const MineScript& mine, std::uint64_t coins) {
                OnDelivery(worker, mine, coins);
            }));
    }

    // One load paid: recomputed from the mine's place among the map's mines, the profit of the
    // profit level reached (a load paid within a click's own frames already has the new level;
    // the bar's checks hold that level to the clicks), the boosts and the game multiplier as they
    // are now.
    void OnDelivery(const WorkerBehaviour& worker, const MineScript& mine, std::uint64_t coins) {
        const auto& enabled = Ressources()._enabledMines;
        int index = -1;
        for (std::size_t i = 0; i < enabled.size(); ++i) {
            index = enabled[i].get() == &mine ? static_cast<int>(i) : index;
        }
        const std::uint64_t value =
            index >= 0 ? Dunmere::MineValue(multipliers_[static_cast<std::size_t>(index)],
                                            Currency().brickValue)
                       : 0;
        const std::uint64_t profit =
            Currency().profitValue * static_cast<std::uint64_t>(Upgrader(Profit).level());
        const std::uint64_t expected =
            Dunmere::LoadPayment(value, profit, Artefacts().profitBoost,
                                 Game().game.profitMultiplier, worker._coefValue);
        if ((index < 0 || coins != expected || mine.ressourceValue != value) &&
            wrongPayments_++ < 5) {
            ADD_FAILURE() << "frame " << frame_ << ": a load of mine " << index << " (value "
                          << mine.ressourceValue << ", expected " << value << ") paid " << coins
                          << ", the formula gives " << expected;
        }
        paid_ += BigInteger(expected);
        perMine_[index] += 1;
        perWorker_[&worker] += 1;
    }

    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            ++frame_;
        }
    }

    // The rate as the purse recomputes it on its events, from the counts of that moment.
    [[nodiscard]] BigInteger ExpectedRate(int workers) const {
        return Dunmere::CoinRate({.multipliers = multipliers_,
                                  .enabledMines = Ressources().EnabledMineCount(),
                                  .workers = workers,
                                  .brickValue = Currency().brickValue,
                                  .profitValue = Currency().profitValue,
                                  .profitMultiplier = levels_[Profit]});
    }

    // The explorer sent last reaches its point: the point is enabled and the rate follows.
    void FollowArrivals() {
        arrivals_ = Ressources().NewRessourceEnabled.Connect([this] {
            arrived_ += 1;
            EXPECT_EQ(arrived_, explorers_) << "an arrival without an explorer, frame " << frame_;
            EXPECT_EQ(Ressources().EnabledMineCount(), expectedMines_) << "frame " << frame_;
            rate_ = ExpectedRate(Workers().numWorkers);
            EXPECT_EQ(Currency().coinsPerSeconds, rate_) << "frame " << frame_;
        });
    }

    // The player waits for the explorer button and clicks it once the coins cover its price;
    // false while saving up or while the last explorer walks.
    bool BuyExplorer() {
        if (Ressources().NextRessource() == nullptr && !Scout()._isExploring) {
            explorerDue_ = false;
            return false;
        }
        const BigInteger price = Scout().currentPrice();
        if (!CanClick(Bar("Explorer/Upgrade")) || Currency().coins < price) {
            return true;
        }
        SCOPED_TRACE(std::string("frame ") + std::to_string(frame_) + ", explorer");
        EXPECT_EQ(TextOf(Bar("Explorer/Upgrade/Price")),
                  CurrencyManager::GetSuffix(price.ToString()));
        EXPECT_EQ(price,
                  BigInteger::Parse(explorerPrices_.at(static_cast<std::size_t>(explorers_))));
        const bool mine = typeid(*Ressources().NextRessource()) == typeid(MineScript);
        const BigInteger coins = Currency().coins;
        const BigInteger paidBefore = paid_;
        if (!Click(Bar("Explorer/Upgrade"))) {
            return true;
        }
        frame_ += 2;
        explorers_ += 1;
        expectedMines_ += mine ? 1 : 0;
        spent_ += price;
        explorerDue_ = false;
        EXPECT_EQ(Currency().coins, coins - price + (paid_ - paidBefore));
        EXPECT_EQ(Scout().level(), explorers_);
        EXPECT_EQ(DataSave::Get<int>("map0_explorer_upgrade_level", -1), explorers_);
        EXPECT_EQ(Ressources().numEnableRessources, explorers_) << "counted as it sets out";
        EXPECT_TRUE(Shown(Bar("Explorer/Exploring")));
        return true;
    }

    [[nodiscard]] BigInteger TablePrice(int kind, int level) const {
        const auto& table = tables_[kind];
        const std::size_t entry = std::min(static_cast<std::size_t>(level), table.size() - 1);
        return BigIntegerExtention::Multiply(table[entry], Artefacts().upgradeCostBoost);
    }

    // The bar against the tables: levels, prices and labels of the three upgraders, and the
    // camp's button while it is shown.
    void CheckBar() {
        for (int kind = Profit; kind <= Worker; ++kind) {
            SCOPED_TRACE(kButtons[kind]);
            const BaseUpgrader& upgrader = Upgrader(kind);
            ASSERT_EQ(upgrader.level(), levels_[kind]) << "frame " << frame_;
            const std::string name = kButtons[kind];
            EXPECT_EQ(TextOf(Bar(name + "/Level")), "Lvl " + std::to_string(levels_[kind]));
            if (levels_[kind] >= upgrader._levelMax) {
                EXPECT_TRUE(upgrader.isLevelMax());
                EXPECT_EQ(TextOf(Bar(name + "/Price")), "MAX");
                EXPECT_FALSE(CanClick(Bar(name)));
            } else {
                const BigInteger price = TablePrice(kind, levels_[kind]);
                ASSERT_EQ(upgrader.currentPrice(), price) << "frame " << frame_;
                EXPECT_EQ(TextOf(Bar(name + "/Price")),
                          CurrencyManager::GetSuffix(price.ToString()));
            }
        }
        CampScript& camp = CampOf();
        ASSERT_EQ(camp.currentLevel, campLevel_);
        ASSERT_EQ(camp.temporaryLevel, campLevel_);
        EXPECT_EQ(camp.GetMaxWorker(),
                  camp._maxWorkersPerLevel[static_cast<std::size_t>(campLevel_)]);
        // The camp's button in the worker button's place exactly while the camp is full and can
        // still grow.
        const bool full = workers_ >= camp.GetMaxWorker();
        const bool campDue = full && campLevel_ < camp._maxLevel;
        EXPECT_EQ(static_cast<bool>(Shown(Bar("Camp"))), campDue) << "frame " << frame_;
        EXPECT_EQ(static_cast<bool>(Shown(Bar("Worker"))), !campDue) << "frame " << frame_;
        if (campDue) {
            const std::string price = camp._prices[static_cast<std::size_t>(campLevel_)];
            EXPECT_EQ(CampButton()._currentPrice, BigInteger::Parse(price));
            EXPECT_EQ(TextOf(Bar("Camp/Price")), CurrencyManager::GetSuffix(price));
            EXPECT_EQ(TextOf(Bar("Camp/CurrentLevel")), "Lvl " + std::to_string(campLevel_ + 1));
            EXPECT_EQ(TextOf(Bar("Camp/NextLevel")), "Lvl " + std::to_string(campLevel_ + 2));
            EXPECT_EQ(
                TextOf(Bar("Camp/Population")),
                std::to_string(camp._maxWorkersPerLevel[static_cast<std::size_t>(campLevel_ + 1)]));
        }
    }

    // The player looks at the bar and clicks the cheapest button the coins cover, if any; a
    // button showing the free-upgrade offer (an ad) is left alone.
    void BuyCheapest() {
        int choice = -1;
        BigInteger cheapest;
        for (int kind = Profit; kind <= Camp; ++kind) {
            if (!CanClick(Bar(kButtons[kind]))) {
                continue;
            }
            if (kind != Camp && Shown(Bar(std::string(kButtons[kind]) + "/Offer"))) {
                continue;
            }
            const BigInteger price =
                kind == Camp ? CampButton()._currentPrice : Upgrader(kind).currentPrice();
            if (price <= Currency().coins && (choice < 0 || price < cheapest)) {
                choice = kind;
                cheapest = price;
            }
        }
        if (choice < 0) {
            return;
        }
        SCOPED_TRACE(std::string("frame ") + std::to_string(frame_) + ", " + kButtons[choice]);
        const BigInteger coins = Currency().coins;
        const BigInteger paidBefore = paid_;
        const int workerCount = Workers().WorkerCount();
        ASSERT_TRUE(Click(Bar(kButtons[choice])));
        frame_ += 2;
        purchases_[choice] += 1;
        spent_ += cheapest;
        EXPECT_EQ(Currency().coins, coins - cheapest + (paid_ - paidBefore));
        EXPECT_EQ(DataSave::Get<std::string>("map0_coins", ""), Currency().coins.ToString());
        switch (choice) {
            case Profit:
                levels_[Profit] += 1;
                EXPECT_EQ(Currency()._profitMultiplier, levels_[Profit]);
                rate_ = ExpectedRate(workers_);
                break;
            case Speed:
                levels_[Speed] += 1;
                speed_ += 0.205f;
                EXPECT_FLOAT_EQ(Workers()._speed, speed_);
                EXPECT_FLOAT_EQ(Workers()._ratio, speed_ / Workers()._maxSpeed * 4.0f);
                break;
            case Worker:
                levels_[Worker] += 1;
                // The rate counts the workers before the new one.
                rate_ = ExpectedRate(workers_);
                workers_ += 1;
                EXPECT_EQ(Workers().numWorkers, workers_);
                EXPECT_EQ(Workers().WorkerCount(), workerCount + 1);
                break;
            default:
                EXPECT_EQ(CampOf().temporaryLevel, campLevel_ + 1);
                EXPECT_TRUE(Shown(Bar("Worker")));
                // The camp catches up when the camera's flight to it lands, and stores its
                // level.
                for (int i = 0; i < 120 && CampOf().currentLevel == campLevel_; ++i) {
                    Advance(1);
                }
                campLevel_ += 1;
                EXPECT_EQ(CampOf().currentLevel, campLevel_);
                EXPECT_EQ(DataSave::Get<int>("map0_base_level", -1), campLevel_);
                break;
        }
        EXPECT_EQ(Currency().coinsPerSeconds, rate_);
    }

    // The map as it stands (after the saved workers are all made again).
    MapState Capture() {
        MapState s;
        CurrencyManager& currency = Currency();
        s.coins = currency.coins.ToString();
        s.rate = currency.coinsPerSeconds.ToString();
        s.storedCoins = DataSave::Get<std::string>("map0_coins", "(none)");
        s.storedRate = DataSave::Get<std::string>("map0_coins_per_sec", "(none)");
        s.profitMultiplier = currency._profitMultiplier;
        for (int kind = Profit; kind <= Worker; ++kind) {
            const BaseUpgrader& upgrader = Upgrader(kind);
            const std::string name = kButtons[kind];
            s.levels[kind] = upgrader.level();
            s.prices[kind] = upgrader.currentPrice().ToString();
            s.priceLabels[kind] = TextOf(Bar(name + "/Price"));
            s.levelLabels[kind] = TextOf(Bar(name + "/Level"));
        }
        const CampScript& camp = CampOf();
        s.campLevel = camp.currentLevel;
        s.campTemporaryLevel = camp.temporaryLevel;
        s.campCapacity = camp.GetMaxWorker();
        s.campShown = static_cast<bool>(Shown(Bar("Camp")));
        s.workerShown = static_cast<bool>(Shown(Bar("Worker")));
        if (s.campShown) {
            int i = 0;
            for (const char* label : {"Price", "CurrentLevel", "NextLevel", "Population"}) {
                s.campLabels[i++] = TextOf(Bar(std::string("Camp/") + label));
            }
        }
        const WorkersController& workers = Workers();
        s.numWorkers = workers.numWorkers;
        s.workerCount = workers.WorkerCount();
        s.speed = workers._speed;
        s.ratio = workers._ratio;
        const RessourcesManager& ressources = Ressources();
        s.enabledMines = ressources.EnabledMineCount();
        s.numEnableRessources = ressources.numEnableRessources;
        s.numEnabledExcavations = ressources.numEnabledExcavations;
        for (const auto& mine : ressources._enabledMines) {
            s.mineValues.push_back(mine->ressourceValue);
        }
        s.explorerLevel = Scout().level();
        s.exploring = Scout()._isExploring;
        for (const char* suffix : {"_coins", "_coins_per_sec"}) {
            const std::string key = std::string("map0") + suffix;
            s.stored[key] = DataSave::Get<std::string>(key, "(none)");
        }
        for (const char* suffix :
             {"_profit_multiplier", "_profit_upgrade_level", "_speed_upgrade_level",
              "_worker_upgrade_level", "_base_level", "_number_of_workers", "_num_enabled_mine",
              "_num_enabled_excavations", "_num_enabled_ressources", "_explorer_upgrade_level"}) {
            const std::string key = std::string("map0") + suffix;
            s.stored[key] =
                DataSave::Exist(key) ? std::to_string(DataSave::Get<int>(key, -1)) : "(none)";
        }
        for (const char* suffix : {"_worker_speed", "_worker_anim_ratio"}) {
            const std::string key = std::string("map0") + suffix;
            std::ostringstream text;
            text << std::setprecision(9) << DataSave::Get<float>(key, -1.0f);
            s.stored[key] = DataSave::Exist(key) ? text.str() : "(none)";
        }
        return s;
    }

    // The program again on the same data folder; the map's state once it is loaded and its
    // workers are made again, with the coins and the stored values read before any could move.
    MapState StartAgain() {
        ReadyFront();
        Restart();
        EXPECT_TRUE(StepUntilMap(1)) << "the first map did not load again";
        frame_ = 0;
        paid_ = BigInteger(0);
        FollowDeliveries();
        MapState loaded = Capture();
        EXPECT_TRUE(StepUntil([] { return Workers().respawnDone(); }, 15.0));
        MapState s = Capture();
        // Deliveries during the re-creation are the only change.
        EXPECT_EQ(Currency().coins, BigInteger::Parse(loaded.coins) + paid_);
        s.coins = loaded.coins;
        s.storedCoins = loaded.storedCoins;
        s.stored["map0_coins"] = loaded.stored["map0_coins"];
        return s;
    }

    std::vector<BigInteger> tables_[3];
    std::vector<std::string> explorerPrices_;
    bool explorerDue_ = false;
    int explorers_ = 0;
    int arrived_ = 0;
    int expectedMines_ = 0;
    Engine::Connection arrivals_;
    std::vector<float> multipliers_;
    int frame_ = 0;
    int levels_[3] = {1, 1, 0};
    int purchases_[4] = {};
    int campLevel_ = 0;
    int workers_ = 0;
    float speed_ = 5.0f;
    BigInteger rate_{Dunmere::kCoinRateFloor};
    BigInteger paid_{0};
    BigInteger spent_{0};
    int wrongPayments_ = 0;
    std::map<int, int> perMine_;
    std::map<const WorkerBehaviour*, int> perWorker_;
    std::map<const WorkerBehaviour*, int> made_;
    Engine::Connection created_;
    std::vector<Engine::Connection> deliveries_;
};

TEST_F(MapSimulationTest, HalfAnHourOfANewGameBoughtByClicksPaysEveryLoadAndComesBackAsLeft) {
    ReadyFront();
    Boot();
    ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";
    Step(5);
    ASSERT_NO_FATAL_FAILURE(ReadTables());
    ASSERT_EQ(Currency().coins, BigInteger(500));
    FollowDeliveries();
    FollowArrivals();

    while (frame_ < kSimulatedFrames) {
        if (frame_ % kDiscoverEvery == 0 && Ressources().NextRessource() != nullptr) {
            explorerDue_ = true;
        }
        if (frame_ % kBuyEvery == 0) {
            ASSERT_NO_FATAL_FAILURE(CheckBar());
            if (!explorerDue_ || !BuyExplorer()) {
                ASSERT_NO_FATAL_FAILURE(BuyCheapest());
            }
            ASSERT_NO_FATAL_FAILURE(CheckBar());
        }
        // Clicks take frames of their own: back on the two-second beat.
        Advance(frame_ % kBuyEvery == 0 ? 1 : kBuyEvery - frame_ % kBuyEvery);
    }
    // The camp's last purchase has reached the store.
    Advance(2);

    std::cout << "[ simulation ] " << kSimulatedFrames / kFramesPerSecond
              << " s: " << perWorker_.size() << " workers delivered, coins " << Currency().coins
              << ", paid " << paid_ << ", spent " << spent_ << ", purchases " << purchases_[0]
              << " profit, " << purchases_[1] << " speed, " << purchases_[2] << " worker, "
              << purchases_[3] << " camp, " << explorers_ << " explorers; levels " << levels_[0]
              << "/" << levels_[1] << "/" << levels_[2] << ", camp " << campLevel_ << ", rate "
              << Currency().coinsPerSeconds << std::endl;

    // Every point found by its explorer; every mine worked, every worker made over a minute ago
    // delivered.
    EXPECT_EQ(explorers_, 8);
    EXPECT_EQ(arrived_, 8);
    EXPECT_FALSE(Scout()._isExploring);
    EXPECT_EQ(Ressources().NextRessource(), nullptr);
    EXPECT_EQ(Ressources().EnabledMineCount(), 5);
    EXPECT_EQ(Ressources().numEnableRessources, 8);
    for (int mine = 0; mine < Ressources().EnabledMineCount(); ++mine) {
        EXPECT_GT(perMine_[mine], 0) << "mine " << mine << " was never delivered from";
    }
    EXPECT_EQ(perMine_.count(-1), 0u) << "loads of a mine that is not enabled";
    for (const auto& [worker, made] : made_) {
        if (made < kSimulatedFrames - 60 * kFramesPerSecond) {
            EXPECT_GT(perWorker_[worker], 0) << "a worker made at frame " << made;
        }
    }
    // Each kind was bought, and the camp grew.
    for (int kind = Profit; kind <= Camp; ++kind) {
        EXPECT_GT(purchases_[kind], 0) << kButtons[kind];
    }
    EXPECT_EQ(Workers().numWorkers, purchases_[Worker]);
    // The purse: the new game's 500, plus every load, less every price.
    EXPECT_EQ(Currency().coins, BigInteger(500) + paid_ - spent_);
    EXPECT_EQ(DataSave::Get<std::string>("map0_coins", ""), Currency().coins.ToString());
    EXPECT_EQ(Currency().coinsPerSeconds, rate_);
    EXPECT_EQ(DataSave::Get<std::string>("map0_coins_per_sec", ""), rate_.ToString());
    ASSERT_NO_FATAL_FAILURE(CheckBar());

    // Stopped without a quit, then started again; then a clean quit and a start.
    const MapState left = Capture();
    const MapState again = StartAgain();
    EXPECT_EQ(again, left) << "before: " << left << "\nafter:  " << again;
    const MapState beforeQuit = Capture();
    Quit();
    const MapState afterQuit = StartAgain();
    EXPECT_EQ(afterQuit, beforeQuit) << "before: " << beforeQuit << "\nafter:  " << afterQuit;

    EXPECT_EQ(log().Count(LogType::Error), 0u);
    EXPECT_EQ(log().Count(LogType::Exception), 0u);
    for (const auto& line : log().lines()) {
        if (line.type == LogType::Error || line.type == LogType::Exception) {
            ADD_FAILURE() << line.text;
        }
    }
}

}  // namespace
