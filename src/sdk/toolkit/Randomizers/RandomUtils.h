#pragma once
// RandomUtils: small random draws on the engine's global generator.
namespace Vorlin::Tools::Extensions {

class RandomUtils {
  public:
    RandomUtils() = delete;

    // True when successRate is at least the engine's random float in [0, 1] (both ends
    // included): 1 always succeeds, 0 only on a draw of exactly 0, a negative rate never.
    [[nodiscard]] static bool RandomBool(float successRate);
};

}  // namespace Vorlin::Tools::Extensions
