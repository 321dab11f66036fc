/*
 * Compares one global draw with the rate: 0.25 succeeds on draws up to 0.25.
 */
#include "sdk/toolkit/Randomizers/RandomUtils.h"

#include "platform/engine/Random.h"

namespace Vorlin::Tools::Extensions {

bool RandomUtils::RandomBool(float successRate) {
    return successRate >= Engine::Random::value();
}

}  // namespace Vorlin::Tools::Extensions
