/*
 * Answers the engine's time queries from the state that the current runtime keeps. Frame values
 * come through one lookup with an idle fallback, so they can be read with no runtime, while the
 * setters write to the runtime they require. Real time and wall time ask a clock at the moment of
 * the call instead.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Engine {
namespace {

// With no runtime the defaults of TimeState show through: times are 0, but the time scale reads 1
// and the fixed step 0.02.
const TimeState& State() {
    static const TimeState idle;
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->time() : idle;
}

}  // namespace

float Time::deltaTime() {
    const auto& state = State();
    return static_cast<float>(state.inFixedStep ? state.fixedDeltaTime : state.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(State().unscaledDeltaTime);
}
float Time::time() {
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    const auto& state = State();
    return state.inFixedStep ? state.fixedTime : state.time;
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return State().unscaledTime;
}
float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}
// Reads the clock afresh, so two calls within one frame can differ, unlike unscaledTime.
double Time::realtimeSinceStartupAsDouble() {
    Runtime* runtime = Runtime::Current();
    if (runtime == nullptr) {
        return 0.0;
    }
    return runtime->clock().Now() - runtime->time().clockAtStart;
}
float Time::timeScale() {
    return static_cast<float>(State().timeScale);
}
void Time::SetTimeScale(float scale) {
    // The negated test also refuses NaN, which fails every ordered comparison; 0 and 100
    // themselves pass.
    if (!(scale >= 0.0f) || scale > 100.0f) {
        Debug::LogError("Time scale must be between 0 and 100");
        return;
    }
    Runtime::Require().time().timeScale = scale;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(State().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Debug::LogError("The fixed step must be positive");
        return;
    }
    Runtime::Require().time().fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime() {
    return static_cast<float>(State().maximumDeltaTime);
}
int Time::frameCount() {
    return State().frameCount;
}
int Time::targetFrameRate() {
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    Runtime::Require().time().targetFrameRate = framesPerSecond;
}

// The fallback clock is static, so the returned reference outlives the call.
const WallClock& Time::wallClock() {
    static const SystemWallClock system;
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->wallClock() : static_cast<const WallClock&>(system);
}
WallTime Time::UtcNow() {
    return wallClock().UtcNow();
}
WallTime Time::LocalNow() {
    return wallClock().LocalNow();
}

}  // namespace Engine
