#pragma once
// Frame time of the running runtime: scaled and unscaled deltas, game and real time, the time
// scale, the fixed step and the frame count. Reads zero when no runtime is running.
#include "platform/engine/Clock.h"

namespace Engine {

// The clocks' state, advanced by the runtime once per frame.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedTime = 0.0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1.0;
    double fixedAccumulator = 0.0;
    double clockAtStart = 0.0;
    double lastFrameClock = 0.0;
    bool inFixedStep = false;
    int frameCount = 0;
    int targetFrameRate = -1;
};

class Time {
  public:
    // Inside FixedUpdate these read the fixed step.
    [[nodiscard]] static float deltaTime();
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float time();
    [[nodiscard]] static double timeAsDouble();
    [[nodiscard]] static float unscaledTime();
    [[nodiscard]] static double unscaledTimeAsDouble();
    [[nodiscard]] static float fixedTime();
    [[nodiscard]] static float realtimeSinceStartup();
    [[nodiscard]] static double realtimeSinceStartupAsDouble();
    [[nodiscard]] static float timeScale();
    // Negative scales are refused (kept at the previous value).
    static void SetTimeScale(float scale);
    [[nodiscard]] static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    [[nodiscard]] static float maximumDeltaTime();
    [[nodiscard]] static int frameCount();
    // -1 means the platform's default (60 frames per second here).
    [[nodiscard]] static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Wall clock of the running runtime (the system clock when none runs).
    [[nodiscard]] static WallTime UtcNow();
    [[nodiscard]] static WallTime LocalNow();
    [[nodiscard]] static const WallClock& wallClock();
};

}  // namespace Engine
