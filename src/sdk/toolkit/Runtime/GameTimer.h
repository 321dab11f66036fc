#pragma once
// GameTimer: a play clock. Seconds of real time since the engine started, minus the time the
// application spent without focus once the timer is tracking (from its first GetTime call). It
// follows focus changes through the main-thread executor's focus queue. Main thread only.
namespace Vorlin::Tools::Runtime {

class GameTimer {
  public:
    [[nodiscard]] static float GetTime();
    // Forgets the tracking (the next GetTime starts it again). For tests.
    static void Reset();

  private:
    static void Init();
    static void OnAppFocus(bool focus);
};

}  // namespace Vorlin::Tools::Runtime
