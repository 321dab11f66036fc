#pragma once
// Seedable random numbers: `RandomSource` is a small value-type generator (xoshiro128**, seeded
// through splitmix64) that gives the same sequence for a seed on every platform; `Random` is the
// engine's process-wide source over one of them.
#include <array>
#include <cstdint>

namespace Engine {

class RandomSource {
  public:
    explicit RandomSource(std::uint64_t seed);

    // The next raw 32-bit output.
    [[nodiscard]] std::uint32_t NextUInt32();
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);
    // Uniform between the two bounds, both included (either order).
    [[nodiscard]] float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    [[nodiscard]] float Value();

    friend bool operator==(const RandomSource&, const RandomSource&) = default;

  private:
    std::array<std::uint32_t, 4> state_{};
};

// The engine's global generator, seeded with a fixed default until InitState.
class Random {
  public:
    static constexpr std::uint32_t DefaultSeed = 0x5EEDu;

    static void InitState(std::uint32_t seed);
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    [[nodiscard]] static float value();
    // Back to the start-up state (the default seed).
    static void Reset();
};

}  // namespace Engine
