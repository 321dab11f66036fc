#pragma once
// WeightedRandomizer<T>: picks one item of an ordered list of weighted entries, each with a
// chance of its weight over the sum of all weights. Entries whose weight is not above 0 are never
// picked.
//
//   WeightedRandomizer<std::string> chest;
//   chest.Add(1.0, "common");
//   chest.Add(3.0, "rare");
//   const std::string category = chest.RandomElement(&random);   // "rare" three times in four
//
// Without a generator the draw uses the engine's global one (Engine::Random), whose range holds
// both of its ends: a dice that lands on the sum, or above the exact sum of the 64-bit weights
// (the sum is handed out as a 32-bit float), still picks an entry, the last one with a positive
// weight.
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"
#include "sdk/toolkit/Randomizers/PseudoRandom.h"

namespace Vorlin::Tools::Extensions {

template <class T>
class WeightedRandomizer {
  public:
    struct Entry {
        Entry(double weight, T item) : Weight(weight), Item(std::move(item)) {}
        double Weight;
        T Item;
    };

    WeightedRandomizer() = default;
    WeightedRandomizer(double weight, T item) { Add(weight, std::move(item)); }
    explicit WeightedRandomizer(Entry entry) { Add(std::move(entry)); }

    void Add(double weight, T item) { pool_.emplace_back(weight, std::move(item)); }
    void Add(Entry entry) { pool_.push_back(std::move(entry)); }
    template <class Range>
    void AddRange(const Range& entries) {
        for (const Entry& entry : entries) {
            pool_.push_back(entry);
        }
    }
    void AddRange(std::initializer_list<Entry> entries) {
        pool_.insert(pool_.end(), entries.begin(), entries.end());
    }

    // The sum of every weight, added up in 64 bits.
    [[nodiscard]] float GetWeightsSum() const {
        double sum = 0.0;
        for (const Entry& entry : pool_) {
            sum += entry.Weight;
        }
        return static_cast<float>(sum);
    }

    // Divides every weight by the sum, so that they add up to 1. With a sum of 0 there is
    // nothing to scale by and the weights stay as they are.
    void Normalize() {
        const double sum = GetWeightsSum();
        if (sum == 0.0) {
            return;
        }
        for (Entry& entry : pool_) {
            entry.Weight /= sum;
        }
    }

    // With a generator: its next double in [0, 1) times the sum; without: the engine's random
    // float between 0 and the sum, both ends included.
    [[nodiscard]] double RandomDice(PseudoRandom* random = nullptr) const {
        const float sum = GetWeightsSum();
        if (random != nullptr) {
            return random->NextDouble() * static_cast<double>(sum);
        }
        return Engine::Random::Range(0.0f, sum);
    }

    // The item under the dice: walking the entries in order, the first whose weight is above
    // what is left of the dice. Throws std::logic_error for an empty pool or one without a
    // positive weight.
    [[nodiscard]] const T& RandomElement(PseudoRandom* random = nullptr) const {
        if (pool_.empty()) {
            throw std::logic_error("Cannot call next on a empty pool !");
        }
        const Entry* lastPositive = nullptr;
        for (const Entry& entry : pool_) {
            if (entry.Weight > 0.0) {
                lastPositive = &entry;
            }
        }
        if (lastPositive == nullptr) {
            throw std::logic_error("Cannot draw from a pool without a positive weight !");
        }
        double dice = RandomDice(random);
        for (const Entry& entry : pool_) {
            if (entry.Weight > 0.0 && dice < entry.Weight) {
                return entry.Item;
            }
            if (entry.Weight > 0.0) {
                dice -= entry.Weight;
            }
        }
        // The dice reached the top of the range (or rounding put it past the last weight).
        return lastPositive->Item;
    }

    [[nodiscard]] std::size_t Count() const { return pool_.size(); }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return pool_; }
    // The entries in pool order.
    [[nodiscard]] auto begin() const { return pool_.begin(); }
    [[nodiscard]] auto end() const { return pool_.end(); }

  private:
    std::vector<Entry> pool_;
};

}  // namespace Vorlin::Tools::Extensions
