// The coin arithmetic as plain functions: amounts and their text, the short form, the scaling by
// two leading digits, the averaged multiplier, the rate against float references computed here in
// the same order, and the offline reward.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Economy/BigInteger.h"
#include "game/Economy/CoinMath.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Economy/OfflineEarnings.h"

namespace {

using Dunmere::BigInteger;
using Dunmere::BigIntegerExtention;
using Dunmere::CoinRate;
using Dunmere::CoinRateInputs;

// Both directions are checked: accepted text must come back through ToString, and for rejected
// text TryParse gives an empty optional while Parse throws. Leading zeros are accepted but not
// kept, so "007" comes back as "7".
TEST(BigIntegerTest, TextIsAnOptionalMinusAndDigitsOnly) {
    const std::string forty(40, '7');
    // The braced list needs a single element type, so forty goes in through c_str() beside the
    // literals. The loop variable then makes a string of each element.
    for (const std::string text : {"0", "500", "-12", forty.c_str(), "007"}) {
        SCOPED_TRACE(text);
        const auto parsed = BigInteger::TryParse(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToString(), text == "007" ? "7" : text);
    }
    for (const std::string text :
         {"", "-", "+5", " 5", "5 ", "1e3", "1,000", "0x10", "--1", "1.5"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(BigInteger::TryParse(text).has_value());
        EXPECT_THROW((void)BigInteger::Parse(text), Dunmere::BigIntegerFormatError);
    }
    // Forty sevens plus one changes the last digit without a carry. The number is far beyond 64
    // bits, so a detour through a machine integer would show here.
    EXPECT_EQ((BigInteger::Parse(forty) + BigInteger(1)).ToString(), std::string(39, '7') + "8");
    EXPECT_LT(BigInteger(-1), BigInteger(0));
    // The largest unsigned 64-bit value must not pass through a signed type on its way in, or it
    // would print as -1.
    EXPECT_EQ(BigInteger(std::numeric_limits<std::uint64_t>::max()).ToString(),
              "18446744073709551615");
}

// The digit count picks the group and the number of digits before the point: "12345" has five
// digits, so two go before the point, giving 12.3K. Digits are cut and not rounded, which is why
// 9999999 is 9.99M and not 10.0M.
TEST(CoinMathTest, GetSuffixCutsToThreeDigitsWithTheGroupsLetter) {
    struct Case {
        std::string num;
        std::string expected;
    };
    // The rows sit on the edges between groups. The last letter covers 22 to 24 digits; from 25 on
    // the digits stand without one. Negative amounts come back unchanged, however long they are.
    const std::vector<Case> cases = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1.00K"},
        {"1234", "1.23K"},
        {"10000", "10.0K"},
        {"12345", "12.3K"},
        {"100000", "100K"},
        {"1000000", "1.00M"},
        {"9999999", "9.99M"},
        {"1" + std::string(9, '0'), "1.00B"},
        {"1" + std::string(12, '0'), "1.00T"},
        {"1" + std::string(15, '0'), "1.00Qa"},
        {"1" + std::string(18, '0'), "1.00Qi"},
        {std::string(22, '9'), "9.99S"},
        {std::string(24, '9'), "999S"},
        {"1" + std::string(24, '0'), "1.00"},
        {"-5000", "-5000"},
        {"-" + std::string(30, '9'), "-" + std::string(30, '9')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(Dunmere::CurrencyManager::GetSuffix(c.num), c.expected);
    }
    EXPECT_THROW((void)Dunmere::CurrencyManager::GetSuffix("12a4"), Dunmere::BigIntegerFormatError);
}

// Up to 9999 the whole value is multiplied and truncated: 9999 x 1.5 = 14998.5 gives 14998. From
// 10000 on, only the first two characters are multiplied and the rest is appended as it was:
// 123456 x 0.9 turns "12" into 10 and keeps "3456", giving 103456.
TEST(CoinMathTest, MultiplyScalesSmallValuesWholeAndLargeOnesByTheirTwoLeadingDigits) {
    struct Case {
        std::string value;
        float multiplier;
        std::string expected;
    };
    // Truncating the two-digit head can swallow a small multiplier: 99 x 1.01 = 99.99 stays 99, so
    // 99999 does not grow. An infinite product stops at the largest 32-bit int, and a NaN head
    // counts as 0.
    const std::vector<Case> cases = {
        {"9999", 1.5f, "14998"},
        {"10000", 1.5f, "15000"},
        {"123456", 0.9f, "103456"},
        {"99999", 1.01f, "99999"},
        {"120000", 1.5f, "180000"},
        {"50", 1.35f, "67"},
        {"-99999", 2.0f, "-189999"},  // "-9" doubled, the rest kept
        {"12" + std::string(40, '3'), 2.0f, "24" + std::string(40, '3')},
        {"1000", std::numeric_limits<float>::infinity(), "2147483647"},
        {"10000", std::numeric_limits<float>::quiet_NaN(), "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " x " + std::to_string(c.multiplier));
        // Amounts are compared, not their text, so the expected "0000" of the NaN row is simply
        // zero.
        EXPECT_EQ(BigIntegerExtention::Multiply(BigInteger::Parse(c.value), c.multiplier),
                  BigInteger::Parse(c.expected));
    }
}

// Entries 0 to index are summed, but the divisor is the index itself, one less than the number of
// entries: three ones at index 2 give 3 / 2 = 1.5. Index 0 returns its single entry undivided, and
// a negative index or an empty table gives 0.
TEST(CoinMathTest, AveragedMultiplierDividesByTheClampedIndex) {
    const std::vector<float> ones = {1.0f, 1.0f, 1.0f};
    const std::vector<float> tripling = {1.0f, 3.0f, 9.0f, 27.0f, 81.0f};
    EXPECT_FLOAT_EQ(Dunmere::AveragedBrickMultiplier(ones, 2), 1.5f);
    EXPECT_FLOAT_EQ(Dunmere::AveragedBrickMultiplier(ones, 5), 1.5f);  // clamped to 2
    EXPECT_FLOAT_EQ(Dunmere::AveragedBrickMultiplier(tripling, 0), 1.0f);
    EXPECT_FLOAT_EQ(Dunmere::AveragedBrickMultiplier(tripling, 1), 4.0f);
    EXPECT_FLOAT_EQ(Dunmere::AveragedBrickMultiplier(tripling, -1), 0.0f);
    EXPECT_FLOAT_EQ(Dunmere::AveragedBrickMultiplier({}, 0), 0.0f);
}

// The rate as written, step by step in float, for the references.
float ReferenceRate(const std::vector<float>& multipliers, int n, int w, std::uint64_t value,
                    std::uint64_t profit, int profitMultiplier) {
    // Beyond the table the last entry is used: n 9 with five entries gives index 4. Only the sum
    // is clamped; the later division still uses n.
    const int index =
        n >= static_cast<int>(multipliers.size()) ? static_cast<int>(multipliers.size()) - 1 : n;
    float sum = 0.0f;
    for (int i = 0; i <= index; ++i) {
        sum += multipliers[static_cast<std::size_t>(i)];
    }
    // The volatile store rounds the result to float before it is used again. Extra precision kept
    // between steps could change the last bit, and the test compares for exact equality.
    volatile float m = index == 0 ? sum : sum / static_cast<float>(index);
    // The signed multiplier is widened before it becomes unsigned, so the sum is plain arithmetic
    // modulo 2^64.
    const std::uint64_t v =
        value + profit * static_cast<std::uint64_t>(static_cast<std::int64_t>(profitMultiplier));
    // The conversion goes through double and then to float. That rounds twice and can differ from
    // a direct conversion for large values, so both steps must stay.
    volatile float rate = m * static_cast<float>(static_cast<double>(v));
    // Each step rounds, so merging the divisions or changing their order could miss the expected
    // bits.
    rate = rate * static_cast<float>(w);
    rate = rate / static_cast<float>(n);
    rate = rate / 30.0f;
    return rate;
}

TEST(CoinMathTest, RateFollowsTheFloatReferenceAndNeverFallsBelowTheFloor) {
    const std::vector<float> map0 = {1.0f, 3.0f, 9.0f, 27.0f, 81.0f};
    const std::vector<float> map1 = {1.0f, 3.0f, 9.0f, 27.0f, 81.0f, 243.0f};
    struct Case {
        const std::vector<float>* multipliers;
        int n;
        int w;
        std::uint64_t value;
        std::uint64_t profit;
        int profitMultiplier;
    };
    // With n 9 on map0 the multiplier is 121 / 4 = 30.25 and the amount 10 + 2 x 30 = 70, so the
    // rate is 30.25 x 70 x 25 / 9 / 30, about 196. The first row gives only 4.8 and ends at the
    // floor of 10.
    const std::vector<Case> cases = {
        {&map0, 1, 3, 10, 2, 1},
        {&map0, 2, 7, 10, 2, 4},
        {&map0, 4, 25, 10, 2, 30},
        {&map0, 9, 25, 10, 2, 30},
        {&map1, 6, 25, 100, 20, 100},
        {&map1, 3, 11, 123456789, 7, 77},
        {&map1, 5, 1000, 1ull << 53, 3, 5},
        {&map0, 1, 1, 10, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + " w " + std::to_string(c.w) + " pm " +
                     std::to_string(c.profitMultiplier));
        const CoinRateInputs inputs{*c.multipliers, c.n,      c.w,
                                    c.value,        c.profit, c.profitMultiplier};
        const float reference =
            ReferenceRate(*c.multipliers, c.n, c.w, c.value, c.profit, c.profitMultiplier);
        EXPECT_EQ(Dunmere::CoinRateProduct(inputs), reference);
        // Building an mpz_class from a double drops the fraction, and widening float to double is
        // exact, so the expected amount is the product cut toward zero.
        const BigInteger truncated(mpz_class(static_cast<double>(reference)));
        EXPECT_EQ(CoinRate(inputs), truncated < BigInteger(10) ? BigInteger(10) : truncated);
    }

    // No mine, no worker, nothing to multiply, or a product beyond the float range: the floor.
    const std::vector<float> huge = {3.0e38f, 3.0e38f};
    const std::vector<float> none;
    for (const CoinRateInputs& inputs :
         {CoinRateInputs{map0, 0, 5, 10, 2, 1}, CoinRateInputs{map0, 2, 0, 10, 2, 1},
          CoinRateInputs{map0, -1, 5, 10, 2, 1}, CoinRateInputs{none, 1, 5, 10, 2, 1},
          CoinRateInputs{huge, 1, 1000, 1000, 2, 1}}) {
        EXPECT_EQ(CoinRate(inputs), BigInteger(10));
    }
    // The two entries of 3.0e38 already overflow float when summed. The product passes the
    // infinity on, and CoinRate is where it becomes the floor.
    EXPECT_FALSE(std::isfinite(Dunmere::CoinRateProduct({huge, 1, 1000, 1000, 2, 1})));
    // NaN has no whole amount, so the result is empty. Negative values are cut toward zero: -2.9
    // gives -2, not -3.
    EXPECT_FALSE(Dunmere::TruncatedAmount(std::numeric_limits<float>::quiet_NaN()).has_value());
    EXPECT_EQ(Dunmere::TruncatedAmount(-2.9f), BigInteger(-2));
}

// Minutes are capped, cut to whole ones, then multiplied by 5 and by the rate: 59.9 gives 59 x 5 x
// 100 = 29500. The minimum is inclusive, so exactly 1.0 pays.
TEST(CoinMathTest, OfflineRewardPaysFiveSecondsAWholeMinuteWithinTheBounds) {
    struct Case {
        double away;
        std::string expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {59.9, "29500"},   // 59 whole minutes at 100 a second
        {0.5, "0"},        // below the minimum
        {1.0, "500"},      // the minimum pays
        {500.0, "60000"},  // capped at 120 minutes
        {-30.0, "0"},      // the clock was set back
        {nan, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        EXPECT_EQ(Dunmere::OfflineReward(c.away, 1.0, 120.0, BigInteger(100)),
                  BigInteger::Parse(c.expected));
    }
    // Negative or NaN minutes pay nothing whatever the minimum is.
    EXPECT_EQ(Dunmere::OfflineReward(-5.0, -10.0, 120.0, BigInteger(100)), BigInteger(0));
    // Minutes beyond 32 bits saturate; times 5 times the rate never wraps.
    const BigInteger rate = BigInteger::Parse("1" + std::string(30, '0'));
    EXPECT_EQ(Dunmere::OfflineReward(1e12, 0.0, 1e13, rate),
              BigInteger(std::uint64_t{4294967295}) * BigInteger(5) * rate);
    // Here the minutes fit 32 bits but 1e9 x 5 no longer does, so the multiplication has to happen
    // in BigInteger.
    EXPECT_EQ(Dunmere::OfflineReward(1e9, 0.0, 1e9, BigInteger(10)),
              BigInteger(std::uint64_t{50000000000}));
}

}  // namespace
