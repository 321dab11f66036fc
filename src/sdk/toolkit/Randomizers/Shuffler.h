#pragma once
// Shuffler<T>: a shuffle bag. It hands out every item of its set once per pass, in random order,
// and refills itself when a pass is over. The item that ended one pass is left out of the whole
// next pass, so two hand-outs in a row never repeat across a refill (a set of one item repeats
// it, there being nothing else).
//
//   Shuffler<int> bag({1, 2, 3});
//   const int first = bag.GetNext();
//
// The bag's own generator is a new PseudoRandom (seeded from the engine's global generator)
// unless one is given; each draw may also name a generator of its own.
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "sdk/toolkit/Randomizers/PseudoRandom.h"

namespace Vorlin::Tools::Extensions {

template <class T>
class Shuffler {
  public:
    explicit Shuffler(std::shared_ptr<PseudoRandom> random = nullptr)
        : random_(random ? std::move(random) : std::make_shared<PseudoRandom>()) {}
    explicit Shuffler(std::vector<T> items, std::shared_ptr<PseudoRandom> random = nullptr)
        : allItems_(std::move(items)),
          random_(random ? std::move(random) : std::make_shared<PseudoRandom>()) {}

    // Adds to the set: the item takes part from the next refill on.
    void Add(T element) { allItems_.push_back(std::move(element)); }
    // Adds to the current pass only, not to the set.
    template <class Range>
    void AddRange(const Range& values) {
        pool_.insert(pool_.end(), std::begin(values), std::end(values));
    }

    // Items left in the current pass.
    [[nodiscard]] std::size_t PoolCount() const { return pool_.size(); }

    // The next item: refills the pool when the pass is over, then draws from it.
    [[nodiscard]] T GetNext(PseudoRandom* random = nullptr) {
        if (pool_.empty()) {
            Refill();
        }
        return PopRandomElement(random);
    }

    // Takes a random item out of the current pass (with the given generator, or the bag's own).
    // Throws std::logic_error when the pass is empty.
    [[nodiscard]] T PopRandomElement(PseudoRandom* random = nullptr) {
        if (pool_.empty()) {
            throw std::logic_error("List of elements is empty !");
        }
        PseudoRandom& generator = random != nullptr ? *random : *random_;
        const auto index = static_cast<std::size_t>(generator.Next(static_cast<int>(pool_.size())));
        T item = std::move(pool_[index]);
        pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(index));
        if (pool_.empty()) {
            last_ = item;
        }
        return item;
    }

    // The whole set, in the order it was given.
    [[nodiscard]] const std::vector<T>& GetAllPossibleValues() const { return allItems_; }

    // Replaces the bag's generator; a null one keeps the current.
    void SetRandom(std::shared_ptr<PseudoRandom> random) {
        if (random) {
            random_ = std::move(random);
        }
    }

    // What an enumeration of the bag hands out: a refill when the pass is over, then every item
    // left in the pass, drawn with the bag's generator. The pass is used up.
    [[nodiscard]] std::vector<T> GetEnumerator() {
        if (pool_.empty()) {
            Refill();
        }
        std::vector<T> items;
        items.reserve(pool_.size());
        while (!pool_.empty()) {
            items.push_back(PopRandomElement());
        }
        return items;
    }

  private:
    void Refill() {
        pool_ = allItems_;
        if (pool_.size() > 1 && last_) {
            const auto found = std::find(pool_.begin(), pool_.end(), *last_);
            if (found != pool_.end()) {
                pool_.erase(found);
            }
            last_.reset();
        }
    }

    std::vector<T> allItems_;
    std::vector<T> pool_;
    std::optional<T> last_;
    std::shared_ptr<PseudoRandom> random_;
};

}  // namespace Vorlin::Tools::Extensions
