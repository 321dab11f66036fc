/*
 * Produces repeatable random numbers. The constructor stretches a seed into four state words,
 * NextUInt32 advances them, and the Range and Value functions shape its raw output. The static
 * Random functions share one source behind a mutex, so calls from several threads are serialized,
 * though the order in which threads draw decides who gets which number.
 */
#include "platform/engine/Random.h"

#include <algorithm>
#include <mutex>

namespace Engine {
namespace {

// Advances x in place, which is why two calls in a row give different words.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie between 1 and 31; at 0 the right shift would be by 32, which is undefined.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

RandomSource::RandomSource(std::uint64_t seed) {
    const std::uint64_t a = SplitMix64(seed);
    const std::uint64_t b = SplitMix64(seed);
    state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
              static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if (state_ == std::array<std::uint32_t, 4>{}) {
        state_[0] = 1;  // the all-zero state would only ever produce zeros
    }
}

std::uint32_t RandomSource::NextUInt32() {
    const std::uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
    // Taken before state_[1] changes below; the order of these updates defines the sequence.
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // At most 2^32 - 1 values, so the span fits in 32 bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Reject the low outputs that would make some residues more likely than others.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t draw = NextUInt32();
    while (draw < threshold) {
        draw = NextUInt32();
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + draw % span);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    const double t = Value();
    const double lo = minInclusive;
    const double hi = maxInclusive;
    // In double so that the difference of two large floats does not overflow.
    const double result = lo + (hi - lo) * t;
    // Sorted because clamp needs low <= high, while callers may pass the bounds reversed. Clamping
    // catches rounding to float past a bound.
    const auto [low, high] = std::minmax(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(result), low, high);
}

float RandomSource::Value() {
    // 24 bits on an even grid from 0 to 1, both ends reachable (exact division by 2^24 - 1).
    return static_cast<float>(NextUInt32() >> 8) / 16777215.0f;
}

namespace {

struct GlobalRandom {
    std::mutex mutex;
    RandomSource source{Random::DefaultSeed};
};

// Built on first use, and the language makes that initialization thread-safe.
GlobalRandom& Global() {
    static GlobalRandom global;
    return global;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    auto& global = Global();
    std::lock_guard lock(global.mutex);
    global.source = RandomSource(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    auto& global = Global();
    std::lock_guard lock(global.mutex);
    return global.source.Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    auto& global = Global();
    std::lock_guard lock(global.mutex);
    return global.source.Range(minInclusive, maxInclusive);
}

float Random::value() {
    auto& global = Global();
    std::lock_guard lock(global.mutex);
    return global.source.Value();
}

void Random::Reset() {
    InitState(DefaultSeed);
}

}  // namespace Engine
