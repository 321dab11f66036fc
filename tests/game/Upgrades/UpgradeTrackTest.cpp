/*
 * Checks an upgrade's level and price arithmetic on plain numbers, without a scene or saved data:
 * a short price table and a top level go in, a level is restored, and the price, its label and
 * whether given coins cover it are read back.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/Upgrades/UpgradeTrack.h"

namespace {

using Dunmere::BigInteger;
using Dunmere::UpgradeTrack;

std::vector<BigInteger> Prices(std::initializer_list<int> values) {
    std::vector<BigInteger> prices;
    for (int value : values) {
        prices.emplace_back(value);
    }
    return prices;
}

TEST(UpgradeTrackTest, PricesTheNextLevelAfterTheCostBoost) {
    UpgradeTrack track(Prices({50, 65, 84, 109}), 3);
    track.Restore(1, 1.0f);
    EXPECT_EQ(track.currentPrice(), BigInteger(65));
    EXPECT_EQ(track.PriceLabel(), "65");
    // 65 x 0.85 is 55.25, which becomes 55 whole coins, hence the limit between 54 and 55 below.
    track.UpdateCurrentPrice(0.85f);  // an artefact takes 15 % off
    EXPECT_EQ(track.currentPrice(), BigInteger(55));

    EXPECT_FALSE(track.CanPay(BigInteger(54)));
    EXPECT_TRUE(track.CanPay(BigInteger(55)));
    // The factor given here replaces the earlier 0.85, so level 2 costs entry 2 in full, 84.
    track.LevelUp(1.0f);
    EXPECT_EQ(track.level(), 2);
    EXPECT_EQ(track.currentPrice(), BigInteger(84));
    track.LevelUp(1.0f);
    EXPECT_TRUE(track.isLevelMax());
    EXPECT_FALSE(track.CanPay(BigInteger(1000000)));
    EXPECT_EQ(track.PriceLabel(), "MAX");
    // Level 3 is the top, so entry 3 (109) is not used.
    EXPECT_EQ(track.GetCurrentPrice(), BigInteger(84)) << "the last level's price at the top";
}

TEST(UpgradeTrackTest, AFreeLevelAndLevelsPastTheTable) {
    UpgradeTrack free(Prices({0, 10}), 5);
    free.Restore(0, 1.0f);
    EXPECT_EQ(free.PriceLabel(), "FREE");
    EXPECT_TRUE(free.CanPay(BigInteger(0)));
    // A free level reads as -1 here, not 0, although 0 coins pay for it.
    EXPECT_EQ(free.GetCurrentPrice(), BigInteger(-1));

    // A stored level beyond a shorter table prices from its last entry, and the top is reached
    // at or past levelMax.
    UpgradeTrack shorter(Prices({100, 140, 196}), 25);
    shorter.Restore(7, 1.0f);
    EXPECT_EQ(shorter.currentPrice(), BigInteger(196));
    EXPECT_FALSE(shorter.isLevelMax());
    shorter.Restore(30, 1.0f);
    EXPECT_TRUE(shorter.isLevelMax());
    EXPECT_EQ(shorter.GetCurrentPrice(), BigInteger(196));
}

}  // namespace
