#pragma once
// The arithmetic of the coin economy as plain functions, so that it is checked without a runtime:
// the short form of an amount, the scaling of an amount by a float through its two leading
// digits, the averaged per-mine multiplier and the estimated income per second.
//
// Single-precision float throughout, in the order written here (the game's library is built
// with -ffp-contract=off, so no step is fused), and no infinite or NaN float ever becomes an
// amount: a non-finite result is cleaned before it is converted.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/Economy/BigInteger.h"

namespace Dunmere {

struct BigIntegerExtention {
    // value scaled by multiplier. Below 10000 (texts of fewer than 5 characters) the whole value
    // is scaled in float and truncated; otherwise only the two leading characters are, the other
    // digits kept as they are: 123456 x 0.9 = 103456. A product beyond the int range saturates
    // there, NaN counts as 0.
    [[nodiscard]] static BigInteger Multiply(const BigInteger& value, float multiplier);
};

// The short form of a decimal text: unchanged below 1000 (every negative amount too), else the
// leading digits cut (never rounded) to three with the suffix of their group of three:
// 1234 -> "1.23K", 12345 -> "12.3K", 123456 -> "123K", 9999999 -> "9.99M"; from 25 digits on
// there is no suffix. BigIntegerFormatError for a text that is not a coin amount.
[[nodiscard]] std::string ShortCoinText(std::string_view num);

// The averaged multiplier of the first index+1 mines: index is clamped to the last entry; a
// negative index (or an empty list) gives 0; the float sum of entries 0..index is divided by the
// index itself (not the count) unless the index is 0: multipliers 1, 1, 1 at index 2 give 1.5.
[[nodiscard]] float AveragedBrickMultiplier(std::span<const float> multipliers, int index);

// What the rate is computed from.
struct CoinRateInputs {
    std::span<const float> multipliers;  // one per mine, in the mines' order
    int enabledMines = 0;                // n
    int workers = 0;                     // w
    std::uint64_t brickValue = 0;
    std::uint64_t profitValue = 0;
    int profitMultiplier = 1;
};

// The lowest rate the game ever uses, and the rate while no mine or no worker produces.
inline constexpr int kCoinRateFloor = 10;

// The estimated coins per second:
//   m = AveragedBrickMultiplier(multipliers, n)
//   v = brickValue + profitValue * profitMultiplier          (unsigned 64-bit, sign-widened)
//   rate = m * (float)(double)v * (float)w / (float)n / 30   (float, in this order)
// truncated toward zero, at least kCoinRateFloor. No enabled mine, no worker, or a product
// that is not finite gives the floor.
[[nodiscard]] BigInteger CoinRate(const CoinRateInputs& inputs);

// The float part of CoinRate, before truncation and floor (NaN or infinite when the product is).
[[nodiscard]] float CoinRateProduct(const CoinRateInputs& inputs);

// A float truncated toward zero to an amount; none for NaN or an infinity.
[[nodiscard]] std::optional<BigInteger> TruncatedAmount(float value);

}  // namespace Dunmere
