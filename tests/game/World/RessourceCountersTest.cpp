#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/World/RessourcesManager.h"

namespace {

using Dunmere::RebuildCountersFromMines;

TEST(RebuildCountersTest, OldSavesCountThePointsUpToTheLastMine) {
    // [mine A, site X, mine B, site Y]
    const std::vector<bool> points{true, false, true, false};
    struct Case {
        int lastMineIndex;
        bool map0;
        int ressources, excavations;
    } cases[] = {
        {2, false, 3, 1},   // B on map1: A, X, B; X counted
        {2, true, 4, 2},    // B on map0: one more point, and its tutorial site
        {0, false, 1, 0},   // A only
        {-1, false, 0, 0},  // the last mine is not among the points
        {-1, true, 1, 1},
    };
    for (const Case& c : cases) {
        const auto rebuilt = RebuildCountersFromMines(points, c.lastMineIndex, c.map0);
        EXPECT_EQ(rebuilt.numEnableRessources, c.ressources) << c.lastMineIndex << " " << c.map0;
        EXPECT_EQ(rebuilt.numEnabledExcavations, c.excavations) << c.lastMineIndex << " " << c.map0;
    }
}

TEST(MineValueTest, MultiplierTimesBaseInFloatTruncated) {
    EXPECT_EQ(Dunmere::MineValue(27.0f, 10), 270u);
    EXPECT_EQ(Dunmere::MineValue(1.5f, 3), 4u);
    EXPECT_EQ(Dunmere::MineValue(std::numeric_limits<float>::quiet_NaN(), 10), 0u);
    EXPECT_EQ(Dunmere::MineValue(std::numeric_limits<float>::infinity(), 10),
              std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
