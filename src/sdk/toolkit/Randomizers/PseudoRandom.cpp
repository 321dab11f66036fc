/*
 * Builds a 64-bit seed from two global engine draws and scales the seeded source's output into the
 * requested ranges.
 */
#include "sdk/toolkit/Randomizers/PseudoRandom.h"

#include <limits>

namespace Vorlin::Tools::Extensions {

namespace {

std::uint64_t SeedFromEngine() {
    const auto high = static_cast<std::uint64_t>(
        static_cast<std::uint32_t>(Engine::Random::Range(0, std::numeric_limits<int>::max())));
    const auto low = static_cast<std::uint64_t>(
        static_cast<std::uint32_t>(Engine::Random::Range(0, std::numeric_limits<int>::max())));
    // Both draws are non-negative ints, so bits 63 and 31 stay zero.
    return (high << 32U) | low;
}

}  // namespace

PseudoRandom::PseudoRandom() : source_(SeedFromEngine()) {}

double PseudoRandom::NextDouble() {
    // 32 random bits over 2^32: at most (2^32 - 1) / 2^32, below 1.
    return static_cast<double>(source_.NextUInt32()) / 4294967296.0;
}

int PseudoRandom::Next(int maxExclusive) {
    // A bound of 1 or less takes no draw, so the sequence does not advance.
    return maxExclusive <= 1 ? 0 : source_.Range(0, maxExclusive);
}

}  // namespace Vorlin::Tools::Extensions
