// The coin purse: CurrencyManager::AddCoins with its store (the decimal text written to the save
// store) and CurrencyManager::GetSuffix (the short form shown on every label), on amounts of 10,
// 30 and 60 digits, beside a uint64_t peer doing the same work on a machine integer (10 digits
// only: 30 and 60 do not fit). Budget: 2 us per AddCoins. Every 60 additions a frame runs, so the
// store's commit with the frame is in the figures too.
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchRuntime.h"
#include "game/Boot/GameState.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Economy/EconomyTables.h"
#include "game/GameTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using Dunmere::BigInteger;
using Dunmere::CurrencyManager;
using Vorlin::Services::CustomUserData::DataSave;

// An amount of that many digits: 1 followed by zeros.
BigInteger AmountOf(std::int64_t digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    text.front() = '1';
    return BigInteger::Parse(text);
}

// A map's purse on a runtime of its own, initialised as a map start does.
class Purse {
  public:
    Purse() : bench_("coins") {
        Engine::Debug::SetStandardErrorEnabled(false);
        RegisterGameTypes();
        values_->brickValues = {10, 10, 10, 10};
        values_->brickProfit = {2, 2, 2, 2};
        mults_->mults.resize(4);
        for (auto& column : mults_->mults) {
            column.list = {1, 3, 9, 27, 81};
        }
        Dunmere::Game().game.sceneName = "map0";
        currency_ = Engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        currency_->_brickValueScriptable = values_.get();
        currency_->_brickScriptable = mults_.get();
        currency_->Init();
    }

    [[nodiscard]] CurrencyManager& currency() { return *currency_; }
    [[nodiscard]] Engine::Runtime& runtime() { return bench_.runtime(); }

  private:
    BenchSupport::BenchRuntime bench_;
    std::unique_ptr<Dunmere::BrickValueScriptable> values_ =
        std::make_unique<Dunmere::BrickValueScriptable>();
    std::unique_ptr<Dunmere::BrickMultiplierScriptable> mults_ =
        std::make_unique<Dunmere::BrickMultiplierScriptable>();
    CurrencyManager* currency_ = nullptr;
};

void BM_AddCoins(benchmark::State& state) {
    Purse purse;
    purse.currency().coins = AmountOf(state.range(0));
    const BigInteger delivery(12);
    int frame = 0;
    for (auto _ : state) {
        purse.currency().AddCoins(delivery);
        if (++frame == 60) {
            frame = 0;
            purse.runtime().Step();
        }
    }
    benchmark::DoNotOptimize(purse.currency().coins);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddCoins)->Arg(10)->Arg(30)->Arg(60);

// The peer: a uint64_t purse and the same store of its decimal text.
void BM_AddCoinsUint64(benchmark::State& state) {
    Purse purse;
    std::uint64_t coins = 1000000000;
    int frame = 0;
    for (auto _ : state) {
        coins += 12;
        DataSave::Set<std::string>("map0_coins", std::to_string(coins));
        if (++frame == 60) {
            frame = 0;
            purse.runtime().Step();
        }
    }
    benchmark::DoNotOptimize(coins);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddCoinsUint64);

void BM_GetSuffix(benchmark::State& state) {
    const std::string text = AmountOf(state.range(0)).ToString();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CurrencyManager::GetSuffix(text));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSuffix)->Arg(10)->Arg(30)->Arg(60);

// The peer: the short form of a uint64_t, from its own decimal text, cut the same way.
std::string ShortUint64(std::uint64_t value) {
    std::string num = std::to_string(value);
    if (value < 1000) {
        return num;
    }
    static constexpr const char* kSuffixes[] = {"", "K", "M", "B", "T", "Qa", "Qi"};
    const std::size_t group = (num.size() - 1) / 3;
    const std::size_t whole = (num.size() - 1) % 3 + 1;
    // Built by appends: GCC 12 at -O3 takes the concatenation for an overlapping copy.
    std::string shortText(num, 0, whole);
    if (whole < 3) {
        shortText.push_back('.');
        shortText.append(num, whole, 3 - whole);
    }
    shortText.append(kSuffixes[group]);
    return shortText;
}

void BM_GetSuffixUint64(benchmark::State& state) {
    std::uint64_t value = 1000000000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShortUint64(value));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSuffixUint64);

}  // namespace
