// The timed boosts' arithmetic: the time an offer adds, its button's text, and the two timer
// texts, which round the time left once before splitting it.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/Economy/BoostArithmetic.h"

namespace {

using namespace Dunmere;

TEST(BoostArithmeticTest, AnOfferOfMinutesAddsThemLessOneSecond) {
    EXPECT_FLOAT_EQ(BoostOfferSeconds(10), 599.0f);
    EXPECT_FLOAT_EQ(BoostOfferSeconds(20), 1199.0f);
    EXPECT_FLOAT_EQ(BoostOfferSeconds(30), 1799.0f);
    EXPECT_EQ(BoostOfferText(10), "+10min");
    EXPECT_EQ(BoostOfferText(5), "+5min");
}

TEST(BoostArithmeticTest, TimerTextsRoundTheTotalOnceThenSplitIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float remaining;
        const char* minutes;
        const char* hours;
    } cases[] = {
        {0.0f, "00:00", "00:00:00"},
        {-0.02f, "00:00", "00:00:00"},  // the last frame of a boost
        {nan, "00:00", "00:00:00"},
        {0.4f, "00:00", "00:00:00"},
        {59.4f, "00:59", "00:00:59"},
        {59.6f, "01:00", "00:01:00"},  // never 00:60
        {599.0f, "09:59", "00:09:59"},
        {3599.5f, "60:00", "01:00:00"},
        {3725.0f, "62:05", "01:02:05"},
        {7199.0f, "119:59", "01:59:59"},
        {360000.0f, "6000:00", "100:00:00"},
        {inf, "16666666:40", "277777:46:40"},  // capped, still printed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        EXPECT_EQ(MinutesSecondsText(c.remaining), c.minutes);
        EXPECT_EQ(HoursMinutesSecondsText(c.remaining), c.hours);
    }
}

}  // namespace
