/*
 * Tests weighted draws, a shuffling bag and a random bool. Exact boundaries are checked with a
 * scripted generator, proportions with many draws and a tolerance, and repeatability by running
 * twice from one seed. The pool and the bag draw from a generator passed to them or, without one,
 * from the engine's global random state.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/Random.h"
#include "sdk/toolkit/Randomizers/PseudoRandom.h"
#include "sdk/toolkit/Randomizers/RandomUtils.h"
#include "sdk/toolkit/Randomizers/Shuffler.h"
#include "sdk/toolkit/Randomizers/WeightedRandomizer.h"

namespace {

using Vorlin::Tools::Extensions::PseudoRandom;
using Vorlin::Tools::Extensions::RandomUtils;
using Vorlin::Tools::Extensions::Shuffler;
using Vorlin::Tools::Extensions::WeightedRandomizer;

// Hands out the doubles it was given, in order.
class ScriptedRandom final : public PseudoRandom {
  public:
    // The base class needs a seed, but it has no effect on the doubles handed out here.
    explicit ScriptedRandom(std::vector<double> doubles)
        : PseudoRandom(1), doubles_(std::move(doubles)) {}
    // at() throws once the script runs out, so a draw that takes more doubles than the case
    // supplies fails the test.
    double NextDouble() override { return doubles_.at(next_++); }

  private:
    std::vector<double> doubles_;
    std::size_t next_ = 0;
};

using RandomizersTest = TestHarness::SdkTest;

// The dice is the fraction times the sum, and the first entry whose running total exceeds it is
// chosen. With weights 1 and 3 the sum is 4: 0.2499 gives 0.9996, below 1, so entry 0; 0.25 gives
// exactly 1, so entry 1. With 1, 0, 3, 0 a fraction of 0.5 gives 2, past the totals 1 and 1 but
// below 4, so entry 2.
TEST_F(RandomizersTest, TheDiceWalksTheEntriesInOrderAndNeverPassesTheLastPositiveOne) {
    const struct {
        std::vector<double> weights;
        double fraction;  // the generator's double: the dice is this times the sum
        std::size_t chosen;
    } cases[] = {
        {{1, 3}, 0.0, 0},
        {{1, 3}, 0.2499, 0},
        {{1, 3}, 0.25, 1},  // a dice of exactly 1 is not below the first weight
        {{1, 3}, 0.9999, 1},
        {{0, 2}, 0.0, 1},  // a weight of 0 is never chosen, not even by a dice of 0
        {{2, 0}, 0.9999, 0},
        {{1, 0, 3, 0}, 0.5, 2},
        // The sum is a float above the exact sum of the weights: the top of the range lies past
        // every weight and still picks the last entry that has one.
        {{0.1, 0.2, 0.0}, 0.99999999, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights) + " at " + std::to_string(c.fraction));
        WeightedRandomizer<std::size_t> randomizer;
        for (std::size_t i = 0; i < c.weights.size(); ++i) {
            // The item is the entry's own index, so the drawn value tells directly which entry was
            // chosen.
            randomizer.Add(c.weights[i], i);
        }
        ScriptedRandom random({c.fraction});
        EXPECT_EQ(randomizer.RandomElement(&random), c.chosen);
    }
}

TEST_F(RandomizersTest, SeededDrawsFollowTheWeightsOnBothSources) {
    WeightedRandomizer<std::string> randomizer;
    // Despite its name, "rare" holds 3 of the total weight of 4, so 4000 draws should give about
    // 3000. One standard deviation is about 27, which makes the tolerance of 150 more than five of
    // them.
    randomizer.AddRange({{1.0, "common"}, {0.0, "never"}, {3.0, "rare"}});
    PseudoRandom random(2024);
    int rare = 0;
    int engineRare = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string& item = randomizer.RandomElement(&random);
        ASSERT_NE(item, "never");
        rare += item == "rare" ? 1 : 0;
        const std::string& engineItem = randomizer.RandomElement();
        ASSERT_NE(engineItem, "never");
        engineRare += engineItem == "rare" ? 1 : 0;
    }
    EXPECT_NEAR(rare, 3000, 150);
    EXPECT_NEAR(engineRare, 3000, 150);

    // The same seed, the same draws.
    PseudoRandom first(7);
    PseudoRandom second(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(randomizer.RandomElement(&first), randomizer.RandomElement(&second));
    }
}

TEST_F(RandomizersTest, NormalizeScalesToOneAndLeavesAZeroSumAlone) {
    WeightedRandomizer<char> randomizer(1.0, 'a');
    randomizer.Add(3.0, 'b');
    EXPECT_FLOAT_EQ(randomizer.GetWeightsSum(), 4.0f);
    randomizer.Normalize();
    EXPECT_DOUBLE_EQ(randomizer.Entries()[0].Weight, 0.25);
    EXPECT_DOUBLE_EQ(randomizer.Entries()[1].Weight, 0.75);

    WeightedRandomizer<char> zero;
    zero.AddRange({{0.0, 'a'}, {0.0, 'b'}});
    // Dividing by the zero sum would turn the weights into NaN, which the comparison below would
    // catch.
    zero.Normalize();
    for (const auto& entry : zero) {
        EXPECT_EQ(entry.Weight, 0.0);
    }
}

TEST_F(RandomizersTest, APoolWithNothingToDrawIsRefused) {
    WeightedRandomizer<int> empty;
    try {
        (void)empty.RandomElement();
        FAIL() << "an empty pool drew";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Cannot call next on a empty pool !");
    }
    // Having entries is not enough: with a sum of zero no entry can be chosen, so the draw throws
    // as for an empty pool.
    WeightedRandomizer<int> zeros;
    zeros.AddRange({{0.0, 1}, {0.0, 2}});
    EXPECT_THROW((void)zeros.RandomElement(), std::logic_error);
}

// Every hand-out of a long run: passes of the set, none repeating across a refill.
TEST_F(RandomizersTest, TheShufflerNeverRepeatsAcrossARefill) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        Shuffler<char> bag({'a', 'b', 'c'}, std::make_shared<PseudoRandom>(seed));
        std::vector<char> handed;
        for (int i = 0; i < 3; ++i) {
            handed.push_back(bag.GetNext());
        }
        EXPECT_TRUE(std::is_permutation(handed.begin(), handed.end(), "abc"));

        // Only the first pass has three items. Each refill leaves out the item handed out last:
        // after a pass ending in c the next holds a and b, and if that ends in a, the one after
        // holds b and c. Two draws therefore empty the pool each time.
        char endOfPass = handed.back();
        for (int pass = 0; pass < 10; ++pass) {
            // The pass after a full one lacks the item that ended it.
            const char first = bag.GetNext();
            const char second = bag.GetNext();
            EXPECT_NE(first, endOfPass);
            EXPECT_NE(second, endOfPass);
            EXPECT_NE(first, second);
            EXPECT_EQ(bag.PoolCount(), 0u);
            endOfPass = second;
        }
    }

    // Leaving out the last item would empty a set of one, so here the repeat is allowed.
    Shuffler<int> single({7});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(single.GetNext(), 7);
    }
}

TEST_F(RandomizersTest, TheShufflersPassesAndSet) {
    Shuffler<int> bag({1, 2, 3}, std::make_shared<PseudoRandom>(5));
    // Takes the whole pass at once and leaves the pool empty, so the additions below start from
    // nothing.
    std::vector<int> pass = bag.GetEnumerator();
    EXPECT_TRUE(std::is_permutation(pass.begin(), pass.end(), std::vector<int>{1, 2, 3}.begin()));
    EXPECT_EQ(bag.PoolCount(), 0u);

    // AddRange feeds the current pass only; Add the set, from the next refill on.
    bag.AddRange(std::vector<int>{10, 11});
    bag.Add(4);
    EXPECT_EQ(bag.PoolCount(), 2u);
    // A set, because the order in which the two come out is random.
    const std::set<int> extra{bag.GetNext(), bag.GetNext()};
    EXPECT_EQ(extra, (std::set<int>{10, 11}));
    EXPECT_EQ(bag.GetAllPossibleValues(), (std::vector<int>{1, 2, 3, 4}));
    // The last item handed out was 10 or 11, neither of which is in the set, so this refill leaves
    // nothing out and holds all four.
    EXPECT_EQ(bag.GetEnumerator().size(), 4u);

    Shuffler<int> empty;
    try {
        (void)empty.GetNext();
        FAIL() << "an empty bag handed something out";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "List of elements is empty !");
    }
}

TEST_F(RandomizersTest, TheEngineSeedMakesTheBagsRepeatable) {
    const auto run = [] {
        // The bag is given no generator, so its order depends on this state. Twelve draws from
        // five items run past the first pass and cover refills as well.
        Engine::Random::InitState(77);
        Shuffler<int> bag({1, 2, 3, 4, 5});
        std::vector<int> handed;
        for (int i = 0; i < 12; ++i) {
            handed.push_back(bag.GetNext());
        }
        return handed;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(RandomizersTest, RandomBoolComparesTheRateWithAnInclusiveDraw) {
    int always = 0;
    int never = 0;
    int half = 0;
    for (int i = 0; i < 2000; ++i) {
        always += RandomUtils::RandomBool(1.0f) ? 1 : 0;
        never += RandomUtils::RandomBool(-0.5f) ? 1 : 0;
        half += RandomUtils::RandomBool(0.5f) ? 1 : 0;
    }
    EXPECT_EQ(always, 2000);
    EXPECT_EQ(never, 0);
    // The standard deviation for 2000 even draws is about 22, so 120 leaves more than five of
    // them.
    EXPECT_NEAR(half, 1000, 120);
}

}  // namespace
