#pragma once
// CurrencyManager: the purse of one map (a scene component, one per map scene). It holds the
// map's coins and the estimated income per second, computes the profit part of a delivery,
// serves the per-mine value multipliers and keeps the coins in the save store under the map's
// key prefix:
//   <prefix>"_coins"             decimal text, default "500"
//   <prefix>"_coins_per_sec"     decimal text, default "10"
//   <prefix>"_profit_multiplier" int, default 1
// The prefix is the active map's scene name (lower case) as it is when Init runs; the manager
// keeps it, so that a manager that outlives the start of the next map (its scene unloading)
// still writes its own map's keys.
//
// Nothing happens before the game manager calls Init (fourth in its order). The coins are
// stored by AddCoins and SpendCoins, on application pause, resume and quit and when the manager
// is destroyed; all but AddCoins store nothing while the first tutorial runs.
//
//   auto* currency = ServiceLocator::GetService<CurrencyManager>(false);
//   currency->AddCoins(BigInteger(120));
//   if (currency->SpendCoins(price)) { ... }
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Economy/BigInteger.h"
#include "game/Economy/EconomyTables.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

namespace Dunmere {

// How many mines are enabled and how many workers carry loads on the map.
struct ProductionCounts {
    int enabledMines = 0;
    int workers = 0;
};

class CurrencyManager final : public Engine::Behaviour {
  public:
    static constexpr const char* CoinsSuffix = "_coins";
    static constexpr const char* CoinsPerSecondSuffix = "_coins_per_sec";
    static constexpr const char* ProfitMultiplierSuffix = "_profit_multiplier";
    static constexpr const char* DefaultCoins = "500";
    static constexpr const char* DefaultCoinsPerSecond = "10";
    static constexpr int DefaultProfitMultiplier = 1;

    // --- fields, in declared order (the scene sets the two assets) ---
    BigInteger coins;
    BigInteger coinsPerSeconds;
    std::uint64_t brickValue = 0;
    Engine::Ref<BrickValueScriptable> _brickValueScriptable;
    Engine::Ref<BrickMultiplierScriptable> _brickScriptable;
    // Column 3 of the multiplier asset, the asset's own list (empty before Init).
    [[nodiscard]] const std::vector<float>& _brickMultiplier() const;
    std::uint64_t profitValue = 0;
    int _profitMultiplier = DefaultProfitMultiplier;

    // Reads the tables and the stored values (in this order: multipliers, base values, coins,
    // rate, profit multiplier). A missing asset or a table without entry 3 is a
    // std::logic_error naming the object and field; nothing is read then.
    void Init();
    [[nodiscard]] bool initialized() const { return initialized_; }
    // The key prefix kept at Init (empty before).
    [[nodiscard]] const std::string& keyPrefix() const { return prefix_; }

    // coins += n, then stores the coins.
    void AddCoins(const BigInteger& n);
    // A payment: coins -= price and the coins stored at once (unless the first tutorial runs).
    // False, and nothing changes, for a negative price or one above the coins.
    [[nodiscard]] bool SpendCoins(const BigInteger& price);
    // profitValue x _profitMultiplier in unsigned 64-bit arithmetic (the multiplier sign-widened).
    [[nodiscard]] std::uint64_t GetProfit() const;
    // Entry index of the multipliers; std::out_of_range outside the list.
    [[nodiscard]] float GetBrickMultiplierByIndex(int index) const;
    // The averaged multiplier of the rate (see AveragedBrickMultiplier).
    [[nodiscard]] float GetBrickMultiplier(int index) const;
    // Recomputes the rate from the current counts (see CoinRate) and stores it.
    void UpdateCoinsPerSecond();
    // One more profit upgrade: the multiplier, the rate, then the stored multiplier.
    void OnProfitUpgrade();

    // The short form of a decimal text ("1.23K"); see ShortCoinText.
    [[nodiscard]] static std::string GetSuffix(const std::string& num);

    // Seam: where UpdateCoinsPerSecond reads n (enabled mines) and w (workers). The resources
    // manager and the workers controller take it over when they exist; until then, and by
    // default, both are 0 (the rate is then the floor).
    using ProductionCountsSource = std::function<ProductionCounts()>;
    void SetProductionCountsSource(ProductionCountsSource source);
    // Seam: Init's fourth step. The rate is recomputed each time the event fires; the worker
    // upgrader's UpgradeWorker and the resources manager's NewRessourceEnabled are bound here
    // when those exist. Held until the manager goes.
    void RecomputeRateOn(Engine::Signal<>& event);

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    void FillMultiplier();
    void GetProfitBrickValue();
    void PatchData();
    // Stores the coins unless the first tutorial runs (pause, resume, quit, payment, destroy).
    void StoreCoinsOutsideTutorial();
    void StoreCoins();
    [[nodiscard]] std::string Key(const char* suffix) const;
    [[nodiscard]] BigInteger ReadAmount(const char* suffix, const char* defaultText) const;

    bool initialized_ = false;
    std::string prefix_;
    ProductionCountsSource counts_;
    std::vector<Engine::Connection> rateListeners_;
};

// Registers CurrencyManager with the engine (idempotent).
void RegisterCurrencyManagerType();

}  // namespace Dunmere
