/*
 * Reads real time: elapsed seconds from the steady clock, which system time changes do not affect,
 * and UTC from the system clock.
 */
#include "platform/engine/Clock.h"

#include <ctime>

namespace Engine {

RealClock::RealClock() : origin_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

WallTime SystemWallClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

// Worked out afresh on each call, so daylight saving is followed; UTC+2 gives 7200.
std::chrono::seconds SystemWallClock::UtcOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace Engine
