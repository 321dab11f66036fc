/*
 * Keeps one map's coins and income rate in memory and mirrors them as decimal text in the save
 * store. Init must come first: it checks the two assets, fixes the key prefix, copies the base
 * values and then loads the stored amounts. Until then initialized_ holds back every write to the
 * store. Later changes flow from AddCoins and SpendCoins to the coins key, and from events or a
 * profit upgrade through UpdateCoinsPerSecond and CoinRate to the rate key.
 */
#include "game/Economy/CurrencyManager.h"

#include <stdexcept>

#include "game/Boot/GameState.h"
#include "game/Economy/CoinMath.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"

namespace Dunmere {
namespace {

using Vorlin::Services::CustomUserData::DataSave;

// Static, because _brickMultiplier returns a reference that must outlive the call.
const std::vector<float>& NoMultipliers() {
    static const std::vector<float> none;
    return none;
}

}  // namespace

// Callers get the empty list instead of an error while there is no column to read; the averaged
// multiplier is then 0 and the rate falls to its floor.
const std::vector<float>& CurrencyManager::_brickMultiplier() const {
    if (!initialized_ || !_brickScriptable || _brickScriptable->mults.size() <= kEconomyColumn) {
        return NoMultipliers();
    }
    return _brickScriptable->mults[kEconomyColumn].list;
}

void CurrencyManager::Init() {
    if (!_brickScriptable) {
        throw std::logic_error("CurrencyManager '" + name() + "': _brickScriptable is not set");
    }
    if (!_brickValueScriptable) {
        throw std::logic_error("CurrencyManager '" + name() +
                               "': _brickValueScriptable is not set");
    }
    // Set before PatchData, since Key builds each store key from this prefix.
    prefix_ = Game().game.sceneName;
    FillMultiplier();
    GetProfitBrickValue();
    // Reached only when both table checks have passed; if one throws during the first Init, the
    // manager stays uninitialized and writes nothing to the store.
    initialized_ = true;
    PatchData();
    // Step 4 (UpdateCoinsPerSecond on UpgradeWorker and NewRessourceEnabled) goes through
    // RecomputeRateOn, bound by the owners of those events.
}

// Only checks that the column exists. The multipliers stay in the asset and are read through
// _brickMultiplier.
void CurrencyManager::FillMultiplier() {
    if (_brickScriptable->mults.size() <= kEconomyColumn) {
        throw std::logic_error("CurrencyManager '" + name() +
                               "': _brickScriptable has no column 3 in mults");
    }
}

void CurrencyManager::GetProfitBrickValue() {
    const BrickValueScriptable& values = *_brickValueScriptable;
    // Both lists are checked before either value is assigned, so a failure leaves profitValue and
    // brickValue as they were.
    if (values.brickProfit.size() <= kEconomyColumn ||
        values.brickValues.size() <= kEconomyColumn) {
        throw std::logic_error("CurrencyManager '" + name() +
                               "': _brickValueScriptable needs entry 3 of brickValues and "
                               "brickProfit");
    }
    // Widened with the sign, then used as unsigned.
    profitValue =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(values.brickProfit[kEconomyColumn]));
    brickValue =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(values.brickValues[kEconomyColumn]));
}

void CurrencyManager::PatchData() {
    coins = ReadAmount(CoinsSuffix, DefaultCoins);
    coinsPerSeconds = ReadAmount(CoinsPerSecondSuffix, DefaultCoinsPerSecond);
    _profitMultiplier = DataSave::Get<int>(Key(ProfitMultiplierSuffix), DefaultProfitMultiplier);
}

BigInteger CurrencyManager::ReadAmount(const char* suffix, const char* defaultText) const {
    const std::string key = Key(suffix);
    const std::string text = DataSave::Get<std::string>(key, defaultText);
    // A text that does not parse is logged and replaced by the default in memory only; the stored
    // text stays until the next write to that key.
    if (auto amount = BigInteger::TryParse(text)) {
        return *std::move(amount);
    }
    Engine::Debug::LogError("CurrencyManager: the stored value of \"" + key +
                            "\" is not a coin amount; using " + defaultText);
    return BigInteger::Parse(defaultText);
}

std::string CurrencyManager::Key(const char* suffix) const {
    return MapKey(prefix_, suffix);
}

void CurrencyManager::StoreCoins() {
    // Before Init the prefix is empty and coins does not hold the saved amount, so a write would
    // go to a key that belongs to no map.
    if (initialized_) {
        DataSave::Set<std::string>(Key(CoinsSuffix), coins.ToString());
    }
}

void CurrencyManager::StoreCoinsOutsideTutorial() {
    if (!Game().tutorial._isTuto) {
        StoreCoins();
    }
}

// Before Init this changes coins in memory only, and PatchData then overwrites the sum with the
// stored amount.
void CurrencyManager::AddCoins(const BigInteger& n) {
    coins += n;
    StoreCoins();
}

bool CurrencyManager::SpendCoins(const BigInteger& price) {
    // A price equal to the coins is accepted and leaves 0; refusing anything above keeps a payment
    // from making the coins negative.
    if (price.Sign() < 0 || price > coins) {
        return false;
    }
    coins -= price;
    StoreCoinsOutsideTutorial();
    return true;
}

std::uint64_t CurrencyManager::GetProfit() const {
    return profitValue * static_cast<std::uint64_t>(static_cast<std::int64_t>(_profitMultiplier));
}

float CurrencyManager::GetBrickMultiplierByIndex(int index) const {
    const std::vector<float>& multipliers = _brickMultiplier();
    // Unlike GetBrickMultiplier this does not clamp the index. Before Init the list is empty, so
    // every index throws.
    if (index < 0 || static_cast<std::size_t>(index) >= multipliers.size()) {
        throw std::out_of_range("CurrencyManager: no brick multiplier at index " +
                                std::to_string(index) + " (" + std::to_string(multipliers.size()) +
                                " mines)");
    }
    return multipliers[static_cast<std::size_t>(index)];
}

float CurrencyManager::GetBrickMultiplier(int index) const {
    return AveragedBrickMultiplier(_brickMultiplier(), index);
}

// Replaces the previous source. The rate keeps its value until the next UpdateCoinsPerSecond.
void CurrencyManager::SetProductionCountsSource(ProductionCountsSource source) {
    counts_ = std::move(source);
}

void CurrencyManager::RecomputeRateOn(Engine::Signal<>& event) {
    // The listener captures a bare this, so its connection is kept in rateListeners_, which
    // OnDestroy clears.
    rateListeners_.push_back(event.Connect([this] { UpdateCoinsPerSecond(); }));
}

void CurrencyManager::UpdateCoinsPerSecond() {
    if (!initialized_) {
        return;
    }
    // Without a source both counts are 0 and CoinRate returns the floor of 10, which is then
    // stored like any other rate.
    const ProductionCounts counts = counts_ ? counts_() : ProductionCounts{};
    coinsPerSeconds = CoinRate({.multipliers = _brickMultiplier(),
                                .enabledMines = counts.enabledMines,
                                .workers = counts.workers,
                                .brickValue = brickValue,
                                .profitValue = profitValue,
                                .profitMultiplier = _profitMultiplier});
    DataSave::Set<std::string>(Key(CoinsPerSecondSuffix), coinsPerSeconds.ToString());
}

void CurrencyManager::OnProfitUpgrade() {
    if (!initialized_) {
        return;
    }
    // Raised before the recomputation, which reads it: with profitValue 20, going from 1 to 2 adds
    // 20 to the value behind the rate.
    _profitMultiplier += 1;
    UpdateCoinsPerSecond();
    DataSave::Set<int>(Key(ProfitMultiplierSuffix), _profitMultiplier);
}

std::string CurrencyManager::GetSuffix(const std::string& num) {
    return ShortCoinText(num);
}

void CurrencyManager::OnApplicationPause(bool /*paused*/) {
    StoreCoinsOutsideTutorial();
}

void CurrencyManager::OnApplicationQuit() {
    StoreCoinsOutsideTutorial();
}

void CurrencyManager::OnDestroy() {
    // The listeners go first, so that no event recomputes the rate of a manager that is being
    // destroyed; the coins are stored after that.
    rateListeners_.clear();
    StoreCoinsOutsideTutorial();
}

// Only the two assets are registered as fields; the coins, the rate and the multiplier come from
// the save store in Init.
void RegisterCurrencyManagerType() {
    Engine::TypeRegistry::Global()
        .Add<CurrencyManager, Engine::Behaviour>("CurrencyManager")
        .Field("_brickValueScriptable", &CurrencyManager::_brickValueScriptable)
        .Field("_brickScriptable", &CurrencyManager::_brickScriptable)
        .Method("UpdateCoinsPerSecond", &CurrencyManager::UpdateCoinsPerSecond)
        .Method("OnProfitUpgrade", &CurrencyManager::OnProfitUpgrade);
}

}  // namespace Dunmere
