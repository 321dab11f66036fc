#pragma once
// PseudoRandom: a pseudo-random generator object that callers hand to the random-choice tools
// (uniform double in [0, 1), uniform integer in [0, n)). It stands on the engine's seedable
// source, so a seed gives the same sequence everywhere; without a seed it draws its seed from the
// engine's global generator, which tests seed (Engine::Random::InitState) for repeatable runs.
// A caller may derive its own generator (a scripted one, another algorithm) from it.
#include <cstdint>

#include "platform/engine/Random.h"

namespace Vorlin::Tools::Extensions {

class PseudoRandom {
  public:
    // Seeded from the engine's global generator.
    PseudoRandom();
    explicit PseudoRandom(std::uint64_t seed) : source_(seed) {}
    PseudoRandom(const PseudoRandom&) = default;
    PseudoRandom& operator=(const PseudoRandom&) = default;
    virtual ~PseudoRandom() = default;

    // Uniform in [0, 1): never 1.
    [[nodiscard]] virtual double NextDouble();
    // Uniform in [0, maxExclusive); 0 when maxExclusive is 1 or less.
    [[nodiscard]] virtual int Next(int maxExclusive);

  private:
    Engine::RandomSource source_;
};

}  // namespace Vorlin::Tools::Extensions
