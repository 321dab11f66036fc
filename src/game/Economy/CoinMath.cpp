/*
 * Does the coin arithmetic as functions without shared state. An income estimate runs from
 * CoinRate through CoinRateProduct, which takes its averaged multiplier from
 * AveragedBrickMultiplier, and then through TruncatedAmount back to an amount, with the floor
 * applied last. Scaling and shortening work on the decimal text of an amount, so their cost and
 * precision depend on its leading digits and not on its size.
 */
#include "game/Economy/CoinMath.h"

#include <cmath>
#include <limits>
#include <optional>

namespace Dunmere {
namespace {

// A float truncated toward zero into the int range (the int cast of the scaled digits), NaN as 0.
int TruncatedInt(float value) {
    // Each comparison with NaN is false, so it would pass both limit tests below and reach a cast
    // that is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is exact in float; every float below it in magnitude truncates into the range.
    constexpr float kLimit = 2147483648.0f;
    if (value >= kLimit) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -kLimit) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

}  // namespace

BigInteger BigIntegerExtention::Multiply(const BigInteger& value, float multiplier) {
    const std::string s = value.ToString();
    // The length counts the sign: -999 is scaled whole, -1000 by its head. 1234 x 0.5 gives 617.
    if (s.size() < 5) {
        const int whole = static_cast<int>(value.value().get_si());
        const float scaled = static_cast<float>(whole) * multiplier;
        return BigInteger(TruncatedInt(scaled));
    }
    // Two leading characters: two digits, or the sign and one digit.
    const int head = std::stoi(s.substr(0, 2));
    // 50000 x 2 scales the head 50 to 100 and puts "000" behind it, giving 100000; the head may
    // gain or lose a digit, the tail keeps its length.
    const float scaled = static_cast<float>(head) * multiplier;
    const std::string tail = s.substr(2);
    return BigInteger::Parse(std::to_string(TruncatedInt(scaled)) + tail);
}

std::string ShortCoinText(std::string_view num) {
    const BigInteger amount = BigInteger::Parse(num);
    if (amount < BigInteger(1000)) {
        return std::string(num);
    }
    static constexpr const char* kSuffixes[] = {"", "K", "M", "B", "T", "Qa", "Qi", "S"};
    const std::size_t length = num.size();
    // 4 to 6 digits give group 1 ("K"), 7 to 9 give group 2 ("M"); 25 digits give group 8, past
    // the end of the table.
    const std::size_t group = (length - 1) / 3;
    const std::string suffix = group < std::size(kSuffixes) ? kSuffixes[group] : "";
    std::string shortText;
    // The remainder is the number of digits before the point, with 0 standing for three: 7 digits
    // show one and two decimals, 5 digits show two and one decimal.
    switch (length % 3) {
        case 1:
            shortText.append(num.substr(0, 1)).append(".").append(num.substr(1, 2));
            break;
        case 2:
            shortText.append(num.substr(0, 2)).append(".").append(num.substr(2, 1));
            break;
        default:
            shortText.append(num.substr(0, 3));
            break;
    }
    return shortText + suffix;
}

float AveragedBrickMultiplier(std::span<const float> multipliers, int index) {
    const auto count = static_cast<long long>(multipliers.size());
    // For an empty list this sets index to -1, which the next test turns into 0 before the list is
    // read.
    if (static_cast<long long>(index) >= count) {
        index = static_cast<int>(count - 1);
    }
    if (index < 0) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (int i = 0; i <= index; ++i) {
        sum += multipliers[static_cast<std::size_t>(i)];
    }
    return index == 0 ? sum : sum / static_cast<float>(index);
}

float CoinRateProduct(const CoinRateInputs& inputs) {
    const float m = AveragedBrickMultiplier(inputs.multipliers, inputs.enabledMines);
    // Widening with the sign makes a negative multiplier wrap modulo 2^64, so it subtracts. 100 +
    // 20 x 3 gives 160.
    const std::uint64_t v =
        inputs.brickValue +
        inputs.profitValue *
            static_cast<std::uint64_t>(static_cast<std::int64_t>(inputs.profitMultiplier));
    // With multipliers 1, 1, 1, two mines and four workers, m is 1.5 and v = 160 runs through 240,
    // 960, 480 to 16. Another order could round differently in float.
    float rate = m * static_cast<float>(static_cast<double>(v));
    rate = rate * static_cast<float>(inputs.workers);
    rate = rate / static_cast<float>(inputs.enabledMines);
    rate = rate / 30.0f;
    return rate;
}

std::optional<BigInteger> TruncatedAmount(float value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    // Every finite float converts: GMP truncates toward zero.
    return BigInteger(mpz_class(static_cast<double>(value)));
}

BigInteger CoinRate(const CoinRateInputs& inputs) {
    const BigInteger floor(kCoinRateFloor);
    // Tested before the product, which divides by enabledMines.
    if (inputs.enabledMines <= 0 || inputs.workers <= 0) {
        return floor;
    }
    const std::optional<BigInteger> rate = TruncatedAmount(CoinRateProduct(inputs));
    if (!rate || *rate < floor) {
        return floor;
    }
    return *rate;
}

}  // namespace Dunmere
