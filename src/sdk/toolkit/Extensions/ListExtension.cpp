/*
 * Builds random generators whose seeds mix the clock with a process-wide call counter.
 */
#include "sdk/toolkit/Extensions/ListExtension.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Vorlin::Tools::Extensions {

Engine::RandomSource ClockSeededRandom() {
    static std::atomic<std::uint64_t> calls{0};
    const auto now = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // The odd multiplier keeps the products distinct, so calls within one clock tick still differ.
    return Engine::RandomSource(now ^ (calls.fetch_add(1) * 0x9E3779B97F4A7C15ull));
}

}  // namespace Vorlin::Tools::Extensions
